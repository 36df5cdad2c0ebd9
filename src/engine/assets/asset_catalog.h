#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/file_system.h"
#include "engine/display/sprite_sheet.h"

namespace lumenta {

// The pictures and sprite sheets of the resource directory, as screens see them: which file
// stands for a name at the current content scale, how big a picture is, and the parsed sheets.
// Reads only through the injected file system and decodes no pixels, so it runs anywhere; the
// painter of each backend decodes the pictures it draws. Problems go to `log`, once per file.
class AssetCatalog final {
  public:
    // REQUIRES: `files` and `log` outlive the catalogue.
    AssetCatalog(FileSystem& files, std::filesystem::path resources, std::ostream& log)
        : files_(&files), resources_(std::move(resources)), log_(&log) {}

    // Whether names resolve to their "@2x" variants (content scale 1.5 or more).
    void set_use_2x(bool use_2x) {
        if (use_2x != use_2x_) {
            resolved_.clear();
            plain_widths_.clear();
        }
        use_2x_ = use_2x;
    }
    bool use_2x() const { return use_2x_; }
    const std::filesystem::path& resources() const { return resources_; }
    FileSystem& files() const { return *files_; }

    // The file actually used for `path` ("images/a.png" or "images/a@2x.png"). The answer is
    // kept, so the draw pass asks the file system once per picture, not once per frame.
    std::string resolve(const std::string& path) const;
    // The file to draw for `path` shown `shown_width` pixels wide: the "@2x" variant only when
    // names resolve to them and the plain picture would have to be enlarged, so a picture
    // shown at or below its own size is decoded at that size. Each file is asked once.
    std::string resolve(const std::string& path, float shown_width) const;

    // The size in pixels of the plain (not "@2x") picture, which is its size in content units;
    // nothing when it cannot be read or is not a PNG.
    std::optional<std::pair<int, int>> natural_size(const std::string& path);

    // Loads the sheet `name` (e.g. "images/tileSheet"): descriptor "<name>.json" and picture
    // "<name>.png", or their "@2x" variants. Null when missing or malformed. Sheets are kept.
    // A frame may also lie in a picture of its own beside the sheet, named after the frame
    // ("images/wc_background3.png" for the frame "wc_background3"; "...3@2x.png" for an "@2x"
    // sheet), holding exactly the frame's pixels: when that file is there with the frame's
    // size, the frame is drawn from it (SpriteSheet::frame_file) and the sheet is not decoded
    // to show it. The folder is listed once, so frames without a file of their own cost no
    // look-up on the disk.
    std::shared_ptr<const SpriteSheet> sheet(const std::string& name);

  private:
    // Points the sheet's frames at their own pictures where such files are there.
    void find_frame_files(SpriteSheet& sheet);
    // The plain files of a folder of the resource directory, listed once.
    const std::vector<std::string>& listing(const std::string& folder);

    FileSystem* files_;
    std::filesystem::path resources_;
    std::ostream* log_;
    bool use_2x_ = false;
    mutable std::map<std::string, std::string, std::less<>> resolved_;
    // The plain pictures' widths in pixels, 0 when unknown.
    mutable std::map<std::string, int, std::less<>> plain_widths_;
    std::map<std::string, std::optional<std::pair<int, int>>> sizes_;
    std::map<std::string, std::shared_ptr<const SpriteSheet>> sheets_;
    std::map<std::string, std::vector<std::string>> listings_;
};

}  // namespace lumenta
