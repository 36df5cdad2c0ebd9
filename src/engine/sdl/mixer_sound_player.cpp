/*
 * Loads sounds by path and plays them by handle, opening the mixer and audio device at the first
 * load. A handle is an index into chunks_, which only grows, so handles stay good for the player's
 * life.
 */
#include "engine/sdl/mixer_sound_player.h"

#include <SDL.h>

namespace lumenta {

MixerSoundPlayer::~MixerSoundPlayer() {
    if (!mix_ || !mix_->ok()) return;
    // Chunks are freed while the mixer is still open and its library loaded.
    for (Mix_Chunk* c : chunks_) mix_->free_chunk(c);
    if (open_) {
        mix_->close_audio();
        mix_->quit();
    }
}

bool MixerSoundPlayer::open() {
    if (tried_) return open_;
    // Set before the attempt, so a failure is remembered and logged once.
    tried_ = true;
    mix_ = std::make_unique<MixerLibrary>();
    if (!mix_->ok()) {
        *log_ << "lumenta: no sound library; the game stays silent\n";
        return false;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *log_ << "lumenta: no audio: " << SDL_GetError() << '\n';
        return false;
    }
    mix_->init(MIX_INIT_OGG | MIX_INIT_MP3);
    open_ = mix_->open_audio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_) *log_ << "lumenta: no audio: " << SDL_GetError() << '\n';
    return open_;
}

int MixerSoundPlayer::load(const std::string& path) {
    if (const auto it = by_path_.find(path); it != by_path_.end()) return it->second;
    if (!open()) return -1;
    SDL_RWops* file = SDL_RWFromFile((resources_ / path).string().c_str(), "rb");
    // The 1 makes the loader close the file, even when loading fails.
    Mix_Chunk* chunk = file != nullptr ? mix_->load_wav_rw(file, 1) : nullptr;
    if (chunk == nullptr) {
        *log_ << "lumenta: cannot load sound " << path << '\n';
        return -1;
    }
    chunks_.push_back(chunk);
    const int handle = static_cast<int>(chunks_.size()) - 1;
    // Only successes are remembered; a failed path is tried again next time.
    by_path_[path] = handle;
    return handle;
}

void MixerSoundPlayer::play(int handle) {
    if (!open_ || handle < 0 || static_cast<std::size_t>(handle) >= chunks_.size()) return;
    // Takes the first free channel, plays once and sets no time limit.
    mix_->play_channel(-1, chunks_[static_cast<std::size_t>(handle)], 0, -1);
}

}  // namespace lumenta
