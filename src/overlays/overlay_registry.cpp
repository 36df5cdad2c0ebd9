#include "overlays/overlay_registry.h"

#include "overlays/contact_form.h"
#include "overlays/message_box.h"
#include "overlays/overlay_names.h"
#include "overlays/privacy_box.h"

namespace lumenta {

void register_dialog_overlays(SceneManager& scenes, Globals& utils) {
    Globals* u = &utils;
    scenes.register_scene(overlay_names::kLevelEnd, [u] {
        return std::make_unique<MessageBox>(*u, MessageBox::Variant::kLevelEnd);
    });
    scenes.register_scene(overlay_names::kDefaultV2, [u] {
        return std::make_unique<MessageBox>(*u, MessageBox::Variant::kDefaultV2);
    });
    scenes.register_scene(overlay_names::kPrivacy,
                          [u] { return std::make_unique<PrivacyBox>(*u); });
    scenes.register_scene(overlay_names::kContactUs,
                          [u] { return std::make_unique<ContactForm>(*u); });
}

}  // namespace lumenta
