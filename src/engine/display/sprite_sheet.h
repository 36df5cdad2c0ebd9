#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// One frame of a sheet, in sheet pixels. A trimmed frame lies at (source_x, source_y) inside
// an untrimmed picture of source_width x source_height; an untrimmed one has source_x/y 0 and
// the source size equal to its own.
struct SheetFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int source_x = 0;
    int source_y = 0;
    int source_width = 0;
    int source_height = 0;
};

// A sprite-sheet descriptor and the picture it cuts. Frames are numbered from 1.
class SpriteSheet final {
  public:
    // Parses a descriptor: {"sheetContentWidth", "sheetContentHeight", "frames": [{x, y, width,
    // height, [sourceX, sourceY, sourceWidth, sourceHeight]}], "frameIndex": {name: number}}.
    // Returns nothing for text that is not such a descriptor; frames outside the sheet or
    // index entries pointing at missing frames make it invalid too.
    static std::optional<SpriteSheet> parse(std::string_view json_text, std::string image_path,
                                            float content_scale);

    // The frame with this number, or null.
    const SheetFrame* frame(int number) const;
    // The number of the frame with this name, or nothing.
    std::optional<int> getFrameIndex(std::string_view name) const;
    // Every name of the index with the number of its frame.
    const std::map<std::string, int, std::less<>>& frame_names() const { return index_; }

    // The picture file that holds frame `number` alone, at the frame's size, when one was found
    // beside the sheet (see AssetCatalog::sheet); empty otherwise. Drawing the frame then
    // decodes that file instead of the whole sheet.
    const std::string& frame_file(int number) const;
    // Names `file` (relative to the resource directory) as frame `number`'s own picture;
    // ignored for a number that is no frame.
    void set_frame_file(int number, std::string file);

    const std::string& image_path() const { return image_path_; }
    int sheet_width() const { return sheet_width_; }
    int sheet_height() const { return sheet_height_; }
    std::size_t frame_count() const { return frames_.size(); }
    // Sheet pixels per content unit: 1 for the plain sheet, 2 for its "@2x" variant.
    float content_scale() const { return content_scale_; }

  private:
    std::string image_path_;
    int sheet_width_ = 0;
    int sheet_height_ = 0;
    float content_scale_ = 1;
    std::vector<SheetFrame> frames_;
    // frame_files_[n - 1]: frame n's own picture file, or empty.
    std::vector<std::string> frame_files_;
    std::map<std::string, int, std::less<>> index_;
};

}  // namespace lumenta
