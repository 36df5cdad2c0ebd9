/*
 * Derives colours and the background picture from the saved settings. Dark mode is read afresh on
 * each query, while the colour set is cached and refreshed by the fill path only; strokes use the
 * cached one. The constructor loads the default background set, and `updateBackgroundImageSheet`
 * switches to another, whose sheet `returnBackgroundImage` then takes a random frame from.
 */
#include "helpers/look.h"

#include <algorithm>
#include <cctype>

#include "helpers/background_sets.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

constexpr float kBackgroundAlpha = 0.5F;

// Only a whole 1 counts as on; a missing value or a 2 reads as off.
bool is_one(const std::optional<SavedValue>& v) {
    return v && v->whole_number() && *v->whole_number() == 1;
}

// The name becomes part of a sheet path, so separators and dots are refused: "wc_background"
// passes, "a/b" does not. The cast is needed because `isalnum` is undefined for negative values.
bool is_plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

}  // namespace

Look::Look(Deps deps)
    : saved_(&deps.saved),
      device_(&deps.device),
      images_(&deps.images),
      content_(&deps.content),
      random_(&deps.random),
      colors_(&deps.colors),
      log_(&deps.log),
      current_background_(background_sets::kDefault) {
    load_background_sheet();
}

bool Look::isDarkMode() const {
    // The automatic setting wins: when it is on, the manual flag is not consulted.
    if (is_one(saved_->getValue(saved_keys::kAutoDarkMode))) return device_->system_dark_mode();
    return is_one(saved_->getValue(saved_keys::kDarkMode));
}

void Look::prepare_colors() {
    const auto saved = saved_->getValue(saved_keys::kColor);
    // A saved name that is no set (an old or damaged file) keeps the current set, so buttons
    // never lose their colour.
    if (saved && saved->is_text() && colors_->find(saved->text()) != nullptr) {
        current_color_ = saved->text();
    }
}

void Look::setObjectColor(Node* object, int index) {
    // Runs before the null check, so even a call without an object refreshes the set that
    // `setObjectStrokeColor` uses.
    prepare_colors();
    if (object == nullptr) return;
    if (const auto color = current_color(index)) object->fill = *color;
}

void Look::setObjectStrokeColor(Node* object, int index) const {
    if (object == nullptr) return;
    if (const auto color = current_color(index)) object->stroke = *color;
}

std::optional<Color> Look::current_color(int index) const {
    return colors_->color(current_color_, index);
}

Sprite* Look::returnBackgroundImage(Group& group) {
    if (current_background_ == background_sets::kNone || sheet_ == nullptr) return nullptr;
    // Set name and number are joined without a separator: "wc_background" and 3 give
    // "wc_background3".
    const std::string frame_name =
        current_background_ + std::to_string(random_->between(1, background_sets::kFrames));
    const auto frame = sheet_->getFrameIndex(frame_name);
    if (!frame) {
        *log_ << "look: no frame " << frame_name << std::endl;
        return nullptr;
    }
    // The larger ratio makes the picture cover the screen: with ratios 2 and 3 it is scaled by 3,
    // filling the height and overflowing the width.
    const float scale = std::max(content_->visible_width / background_sets::kFrameWidth,
                                 content_->visible_height / background_sets::kFrameHeight);
    auto sprite = std::make_unique<Sprite>(sheet_, *frame);
    sprite->size_w = background_sets::kFrameWidth * scale;
    sprite->size_h = background_sets::kFrameHeight * scale;
    sprite->alpha = kBackgroundAlpha;
    tint_background(*sprite);
    return group.add(std::move(sprite));
}

void Look::tint_background(Sprite& picture) const {
    // The pictures are pale; over the dark stage they would wash it out to a mid grey, so in
    // dark mode they are drawn dimmed and keep the screen dark.
    picture.fill = isDarkMode() ? Color::grey(0.3F) : Color{1, 1, 1, 1};
}

void Look::updateBackgroundImageSheet(std::string_view name) {
    saved_->setValue(saved_keys::kBackgroundImageSheetName, name, Save::kNow);
    current_background_ = std::string(name);
    // The previous sheet stays loaded here, which is why `returnBackgroundImage` tests the name as
    // well as the sheet.
    if (current_background_ == background_sets::kNone) return;
    load_background_sheet();
}

void Look::load_background_sheet() {
    // Cleared first, so a refused name cannot stay paired with the previous set's sheet.
    sheet_ = nullptr;
    if (is_plain_name(current_background_)) {
        sheet_ = images_->sheet(std::string(background_sets::kFolder) + current_background_);
    }
    if (sheet_ == nullptr)
        *log_ << "look: no background sheet " << current_background_ << std::endl;
}

}  // namespace lumenta
