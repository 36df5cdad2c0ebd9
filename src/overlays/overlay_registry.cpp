/*
 * Hands the scene manager one factory per overlay name, each of which makes a new overlay object
 * when it is called. The factories carry a pointer to the globals and their own copy of the screen
 * context, and the house card and its ad network are registered last by a separate call.
 */
#include "overlays/overlay_registry.h"

#include "overlays/contact_form.h"
#include "overlays/house_card/house_adapter.h"
#include "overlays/message_box.h"
#include "overlays/overlay_names.h"
#include "overlays/privacy_box.h"
#include "overlays/setting/setting_overlay.h"

namespace lumenta {

void register_overlays(const ScreenContext& screen, Globals& utils,
                       const InventorySource& inventory) {
    // Captured by value in each factory, so no factory refers to this function's own parameters
    // after it has returned.
    Globals* u = &utils;
    SceneManager& scenes = screen.scenes;
    // One class serves both message boxes; the variant passed here is what sets them apart.
    scenes.register_scene(overlay_names::kLevelEnd, [u, screen] {
        return std::make_unique<MessageBox>(*u, screen, MessageBox::Variant::kLevelEnd);
    });
    scenes.register_scene(overlay_names::kDefaultV2, [u, screen] {
        return std::make_unique<MessageBox>(*u, screen, MessageBox::Variant::kDefaultV2);
    });
    scenes.register_scene(overlay_names::kPrivacy,
                          [u, screen] { return std::make_unique<PrivacyBox>(*u, screen); });
    scenes.register_scene(overlay_names::kContactUs,
                          [u, screen] { return std::make_unique<ContactForm>(*u, screen); });
    scenes.register_scene(SettingOverlay::kName,
                          [u, screen] { return std::make_unique<SettingOverlay>(*u, screen); });
    scenes.register_scene(ThemesOverlay::kName, [u, screen, inventory] {
        return std::make_unique<ThemesOverlay>(*u, screen, inventory);
    });
    // The desktop's rewarded video: the house card and its ad network.
    register_house_adverts(screen, utils);
}

}  // namespace lumenta
