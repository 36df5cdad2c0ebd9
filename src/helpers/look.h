#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/random.h"
#include "engine/assets/asset_catalog.h"
#include "engine/device/device.h"
#include "engine/display/color.h"
#include "engine/display/content_area.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/sprite_sheet.h"
#include "helpers/color_sets.h"
#include "services/saved_data.h"

namespace lumenta {

// The look shared by every screen: the colour set for buttons and accents, dark mode, the
// stage colour and the themed background picture. Everything it is given must outlive it.
class Look final {
  public:
    // The colour set until one is resolved from the saved "color".
    static constexpr std::string_view kInitialColorSet = "ab1";

    struct Deps {
        SavedData& saved;
        const Device& device;
        AssetCatalog& images;
        // The engine's content area (W and H); read on each picture, so it follows resizes.
        const ContentArea& content;
        Random& random;
        const ColorSets& colors;
        std::ostream& log;
    };

    // Loads the default background set, as the hub does when it loads.
    explicit Look(Deps deps);

    // With "autoDarkMode" 1 the system's state; otherwise true exactly when "darkMode" is 1.
    bool isDarkMode() const;
    // Grey 0.1 in dark mode, grey 0.9 otherwise.
    Color stage_color() const { return Color::grey(isDarkMode() ? 0.1F : 0.9F); }

    // Resolves the colour set (the saved "color" when it names a set, else the current one)
    // into `currentColor`, then fills `object` with colour `index` (1 to 5) of that set, alpha
    // included. A null object or an index outside 1..5 changes no object.
    void setObjectColor(Node* object, int index);
    // Sets the outline of `object` to colour `index` of `currentColor` as last resolved.
    void setObjectStrokeColor(Node* object, int index) const;
    // Colour `index` of `currentColor`, without resolving it again; none for a bad index.
    std::optional<Color> current_color(int index) const;
    // Init step: resolves the colour set from the saved key, as setObjectColor does.
    void prepare_colors();

    // A picture of the current background set inside `group`, covering the visible area at
    // half opacity: a frame drawn at random, 640 s x 960 s with s = max(W / 640, H / 960).
    // The caller centres it on the screen and sends it to the back. Null for "none_background"
    // or when the set's sheet could not be loaded.
    Sprite* returnBackgroundImage(Group& group);
    // Tints a background picture for the mode in use: dimmed in dark mode, as it is in light.
    void tint_background(Sprite& picture) const;
    // Saves "backgroundImageSheetName" = `name` at once, makes it the current set and, unless
    // it is "none_background", loads its sheet. A name that is not a plain file name (letters,
    // digits and "_") loads nothing, so a saved value can never reach outside the images.
    void updateBackgroundImageSheet(std::string_view name);

    const std::string& currentColor() const { return current_color_; }
    const std::string& currentBackground() const { return current_background_; }
    // The sheet of the current background set (its descriptor and picture), or null.
    const std::shared_ptr<const SpriteSheet>& backgroundTileSheet() const { return sheet_; }

  private:
    void load_background_sheet();

    SavedData* saved_;
    const Device* device_;
    AssetCatalog* images_;
    const ContentArea* content_;
    Random* random_;
    const ColorSets* colors_;
    std::ostream* log_;
    std::string current_color_{kInitialColorSet};
    std::string current_background_;
    std::shared_ptr<const SpriteSheet> sheet_;
};

}  // namespace lumenta
