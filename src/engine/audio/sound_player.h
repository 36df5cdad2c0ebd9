#pragma once

#include <string>
#include <vector>

namespace lumenta {

// Short sounds: loaded once by path (relative to the resource directory), played on demand.
// A sound that cannot be loaded or a device without audio plays nothing.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Returns a handle (>= 0), or -1 when the file cannot be loaded.
    virtual int load(const std::string& path) = 0;
    virtual void play(int handle) = 0;
};

// Plays nothing and remembers what it was asked to play: headless runs and tests.
class RecordingSoundPlayer final : public SoundPlayer {
  public:
    int load(const std::string& path) override {
        paths_.push_back(path);
        return static_cast<int>(paths_.size()) - 1;
    }
    void play(int handle) override {
        if (handle >= 0 && static_cast<std::size_t>(handle) < paths_.size()) {
            played.push_back(paths_[static_cast<std::size_t>(handle)]);
        }
    }
    std::vector<std::string> played;

  private:
    std::vector<std::string> paths_;
};

}  // namespace lumenta
