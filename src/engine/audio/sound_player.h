#pragma once

#include <cstddef>
#include <map>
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

// Plays nothing and remembers what it was asked to play: headless runs and tests. A headless
// run may play for hours, so it keeps only the last `kKeep` sounds played (oldest first) and a
// count of all of them, and each path once however often it is loaded.
class RecordingSoundPlayer final : public SoundPlayer {
  public:
    static constexpr std::size_t kKeep = 256;

    int load(const std::string& path) override {
        const auto [it, added] = handles_.try_emplace(path, static_cast<int>(paths_.size()));
        if (added) paths_.push_back(path);
        return it->second;
    }
    void play(int handle) override {
        if (handle < 0 || static_cast<std::size_t>(handle) >= paths_.size()) return;
        ++played_count;
        // Dropping the older half at once keeps a play amortised O(1).
        if (played.size() >= 2 * kKeep) {
            played.erase(played.begin(), played.end() - static_cast<std::ptrdiff_t>(kKeep - 1));
        }
        played.push_back(paths_[static_cast<std::size_t>(handle)]);
    }
    // The last sounds played, oldest first: at least the last `kKeep` (all when fewer).
    std::vector<std::string> played;
    // Every sound played so far.
    std::size_t played_count = 0;

  private:
    std::vector<std::string> paths_;
    std::map<std::string, int> handles_;
};

}  // namespace lumenta
