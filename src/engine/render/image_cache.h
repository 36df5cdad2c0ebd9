#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/display/sprite_sheet.h"
#include "engine/render/sdl_handles.h"

namespace lumenta {

// Pictures and sprite sheets of the resource directory. Chooses the "@2x" variant of a file
// where the content scale asks for it and the variant exists. Textures are made lazily for the
// renderer that draws them.
class ImageCache final {
  public:
    explicit ImageCache(std::filesystem::path resources) : resources_(std::move(resources)) {}

    void set_use_2x(bool use_2x) { use_2x_ = use_2x; }
    bool use_2x() const { return use_2x_; }
    const std::filesystem::path& resources() const { return resources_; }

    // The file actually used for `path` ("images/a.png" or "images/a@2x.png").
    std::string resolve(const std::string& path) const;
    // The texture of a picture, or null when it cannot be loaded (reported once).
    SDL_Texture* texture(SDL_Renderer* renderer, const std::string& path);

    // The size in pixels of the plain (not "@2x") picture, which is its size in content units;
    // nothing when it cannot be read.
    std::optional<std::pair<int, int>> natural_size(const std::string& path);

    // Loads the sheet `name` (e.g. "images/tileSheet"): descriptor "<name>.json" and picture
    // "<name>.png", or their "@2x" variants. Null when missing or malformed. Sheets are kept.
    std::shared_ptr<const SpriteSheet> sheet(const std::string& name);

    // Drops every texture (the renderer is going away).
    void release_textures() { textures_.clear(); }

  private:
    std::filesystem::path resources_;
    bool use_2x_ = false;
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, bool> failed_;
    std::map<std::string, std::optional<std::pair<int, int>>> sizes_;
    std::map<std::string, std::shared_ptr<const SpriteSheet>> sheets_;
};

}  // namespace lumenta
