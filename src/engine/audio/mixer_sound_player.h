#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/sound_player.h"

namespace lumenta {

// Sounds through SDL_mixer. Opens the audio device on first use; without one it stays silent.
class MixerSoundPlayer final : public SoundPlayer {
public:
    explicit MixerSoundPlayer(std::filesystem::path resources) : resources_(std::move(resources)) {}
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    int load(const std::string& path) override;
    void play(int handle) override;

private:
    bool open();

    std::filesystem::path resources_;
    bool tried_ = false;
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
    std::map<std::string, int> by_path_;
};

}  // namespace lumenta
