#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/sound_player.h"
#include "engine/sdl/mixer_library.h"

namespace lumenta {

// Sounds through SDL_mixer. Opens the library and the audio device on first use; without
// either it stays silent, and says so once on `log`.
class MixerSoundPlayer final : public SoundPlayer {
  public:
    // REQUIRES: `log` outlives the player.
    MixerSoundPlayer(std::filesystem::path resources, std::ostream& log)
        : resources_(std::move(resources)), log_(&log) {}
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    int load(const std::string& path) override;
    void play(int handle) override;

  private:
    bool open();

    std::filesystem::path resources_;
    std::ostream* log_;
    bool tried_ = false;
    bool open_ = false;
    std::unique_ptr<MixerLibrary> mix_;
    std::vector<Mix_Chunk*> chunks_;
    std::map<std::string, int> by_path_;
};

}  // namespace lumenta
