/*
 * Makes the shared parts of the dialogs and places them in content units. Each builder adds a node
 * to the group it is given and returns a borrowed pointer, so a caller can adjust the part
 * afterwards. Accent colours all pass through `paint`, which has to come before a label or icon is
 * coloured, because that colour is chosen from the painted face. The tile sheet may be missing;
 * parts that want an icon then go without it.
 */
#include "overlays/dialog_kit.h"

#include "overlays/dialog_style.h"
#include "overlays/overlay_names.h"

namespace lumenta {

// `utils` is kept as a pointer and must outlive the kit, while the screen context is copied.
DialogKit::DialogKit(Globals& utils, const ScreenContext& screen)
    : utils_(&utils), screen_(screen), sheet_(screen.assets.sheet(overlay_icons::kTileSheet)) {}

Rect DialogKit::screen() const {
    const ContentArea& a = screen_.content;
    // The offsets are divided by the scale to reach content units: an offset of 40 at scale 2 puts
    // the left edge at -20. The visible size is used as it is.
    return {-a.offset_x / a.scale, -a.offset_y / a.scale, a.visible_width, a.visible_height};
}

Rect DialogKit::column() const {
    Rect s = screen();
    if (s.width <= kReadableWidth) return s;
    // Half the surplus goes to each side: a screen 500 wide from -20 gives a column from 50 to
    // 410, and both have their centre at 230.
    s.x += (s.width - kReadableWidth) / 2;
    s.width = kReadableWidth;
    return s;
}

Rectangle* DialogKit::dim(Group& parent) const {
    const Rect s = screen();
    auto* r = parent.add(std::make_unique<Rectangle>(s.width, s.height));
    // Anchored at its top left corner, unlike the box, which is placed by its centre.
    r->anchor_x = r->anchor_y = 0;
    r->x = s.x;
    r->y = s.y;
    r->fill = Color{0, 0, 0, dialog_style::kDimOpacity};
    return r;
}

Rectangle* DialogKit::box(Group& parent, const Rect& b, Color fill) const {
    // A soft shadow: a few dark layers, each a little larger and fainter, offset downwards.
    constexpr float kSpread[] = {7, 4, 2};
    constexpr float kAlpha[] = {0.06F, 0.09F, 0.14F};
    for (int i = 0; i < 3; ++i) {
        // For a box of 256 x 400 the first layer is 270 x 414. Moved down by 4, it shows 3 above
        // the box and 11 below. The corner radius grows with the spread, which keeps the rims
        // parallel.
        const float s = kSpread[i];
        auto* shadow = parent.add(std::make_unique<Rectangle>(b.width + 2 * s, b.height + 2 * s,
                                                              dialog_style::kBoxRadius + s));
        shadow->anchor_x = shadow->anchor_y = 0.5F;
        shadow->x = b.x + b.width / 2;
        shadow->y = b.y + b.height / 2 + 4;
        shadow->fill = Color{0, 0, 0, kAlpha[i]};
    }
    auto* r = parent.add(std::make_unique<Rectangle>(b.width, b.height, dialog_style::kBoxRadius));
    r->x = b.x + b.width / 2;
    r->y = b.y + b.height / 2;
    r->fill = fill;
    return r;
}

Group* DialogKit::badge(Group& parent, Point centre, const std::optional<std::string>& icon,
                        float radius, float icon_size) const {
    auto* g = parent.add(std::make_unique<Group>());
    g->x = centre.x;
    g->y = centre.y;
    // Without an icon name, a sheet or a frame of that name, the badge falls back to the plain
    // disc of `radius`.
    const std::optional<int> frame = icon && sheet_ ? sheet_->getFrameIndex(*icon) : std::nullopt;
    const float r = frame ? icon_size / 2 : radius;
    auto* disc = g->add(std::make_unique<Circle>(r));
    paint(*disc, dialog_style::kAccent);
    disc->stroke = dialog_style::kRingColor;
    disc->stroke_width = dialog_style::kRingWidth;
    if (frame) {
        auto* sprite = g->add(std::make_unique<Sprite>(sheet_, *frame));
        sprite->size_w = sprite->size_h = icon_size * dialog_style::kIconShare;
        // A translucent accent looks lighter on the box than its own value says, so it is blended
        // with the box colour before black or white is chosen.
        sprite->fill = readable_on(over(disc->fill, dialog_style::kBoxColor));
        sprite->id = *icon;
    }
    return g;
}

Text* DialogKit::text(Group& parent, const std::string& utf8, float size, bool bold,
                      TextAlign align, float wrap, Color color) const {
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.align = align;
    style.wrap_width = wrap;
    auto* t = parent.add(std::make_unique<Text>(screen_.text, utf8, style));
    t->anchor_y = 0;
    t->fill = color;
    return t;
}

PushButton* DialogKit::button(Group& parent, const std::string& id, const std::string& label,
                              float width, float height, Point centre, Color backdrop) const {
    PushButton::Look look;
    look.width = width;
    look.height = height;
    look.label_color = dialog_style::kLabelColor;
    look.label_style = TextStyle{"", dialog_style::kLabelSize, true, TextAlign::kCenter, 0};
    auto* b = parent.add(std::make_unique<PushButton>(screen_.text, id, label, look));
    paint(b->face(), dialog_style::kAccent);
    // Must follow `paint`: the label's colour depends on the face's colour as seen over
    // `backdrop`.
    b->fit_label_to_face(backdrop);
    b->x = centre.x;
    b->y = centre.y;
    return b;
}

PushButton* DialogKit::icon_button(Group& parent, const std::string& frame, float size,
                                   Point centre, Color backdrop) const {
    PushButton::Look look;
    look.shape = PushButton::Shape::kCircle;
    look.width = look.height = size;
    if (sheet_) {
        look.icon_sheet = sheet_;
        // A name the sheet lacks shows frame 0; without a sheet the button is a bare disc. Call
        // `has_icon` first where that matters.
        look.icon_frame = sheet_->getFrameIndex(frame).value_or(0);
        look.icon_size = size * dialog_style::kIconShare;
    }
    auto* b = parent.add(std::make_unique<PushButton>(screen_.text, frame, "", look));
    paint(b->face(), dialog_style::kAccent);
    b->fit_label_to_face(backdrop);
    b->face().stroke = dialog_style::kRingColor;
    b->face().stroke_width = dialog_style::kRingWidth;
    b->x = centre.x;
    b->y = centre.y;
    return b;
}

Color DialogKit::accent(int index) const {
    // The colour set is reached only by colouring a node, so a throwaway rectangle is painted and
    // its fill read back. It never joins a group.
    Rectangle probe(1, 1);
    paint(probe, index);
    return probe.fill;
}

void DialogKit::paint(Node& node, int index) const {
    utils_->setObjectColor(&node, index);
}

}  // namespace lumenta
