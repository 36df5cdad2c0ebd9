/*
 * Opens SDL_mixer under the first name that loads and looks up the functions the player calls. It
 * is all or nothing: one missing function closes the library again and makes ok() false, so check
 * ok() before calling through any pointer.
 */
#include "engine/sdl/mixer_library.h"

#include <SDL_loadso.h>

#include <initializer_list>

namespace lumenta {
namespace {

template <typename F>
void bind(void* handle, const char* name, F& out) {
    // A name the library lacks gives null, which the constructor tests once all are bound.
    out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
}

}  // namespace

MixerLibrary::MixerLibrary() {
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL2_mixer.dll",
                             "libSDL2_mixer-2.0.0.dylib"}) {
        handle_ = SDL_LoadObject(name);
        if (handle_ != nullptr) break;
    }
    if (handle_ == nullptr) return;
    bind(handle_, "Mix_Init", init);
    bind(handle_, "Mix_Quit", quit);
    bind(handle_, "Mix_OpenAudio", open_audio);
    bind(handle_, "Mix_CloseAudio", close_audio);
    bind(handle_, "Mix_LoadWAV_RW", load_wav_rw);
    bind(handle_, "Mix_FreeChunk", free_chunk);
    bind(handle_, "Mix_PlayChannelTimed", play_channel);
    if (!init || !quit || !open_audio || !close_audio || !load_wav_rw || !free_chunk ||
        !play_channel) {
        SDL_UnloadObject(handle_);
        // A null handle also keeps the destructor from unloading a second time.
        handle_ = nullptr;
        play_channel = nullptr;
    }
}

MixerLibrary::~MixerLibrary() {
    if (handle_ != nullptr) SDL_UnloadObject(handle_);
}

}  // namespace lumenta
