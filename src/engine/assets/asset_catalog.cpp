#include "engine/assets/asset_catalog.h"

#include <algorithm>
#include <cctype>

#include "base/bounded_json.h"

namespace lumenta {
namespace {

std::string with_2x(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

// A PNG names its size in its first chunk (IHDR), so 24 bytes tell it without decoding.
std::optional<std::pair<int, int>> png_size(const std::string& head) {
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return std::nullopt;
    const auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1U << 20 || h > 1U << 20) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

// Only plain names (letters, digits, "_" and "-") are taken from a descriptor as file names,
// so that no frame name can reach outside the sheet's folder.
bool is_plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

}  // namespace

std::string AssetCatalog::resolve(const std::string& path) const {
    if (!use_2x_) return path;
    if (const auto it = resolved_.find(path); it != resolved_.end()) return it->second;
    std::string hi = with_2x(path);
    if (!files_->exists(resources_ / hi)) hi = path;
    return resolved_.emplace(path, std::move(hi)).first->second;
}

std::string AssetCatalog::resolve(const std::string& path, float shown_width) const {
    if (!use_2x_) return path;
    auto it = plain_widths_.find(path);
    if (it == plain_widths_.end()) {
        std::string head;
        std::optional<std::pair<int, int>> size;
        if (files_->read_prefix(resources_ / path, 24, head).ok()) size = png_size(head);
        it = plain_widths_.emplace(path, size ? size->first : 0).first;
    }
    // Half a pixel of slack for the layout's rounding.
    if (it->second > 0 && static_cast<float>(it->second) + 0.5F >= shown_width) return path;
    return resolve(path);
}

std::optional<std::pair<int, int>> AssetCatalog::natural_size(const std::string& path) {
    if (const auto it = sizes_.find(path); it != sizes_.end()) return it->second;
    std::string head;
    std::optional<std::pair<int, int>> size;
    if (files_->read_prefix(resources_ / path, 24, head).ok()) size = png_size(head);
    if (!size) *log_ << "lumenta: cannot read the size of image " << path << '\n';
    sizes_[path] = size;
    return size;
}

std::shared_ptr<const SpriteSheet> AssetCatalog::sheet(const std::string& name) {
    const std::string key = name + (use_2x_ ? "@2x" : "");
    if (const auto it = sheets_.find(key); it != sheets_.end()) return it->second;
    std::string base = name;
    float scale = 1;
    std::string text;
    // A sheet over the JSON size bound arrives cut and is then refused as malformed.
    const std::size_t most = JsonLimits{}.max_bytes + 1;
    if (use_2x_ && files_->read_prefix(resources_ / (name + "@2x.json"), most, text).ok()) {
        base = name + "@2x";
        scale = 2;
    } else if (!files_->read_prefix(resources_ / (name + ".json"), most, text).ok()) {
        *log_ << "lumenta: cannot read sprite sheet " << name << '\n';
        sheets_[key] = nullptr;
        return nullptr;
    }
    auto parsed = SpriteSheet::parse(text, base + ".png", scale);
    if (!parsed) *log_ << "lumenta: malformed sprite sheet " << base << '\n';
    if (parsed) find_frame_files(*parsed);
    auto shared = parsed ? std::make_shared<const SpriteSheet>(std::move(*parsed)) : nullptr;
    sheets_[key] = shared;
    return shared;
}

void AssetCatalog::find_frame_files(SpriteSheet& sheet) {
    const std::string& image = sheet.image_path();
    const auto slash = image.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : image.substr(0, slash + 1);
    const std::string suffix = sheet.content_scale() >= 2 ? "@2x.png" : ".png";
    const std::vector<std::string>& files = listing(folder);
    for (const auto& [name, number] : sheet.frame_names()) {
        if (!is_plain_name(name)) continue;
        const std::string file = name + suffix;
        if (file == image.substr(folder.size())) continue;
        if (!std::binary_search(files.begin(), files.end(), file)) continue;
        // The file stands for the frame only with the frame's own size: another picture that
        // happens to share the name, or one left from an older cut of the sheet, is not used.
        const SheetFrame* f = sheet.frame(number);
        std::string head;
        std::optional<std::pair<int, int>> size;
        if (files_->read_prefix(resources_ / (folder + file), 24, head).ok()) size = png_size(head);
        if (f != nullptr && size == std::make_pair(f->width, f->height)) {
            sheet.set_frame_file(number, folder + file);
        }
    }
}

const std::vector<std::string>& AssetCatalog::listing(const std::string& folder) {
    auto it = listings_.find(folder);
    if (it == listings_.end())
        it = listings_.emplace(folder, files_->list(resources_ / folder)).first;
    return it->second;
}

}  // namespace lumenta
