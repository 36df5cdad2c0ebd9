/*
 * Turns a JSON descriptor into a table of frames and a map from names to frame numbers, then
 * answers lookups from them. Parsing is all or nothing: a bad sheet size, frame or index entry
 * discards the whole sheet. Frames are read before the index because index entries are checked
 * against the frame count. Separate picture files per frame can be attached after parsing.
 */
#include "engine/display/sprite_sheet.h"

#include <nlohmann/json.hpp>

#include "base/bounded_json.h"

namespace lumenta {
namespace {

// Gives nothing for a missing or non-numeric field, so callers can tell absence from 0; a fraction
// is cut off, 12.7 becoming 12.
std::optional<int> int_field(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // The range is checked while the value is still a double, since casting one that does not fit
    // an int is undefined. It also keeps sums such as x + width far from overflow.
    if (v < -1e6 || v > 1e6) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

std::optional<SpriteSheet> SpriteSheet::parse(std::string_view json_text, std::string image_path,
                                              float content_scale) {
    nlohmann::json doc;
    if (!read_json(json_text, doc).ok() || !doc.is_object()) return std::nullopt;
    SpriteSheet sheet;
    sheet.image_path_ = std::move(image_path);
    // Sizes are later divided by this scale, so zero and negative values fall back to 1.
    sheet.content_scale_ = content_scale > 0 ? content_scale : 1;
    const auto w = int_field(doc, "sheetContentWidth");
    const auto h = int_field(doc, "sheetContentHeight");
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    sheet.sheet_width_ = *w;
    sheet.sheet_height_ = *h;

    const auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_array()) return std::nullopt;
    for (const auto& f : *frames) {
        if (!f.is_object()) return std::nullopt;
        const auto fx = int_field(f, "x"), fy = int_field(f, "y");
        const auto fw = int_field(f, "width"), fh = int_field(f, "height");
        // A frame may touch the sheet's edge: x 96 and width 32 fit a sheet 128 wide, x 97 does
        // not.
        if (!fx || !fy || !fw || !fh || *fx < 0 || *fy < 0 || *fw <= 0 || *fh <= 0 ||
            *fx + *fw > *w || *fy + *fh > *h) {
            return std::nullopt;
        }
        // Starts as an untrimmed frame, whose source picture is the frame itself at offset 0.
        SheetFrame frame{*fx, *fy, *fw, *fh, 0, 0, *fw, *fh};
        const auto sx = int_field(f, "sourceX"), sy = int_field(f, "sourceY");
        const auto sw = int_field(f, "sourceWidth"), sh = int_field(f, "sourceHeight");
        // Trimming applies only when both source sizes are present and positive; otherwise the
        // source offsets are ignored too.
        if (sw && sh && *sw > 0 && *sh > 0) {
            frame.source_x = sx.value_or(0);
            frame.source_y = sy.value_or(0);
            frame.source_width = *sw;
            frame.source_height = *sh;
        }
        sheet.frames_.push_back(frame);
    }

    if (const auto index = doc.find("frameIndex"); index != doc.end() && index->is_object()) {
        for (const auto& [name, number] : index->items()) {
            if (!number.is_number_integer()) return std::nullopt;
            const int n = number.get<int>();
            if (n < 1 || static_cast<std::size_t>(n) > sheet.frames_.size()) return std::nullopt;
            sheet.index_.emplace(name, n);
        }
    }
    return sheet;
}

const SheetFrame* SpriteSheet::frame(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) > frames_.size()) return nullptr;
    // Frame 1 is at index 0. The pointer refers into this sheet's own storage, so it must not
    // outlive the sheet.
    return &frames_[static_cast<std::size_t>(number - 1)];
}

const std::string& SpriteSheet::frame_file(int number) const {
    // A static empty string, so that the returned reference stays valid when there is no file to
    // name.
    static const std::string kNone;
    if (number < 1 || static_cast<std::size_t>(number) > frame_files_.size()) return kNone;
    return frame_files_[static_cast<std::size_t>(number - 1)];
}

void SpriteSheet::set_frame_file(int number, std::string file) {
    if (number < 1 || static_cast<std::size_t>(number) > frames_.size()) return;
    // The list stays empty until the first file is set, then gets one slot per frame; later calls
    // leave its size unchanged.
    frame_files_.resize(frames_.size());
    frame_files_[static_cast<std::size_t>(number - 1)] = std::move(file);
}

std::optional<int> SpriteSheet::getFrameIndex(std::string_view name) const {
    const auto it = index_.find(name);
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

}  // namespace lumenta
