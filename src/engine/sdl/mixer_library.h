#pragma once

#include <SDL_mixer.h>

namespace lumenta {

// SDL_mixer, opened on first use rather than linked: it pulls in a dozen codec libraries that
// would otherwise all be loaded before the first frame, while the game only needs them when
// the first sound plays. Null function pointers mean the library could not be opened.
class MixerLibrary final {
  public:
    MixerLibrary();
    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    bool ok() const { return handle_ != nullptr && play_channel != nullptr; }

    int (*init)(int flags) = nullptr;
    void (*quit)() = nullptr;
    int (*open_audio)(int frequency, Uint16 format, int channels, int chunk_size) = nullptr;
    void (*close_audio)() = nullptr;
    Mix_Chunk* (*load_wav_rw)(SDL_RWops* src, int free_src) = nullptr;
    void (*free_chunk)(Mix_Chunk* chunk) = nullptr;
    int (*play_channel)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;

  private:
    void* handle_ = nullptr;
};

}  // namespace lumenta
