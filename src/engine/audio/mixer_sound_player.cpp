/*
 * Loads sound files into SDL_mixer chunks and plays them by handle, where a handle is an index
 * into `chunks_`.
 */
#include "engine/audio/mixer_sound_player.h"

#include <cstdio>

namespace lumenta {

MixerSoundPlayer::~MixerSoundPlayer() {
    // The chunks are freed while the mixer is still open, because closing the audio comes last.
    for (Mix_Chunk* c : chunks_) {
        if (c != nullptr) Mix_FreeChunk(c);
    }
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
}

bool MixerSoundPlayer::open() {
    // The device is tried once; after a failure every later call returns false at once.
    if (tried_) return open_;
    tried_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_) std::fprintf(stderr, "lumenta: no audio: %s\n", Mix_GetError());
    return open_;
}

int MixerSoundPlayer::load(const std::string& path) {
    if (const auto it = by_path_.find(path); it != by_path_.end()) return it->second;
    if (!open()) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV((resources_ / path).string().c_str());
    if (chunk == nullptr) {
        std::fprintf(stderr, "lumenta: cannot load sound %s\n", path.c_str());
        // A failed load is not recorded in `by_path_`, so asking again reads the file again.
        return -1;
    }
    chunks_.push_back(chunk);
    const int handle = static_cast<int>(chunks_.size()) - 1;
    by_path_[path] = handle;
    return handle;
}

void MixerSoundPlayer::play(int handle) {
    if (!open_ || handle < 0 || static_cast<std::size_t>(handle) >= chunks_.size()) return;
    // Channel -1 takes the first free channel, and 0 means no repeats.
    Mix_PlayChannel(-1, chunks_[static_cast<std::size_t>(handle)], 0);
}

}  // namespace lumenta
