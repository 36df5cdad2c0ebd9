/*
 * Gets a sound's handle from the page once per path and plays by handle.
 */
#include "engine/web/browser_sound_player.h"

#include "engine/web/web_js.h"

namespace lumenta {

int BrowserSoundPlayer::load(const std::string& path) {
    if (const auto it = handles_.find(path); it != handles_.end()) return it->second;
    const int handle = lumenta_web_sound_load((resources_ + "/" + path).c_str());
    // Negative handles are kept too; `play` ignores them.
    handles_.emplace(path, handle);
    return handle;
}

void BrowserSoundPlayer::play(int handle) {
    if (handle >= 0) lumenta_web_sound_play(handle);
}

}  // namespace lumenta
