/*
 * Draws the settings list and reacts to touches on its rows. Everything visible hangs under one
 * layer that draw() throws away and builds again, so a toggled switch is saved first and the new
 * layer then shows the rows, the box height and the warning that follow from it. Rows that lead
 * elsewhere close the overlay with an action and a payload for the parent. The page's ancestors
 * travel along in that payload, which is how a sub-page can find its way back.
 */
#include "overlays/setting/setting_overlay.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "overlays/overlay_names.h"
#include "overlays/setting/switch_rules.h"

namespace lumenta {
namespace {

constexpr Color kSwitchRowColor{1, 1, 1, 1};
constexpr Color kDarkLabel{0, 0, 0, 1};
constexpr Color kLightLabel{1, 1, 1, 1};
constexpr Color kWarningColor{0, 0, 0, 1};
constexpr Color kSeparatorColor = Color::grey(0.9F);
constexpr const char* kSwitchOn = "switchOn";
constexpr const char* kSwitchOff = "switchOff";
// The analytics event of a switch is this followed by the switch's name.
constexpr const char* kSettingEventPrefix = "setting.";
constexpr const char* kBackFrame = "back";
// Category and re-direct rows carry a chevron at their right end.
constexpr const char* kChevron = "\xE2\x80\xBA";
constexpr float kChevronSize = 16;
constexpr float kLinkRowRadius = 5;

}  // namespace

// panel_ is built from kit_, and members are initialised in the order they are declared, so kit_
// has to stay declared before panel_.
SettingOverlay::SettingOverlay(Globals& utils, const ScreenContext& screen)
    : OverlayScene(screen.scenes), utils_(&utils), kit_(utils, screen), panel_(kit_) {}

// Row visibility and switch state both read through here, so the two go by the same value for a
// key.
std::optional<SavedValue> SettingOverlay::saved(std::string_view key) const {
    return SwitchRules::acted_on(key, [this](std::string_view k) { return utils_->getValue(k); });
}

void SettingOverlay::build(Group& view, const SceneParams& params) {
    if (const auto* given = std::any_cast<SettingParams>(&params)) params_ = *given;
    view_ = &view;
    draw(std::nullopt);
}

// Runs in two passes: the first picks the visible rows and works out the content height, the
// second draws. The box must be sized before any row can be placed, as rows are positioned from
// its top edge.
void SettingOverlay::draw(const std::optional<std::string>& warning) {
    // The handle gives null when there is no earlier layer, as on the first draw.
    if (Node* old = drawing_.get()) old->remove_self();
    auto* layer = view_->add(std::make_unique<Group>());
    drawing_ = layer->handle();
    // These entries point into params_.gridItems, which build() may just have replaced, so they go
    // before anything new is recorded.
    drawn_.clear();
    hidden_.clear();
    warning_text_.reset();
    // build() draws without a warning and so clears this key. That is why a relayout copies it
    // beforehand and draws once more with the copy.
    warning_key_ = warning;

    const SwitchRules::Lookup lookup = [this](std::string_view key) { return saved(key); };
    // Holds indices into the full list rather than rows, because a re-direct row reports its
    // position there.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < params_.gridItems.size(); ++i) {
        if (SwitchRules::visible(params_.gridItems[i], lookup)) {
            shown.push_back(i);
        } else {
            hidden_.push_back(params_.gridItems[i].name);
        }
    }

    // The content's height decides whether the box must grow past 0.7 H.
    const float next_top = kFirstRowTop + kRowStep * static_cast<float>(shown.size());
    // The last row counts with the switch's height of 24, not the row's 20, as the switch hangs
    // lower. Three rows give next_top = 60 + 3 * 40 = 180 and a content of 180 - 40 + 24 = 164.
    float content = shown.empty() ? kFirstRowTop : next_top - kRowStep + kSwitchSize;
    std::optional<std::string> warning_text;
    // The warning's height helps decide the box, so its wrap width has to come from the column,
    // before the box exists.
    const float nominal_width = kit_.column().width * SettingsPanel::kSizeShare;
    const float wrap = std::floor(nominal_width * SettingsPanel::kRowWidthShare);
    const TextStyle warning_style{"", kWarningSize, false, TextAlign::kCenter, wrap};
    if (warning) {
        warning_text = utils_->returnLocalString(*warning);
        const float h = kit_.context().text.measure(warning_style, *warning_text).height;
        // The warning is centred on its line, so only half its height is added: with three rows
        // and a text 12 high, 180 + 40 + 6 = 226.
        content = next_top + kWarningDrop + h / 2;
    }
    const Rect box = panel_.box_for(content);
    // Each redraw makes a new box node, so the scene has to be told about it again.
    set_box(*panel_.draw(*layer, box, kIcon));
    draw_title(*layer, box);

    for (std::size_t n = 0; n < shown.size(); ++n) {
        const float top = box.y + kFirstRowTop + kRowStep * static_cast<float>(n);
        const auto is_switch = [&](std::size_t k) {
            return params_.gridItems[shown[k]].type == SettingsRow::Type::kSwitch;
        };
        if (n > 0 && is_switch(n) && is_switch(n - 1)) {
            // A hairline halfway between two switch rows, which have no face of their own.
            const float width = SettingsPanel::row_width(box);
            auto* line = layer->add(std::make_unique<Rectangle>(width, 1));
            line->x = box.x + box.width / 2;
            // Rows leave a gap of 40 - 20 = 20 between them, so the line sits 10 above this row's
            // top.
            line->y = top - (kRowStep - kRowHeight) / 2;
            line->fill = kSeparatorColor;
        }
        // The index passed on is the one in the full list, hidden rows included, not the place on
        // screen.
        draw_row(*layer, params_.gridItems[shown[n]], shown[n], box, top);
    }
    if (warning_text) {
        Text* text = kit_.text(*layer, *warning_text, kWarningSize, false, TextAlign::kCenter, wrap,
                               kWarningColor);
        text->anchor_y = 0.5F;
        text->x = box.x + box.width / 2;
        text->y = box.y + next_top + kWarningDrop;
        text->id = "settingWarning";
        warning_text_ = std::move(warning_text);
    }

    PushButton* close = panel_.bottom_button(
        *layer, box, params_.cancelText.value_or(kit_.local(overlay_texts::kNoKey)));
    close->on_press = [this](PushButton&) { close_with_action(kSettingsAction); };
    add_button(*close);
}

void SettingOverlay::draw_row(Group& layer, const SettingsRow& row, std::size_t index,
                              const Rect& box, float top) {
    const float width = SettingsPanel::row_width(box);
    const float left = box.x + (box.width - width) / 2;
    const bool is_switch = row.type == SettingsRow::Type::kSwitch;

    auto* rect =
        layer.add(std::make_unique<Rectangle>(width, kRowHeight, is_switch ? 0 : kLinkRowRadius));
    rect->anchor_x = rect->anchor_y = 0;
    rect->x = left;
    rect->y = top;
    rect->fill = is_switch ? kSwitchRowColor : kLinkRowColor;
    rect->id = row.name;
    // Only the start of a touch acts, so one press toggles once, and nothing acts while the
    // overlay is closing. The captured reference stays good as long as params_.gridItems is left
    // unchanged.
    rect->on_touch = [this, &row, index](Node&, const TouchEvent& e) {
        if (e.phase == TouchPhase::kBegan && !closing()) touch_row(row, index);
        return true;
    };

    Text* label = kit_.text(layer, utils_->returnLocalString(row.nameDescription), kLabelSize, true,
                            TextAlign::kLeft, 0, is_switch ? kDarkLabel : kLightLabel);
    label->anchor_x = 0;
    label->anchor_y = 0.5F;
    label->x = left + kLabelInset;
    label->y = top + kRowHeight / 2;

    // The top is stored relative to the box, so the reported position does not depend on where the
    // box sits.
    DrawnRow drawn{&row, top - box.y, std::nullopt};
    if (is_switch) {
        const bool on = SwitchRules::is_on(saved(row.name));
        drawn.on = on;
        auto sheet = kit_.context().assets.sheet(overlay_icons::kTileSheet);
        const auto frame = sheet ? sheet->getFrameIndex(on ? kSwitchOn : kSwitchOff) : std::nullopt;
        // Without the sheet or the frame only the picture is missing: the row still takes touches
        // and is still recorded with its state.
        if (frame) {
            auto* sprite = layer.add(std::make_unique<Sprite>(sheet, *frame));
            sprite->size_w = sprite->size_h = kSwitchSize;
            sprite->anchor_y = 0;
            sprite->x = left + kSwitchCentre;
            sprite->y = top;
            sprite->id = row.name + (on ? "On" : "Off");
        }
    } else {
        Text* chevron =
            kit_.text(layer, kChevron, kChevronSize, true, TextAlign::kCenter, 0, kLightLabel);
        chevron->anchor_y = 0.5F;
        chevron->x = left + width - 10;
        chevron->y = top + kRowHeight / 2 - 1;
    }
    drawn_.push_back(drawn);
}

void SettingOverlay::draw_title(Group& layer, const Rect& box) {
    // A page without a title gets no back arrow either; the back key still leads up from it.
    if (!params_.title) return;
    const float y = box.y + kTitleY;
    Text* title = kit_.text(layer, utils_->returnLocalString(*params_.title), kTitleSize, true,
                            TextAlign::kCenter, 0, kDarkLabel);
    title->anchor_y = 0.5F;
    title->x = box.x + box.width / 2;
    title->y = y;
    title->id = "settingsTitle";
    if (params_.above.empty()) return;
    const float left = box.x + (box.width - SettingsPanel::row_width(box)) / 2;
    PushButton* back = kit_.icon_button(layer, kBackFrame, kBackSize, {left + kBackSize / 2, y});
    back->id = kBackAction;
    back->on_press = [this](PushButton&) { go_back(); };
    add_button(*back);
}

void SettingOverlay::go_back() {
    if (params_.above.empty() || closing()) return;
    // The last entry of `above` is the direct parent. It becomes the page to show and is then
    // dropped from the list: from [root, A] the parent receives A with [root] above it.
    SettingsSubList page{params_.above.back().rows, params_.above.back().title, params_.above};
    page.above.pop_back();
    close_with_action(kBackAction, std::nullopt, page);
}

void SettingOverlay::cancel_by_back() {
    if (!params_.above.empty()) {
        go_back();
    } else {
        close_with_action(kSettingsAction);
    }
}

void SettingOverlay::touch_row(const SettingsRow& row, std::size_t index) {
    switch (row.type) {
        case SettingsRow::Type::kSwitch: {
            // The new value comes from the same reading that drew the switch, so a touch flips
            // what the player sees.
            const int value = SwitchRules::toggled(saved(row.name));
            // Must come before draw(), which reads the saved values again to choose the rows and
            // the switch pictures.
            utils_->setValue(row.name, value, true);
            // The event is named after the switch and always carries "true", whichever way
            // the switch went.
            utils_->logEvent(kSettingEventPrefix + row.name, {{"value", "true"}});
            // The row stays alive: the parameters own it, and a redraw only replaces nodes.
            draw(value == 1 ? row.showWarning : std::nullopt);
            return;
        }
        case SettingsRow::Type::kCategory: {
            // Name and sub-list are copied out before closing, as the row may not outlive the
            // call.
            const std::string name = row.name;
            SettingsSubList sub{row.data, row.nameDescription, params_.above};
            // This page goes to the end of the list, where go_back() looks for the nearest parent.
            sub.above.push_back({params_.gridItems, params_.title});
            close_with_action(name, std::nullopt, sub);
            return;
        }
        case SettingsRow::Type::kReDirect: {
            // A copy: closing may end this overlay and the row with it.
            const SettingsRow copy = row;  // NOLINT(performance-unnecessary-copy-initialization)
            // Counts from 1 over the full list: with the first row hidden, touching the second
            // sends "2".
            close_with_action(kSettingsAction, std::to_string(index + 1), copy);
            return;
        }
    }
}

// Reports what the last draw recorded instead of applying the visibility rules again, so the rows
// listed are those on screen. Only the labels are looked up anew.
void SettingOverlay::extra_state(nlohmann::json& state) const {
    nlohmann::json rows = nlohmann::json::array();
    for (const DrawnRow& d : drawn_) {
        nlohmann::json r = {{"name", d.row->name},
                            {"kind", std::string(SettingsRow::to_string(d.row->type))},
                            {"label", utils_->returnLocalString(d.row->nameDescription)},
                            {"y", std::round(d.top * 100) / 100}};
        // Link rows have no state, so they carry no "on" key at all rather than a false one.
        if (d.on) r["on"] = *d.on;
        rows.push_back(std::move(r));
    }
    state["rows"] = std::move(rows);
    state["hidden"] = hidden_;
    state["warning"] = warning_text_ ? nlohmann::json(*warning_text_) : nlohmann::json();
}

nlohmann::json SettingOverlay::params_json() const {
    return params_.to_json();
}

}  // namespace lumenta
