/*
 * Finds, loads and keeps the pictures and sprite sheets under the resource directory. Texture and
 * sheet lookups follow the 2x flag, so it must be set before they are made; natural_size ignores
 * it and reads the plain file. Failed loads are remembered beside good ones, so a broken file is
 * not decoded again on each request.
 */
#include "engine/render/image_cache.h"

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace lumenta {
namespace {

std::string with_2x(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

bool read_text(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = std::move(s).str();
    return true;
}

}  // namespace

std::string ImageCache::resolve(const std::string& path) const {
    if (use_2x_) {
        const std::string hi = with_2x(path);
        std::error_code ec;
        // With an error code passed, a failed lookup counts as a missing variant instead of
        // throwing.
        if (std::filesystem::exists(resources_ / hi, ec)) return hi;
    }
    return path;
}

SDL_Texture* ImageCache::texture(SDL_Renderer* renderer, const std::string& path) {
    const std::string file = resolve(path);
    // Keyed by the resolved file, so the plain and 2x pictures are separate entries and a flag
    // change cannot return the wrong one.
    if (const auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    if (failed_[file]) return nullptr;
    SurfacePtr surface(IMG_Load((resources_ / file).string().c_str()));
    if (!surface) {
        std::fprintf(stderr, "lumenta: cannot load image %s\n", file.c_str());
        failed_[file] = true;
        return nullptr;
    }
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!tex) {
        failed_[file] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    // Taken before the move, which leaves tex empty; the map owns the texture from then on.
    SDL_Texture* raw = tex.get();
    textures_.emplace(file, std::move(tex));
    return raw;
}

std::optional<std::pair<int, int>> ImageCache::natural_size(const std::string& path) {
    if (const auto it = sizes_.find(path); it != sizes_.end()) return it->second;
    std::optional<std::pair<int, int>> size;
    // A PNG names its size in its first chunk; reading 24 bytes beats decoding the picture.
    std::ifstream in(resources_ / path, std::ios::binary);
    unsigned char head[24] = {};
    if (in.read(reinterpret_cast<char*>(head), sizeof head) && head[1] == 'P' && head[2] == 'N' &&
        head[3] == 'G') {
        const auto be32 = [&](int at) {
            return (static_cast<int>(head[at]) << 24) | (static_cast<int>(head[at + 1]) << 16) |
                   (static_cast<int>(head[at + 2]) << 8) | static_cast<int>(head[at + 3]);
        };
        // Width and height are big-endian at bytes 16 and 20: 00 00 01 2C reads as 256 + 44 = 300.
        // A value with its top bit set turns negative and leaves the size empty.
        if (be32(16) > 0 && be32(20) > 0) size = std::make_pair(be32(16), be32(20));
    } else if (SurfacePtr s{IMG_Load((resources_ / path).string().c_str())}) {
        size = std::make_pair(s->w, s->h);
    }
    sizes_[path] = size;
    return size;
}

std::shared_ptr<const SpriteSheet> ImageCache::sheet(const std::string& name) {
    // While the flag is set, a plain sheet used as the fallback is also stored under the "@2x"
    // key.
    const std::string key = name + (use_2x_ ? "@2x" : "");
    if (const auto it = sheets_.find(key); it != sheets_.end()) return it->second;
    std::string base = name;
    float scale = 1;
    std::string text;
    if (use_2x_ && read_text(resources_ / (name + "@2x.json"), text)) {
        base = name + "@2x";
        scale = 2;
    } else if (!read_text(resources_ / (name + ".json"), text)) {
        std::fprintf(stderr, "lumenta: cannot read sprite sheet %s\n", name.c_str());
        sheets_[key] = nullptr;
        return nullptr;
    }
    auto parsed = SpriteSheet::parse(text, base + ".png", scale);
    if (!parsed) std::fprintf(stderr, "lumenta: malformed sprite sheet %s\n", base.c_str());
    auto shared = parsed ? std::make_shared<const SpriteSheet>(std::move(*parsed)) : nullptr;
    // A malformed sheet is stored as null, so it is parsed and reported once per key.
    sheets_[key] = shared;
    return shared;
}

}  // namespace lumenta
