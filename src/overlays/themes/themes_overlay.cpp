/*
 * Runs the chooser: build draws the frame, and draw_list then replaces the list inside it whenever
 * its contents or the choice change. A touch goes from a renderer to choose, which stores the key,
 * and on to draw_list, which reads the choice back through chosen_key rather than taking it from
 * the touch. Showing the overlay also subscribes to inventory news and asks for the inventory.
 * build has to come first, as it sets the parameters, the box and the holder that draw_list relies
 * on.
 */
#include "overlays/themes/themes_overlay.h"

#include <nlohmann/json.hpp>

#include "engine/widgets/scroll_view.h"
#include "overlays/overlay_names.h"
#include "overlays/themes/background_list.h"
#include "overlays/themes/choice_list.h"
#include "services/event_dispatcher.h"

namespace lumenta {

// panel_ keeps a pointer to kit_, so kit_ has to stay declared before it in the class.
ThemesOverlay::ThemesOverlay(Globals& utils, const ScreenContext& screen, InventorySource inventory)
    : OverlayScene(screen.scenes),
      utils_(&utils),
      inventory_(std::move(inventory)),
      kit_(utils, screen),
      panel_(kit_) {}

void ThemesOverlay::build(Group& view, const SceneParams& params) {
    // The pointer form of any_cast gives null instead of throwing when `params` holds another
    // type; params_ then keeps the values it had.
    if (const auto* given = std::any_cast<ThemesParams>(&params)) params_ = *given;
    // The list does not make the box grow: 0 leaves the nominal height, unless the button alone
    // needs more or the margins allow less.
    box_ = panel_.box_for(0);
    params_.boxHeight = box_.height;
    set_box(*panel_.draw(view, box_, params_.shopIconName.value_or(ThemesParams::kDefaultIcon)));
    // The list lies under the bottom button, however often it is drawn again.
    list_holder_ = view.add(std::make_unique<Group>());
    PushButton* close = panel_.bottom_button(
        view, box_, params_.cancelText.value_or(overlay_texts::kDefaultCancelText));
    close->on_press = [this](PushButton&) { close_with_action(params_.gridItemAction); };
    add_button(*close);
    draw_list(0);
}

void ThemesOverlay::show(ScenePhase phase, const SceneParams& /*params*/) {
    if (phase != ScenePhase::kWill) return;
    // The subscription ends with the overlay, which is destroyed once it has faded out.
    util_events_ =
        utils_->eventDispatcher().subscribe(AppEventName::kUtil, [this](const AppEvent&) {
            if (!params_.is_background_list() || closing() || !inventory_.account_inventory) return;
            // No value means the account's inventory is not known yet, and the list drawn so far
            // stays.
            if (auto items = inventory_.account_inventory()) {
                params_.inventory = std::move(*items);
                draw_list(0);
            }
        });
    // Comes after the subscription, so that an event raised during this very call still finds its
    // handler.
    if (inventory_.request_inventory) inventory_.request_inventory();
}

std::string ThemesOverlay::chosen_key() const {
    if (params_.is_background_list()) return utils_->currentBackground();
    const auto saved = utils_->getValue(params_.gridItemAction);
    // A saved value that is not text counts as absent, and the fallback applies.
    if (saved && saved->is_text()) return saved->text();
    return params_.fallback_choice.value_or("");
}

float ThemesOverlay::list_scroll() const {
    // area_ is filled only from a ScrollView's handle, which is what makes the cast valid. A keyed
    // table leaves it empty and so reads a scroll of 0.
    const auto* area = static_cast<const ScrollView*>(area_.get());
    return area != nullptr ? area->scroll() : 0;
}

// `key` refers to a string held by the touched node's handler, and draw_list removes that node
// from the view. The key is therefore stored first and not used after the redraw.
void ThemesOverlay::choose(const std::string& key) {
    if (closing()) return;
    if (params_.is_background_list()) {
        utils_->updateBackgroundImageSheet(key);
    } else {
        utils_->setValue(params_.gridItemAction, key, true);
    }
    // The player's own choice keeps the list where it is, so the row stays under the finger.
    draw_list(list_scroll());
}

void ThemesOverlay::draw_list(float scroll) {
    // On the first call there is no old list to remove. Later ones take away the whole layer, with
    // its nodes and handlers, before the new one is added to the same holder.
    if (Node* old = list_.get()) old->remove_self();
    auto* layer = list_holder_->add(std::make_unique<Group>());
    list_ = layer->handle();
    const auto on_choose = [this](const std::string& key) { choose(key); };
    if (params_.is_background_list()) {
        BackgroundList::Drawn drawn = BackgroundList::draw(*layer, kit_, box_, params_.inventory,
                                                           chosen_key(), scroll, on_choose);
        area_ = drawn.area->handle();
        rows_ = std::move(drawn.rows);
    } else {
        area_ = {};
        rows_ = ChoiceList::draw(*layer, kit_, box_, params_.choices, chosen_key(), on_choose);
    }
}

void ThemesOverlay::extra_state(nlohmann::json& state) const {
    state["renderer"] = params_.is_background_list() ? "backgrounds" : "choices";
    nlohmann::json rows = nlohmann::json::array();
    for (const ChooserRow& row : rows_) rows.push_back(row.to_json());
    state["rows"] = std::move(rows);
    if (params_.is_background_list()) state["scroll"] = list_scroll();
}

nlohmann::json ThemesOverlay::params_json() const {
    return params_.to_json();
}

}  // namespace lumenta
