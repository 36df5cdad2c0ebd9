#pragma once

#include <map>
#include <string>

#include "engine/audio/sound_player.h"

namespace lumenta {

// Short sounds through the browser's audio: the files come from the preloaded resources and
// are decoded by the browser when first played. Nothing sounds before the player's first touch
// or key, as browsers require.
class BrowserSoundPlayer final : public SoundPlayer {
  public:
    // `resources` is the resource folder in the page's file system.
    explicit BrowserSoundPlayer(std::string resources) : resources_(std::move(resources)) {}

    int load(const std::string& path) override;
    void play(int handle) override;

  private:
    std::string resources_;
    std::map<std::string, int> handles_;
};

}  // namespace lumenta
