/*
 * Turns touches, typed text and editing keys into changes of the text model, then redraws the
 * field from it. A change goes to `model_` first; `refresh` then copies the text into `layout_`,
 * scrolls, and rebuilds the nodes under `content_`. Model and layout share byte offsets, so after
 * a text change the layout can be asked about the caret once `refresh` has run. User edits end in
 * `edited`, which compares with `told_text_` before calling `on_change`; text set by the program
 * updates `told_text_` itself and so stays unreported.
 */
#include "engine/widgets/text_field.h"

#include <algorithm>
#include <cmath>

namespace lumenta {

// `model_` and `layout_` read `options_`, so it must stay declared before them in the class. A
// multi-line field wraps at its inner width, 200 - 2 * 7 = 186 with the default sizes; a
// single-line one passes 0, which keeps its text on one line.
TextField::TextField(Services services, Options options)
    : services_(services),
      options_(std::move(options)),
      model_(options_.lines, options_.max_chars),
      layout_(services_.measurer, options_.style,
              options_.lines == TextEditModel::Lines::kMulti
                  ? std::max(1.0F, options_.width - 2 * options_.padding_x)
                  : 0.0F) {
    // The field lays out its own lines, so its texts never wrap by themselves.
    options_.style.wrap_width = 0;
    background_ =
        add(std::make_unique<Rectangle>(options_.width, options_.height, options_.corner_radius));
    background_->anchor_x = background_->anchor_y = 0;
    background_->fill = options_.background;
    background_->stroke = options_.border;
    background_->stroke_width = 1;
    content_ = add(std::make_unique<Group>());
    model_.set_text(options_.initial_text);
    told_text_ = model_.text();
    on_touch = [this](Node&, const TouchEvent& e) { return touch(e); };
    refresh();
}

// Uses `release` rather than `blur`, because `blur` would call `focus_changed` and so redraw and
// run `on_focus_change` in the middle of destruction.
TextField::~TextField() {
    stop_blink();
    services_.focus.release(*this);
}

void TextField::set_text(std::string_view utf8) {
    model_.set_text(utf8);
    told_text_ = model_.text();
    first_line_ = 0;
    scroll_ = 0;
    refresh();
}

// The anchor is placed first without extending, then the caret is moved away from it. The other
// order would swap the two ends, and a later Shift+arrow would move the wrong one.
void TextField::restore(const TextEditModel& state) {
    set_text(state.text());
    model_.set_caret(state.anchor());
    model_.set_caret(state.caret(), true);
    refresh();
}

namespace {

// The number of characters before byte `pos` of `text`.
std::size_t chars_before(std::string_view text, std::size_t pos) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so counting the other bytes counts
    // characters. In "aéb", `pos` 3 has the bytes 61 C3 A9 before it, which gives 2.
    std::size_t n = 0;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) ++n;
    }
    return n;
}

// The byte offset of character `index` of `text` (its size past the end).
std::size_t byte_of_char(std::string_view text, std::size_t index) {
    // The inverse of `chars_before`: character 2 of "aéb" starts at byte 3.
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) == 0x80U) continue;
        if (n == index) return i;
        ++n;
    }
    return text.size();
}

}  // namespace

// Both ends are counted in characters before the text is replaced, since byte offsets need not
// survive. A caret at byte 3 of "éa" is at character 2, which is byte 2 once the text is "EA".
void TextField::rewrite_text(std::string_view utf8) {
    const std::size_t anchor = chars_before(model_.text(), model_.anchor());
    const std::size_t caret = chars_before(model_.text(), model_.caret());
    model_.set_text(utf8);
    told_text_ = model_.text();
    model_.set_caret(byte_of_char(model_.text(), anchor));
    model_.set_caret(byte_of_char(model_.text(), caret), true);
    refresh();
}

// `content_` also holds selection rectangles and the caret, hence the filter. `draw_line` adds no
// text node for an empty line, so such a line has no entry here.
std::vector<std::string> TextField::visible_lines() const {
    std::vector<std::string> out;
    for (const auto& child : content_->children()) {
        if (child->kind() == NodeKind::kText)
            out.push_back(static_cast<const Text&>(*child).text());
    }
    return out;
}

void TextField::focus() {
    services_.focus.focus(*this);
}

void TextField::blur() {
    if (services_.focus.target() == this) services_.focus.blur();
}

bool TextField::caret_shown() const {
    return caret_ != nullptr && caret_->visible;
}

bool TextField::contains(Point p) const {
    return background_->content_bounds().contains(p);
}

// `focused_` changes before anything else because `restart_blink` and `refresh` read it. Losing
// the focus collapses the selection onto the caret. The handler runs last, when the field is
// already consistent and redrawn.
void TextField::focus_changed(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    dragging_ = false;
    if (focused) {
        if (shows_initial_text()) model_.select_all();
        background_->stroke = options_.focus_border;
        background_->stroke_width = 1.5F;
        restart_blink();
    } else {
        model_.set_caret(model_.caret());
        background_->stroke = options_.border;
        background_->stroke_width = 1;
        stop_blink();
    }
    refresh();
    if (on_focus_change) on_focus_change(focused);
}

bool TextField::touch(const TouchEvent& e) {
    const Point p{e.x, e.y};
    switch (e.phase) {
        case TouchPhase::kBegan: {
            const bool was_focused = focused_;
            if (!was_focused) focus();
            // `focus` calls `focus_changed` before it returns, and a handler run on the way may
            // have moved the focus on; then there is no caret to place.
            if (!focused_) return true;
            // Untouched initial text stays selected, so that typing replaces all of it.
            dragging_ = !shows_initial_text();
            if (dragging_) place_caret_at(p, false);
            restart_blink();
            refresh();
            return true;
        }
        case TouchPhase::kMoved:
            if (focused_ && dragging_) {
                place_caret_at(p, true);
                refresh();
            }
            return true;
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled:
            dragging_ = false;
            return true;
    }
    return true;
}

// Converts the point into the field's own units, measured from the text's top-left corner; a zero
// scale is replaced by 1 to avoid dividing by zero. It uses the scroll position and layout of the
// last `refresh`, and the caller must refresh afterwards.
void TextField::place_caret_at(Point content_point, bool extend) {
    const Point parent = to_parent_space(content_point);
    const float lx = (parent.x - x) / (scale_x == 0 ? 1 : scale_x) - options_.padding_x;
    const float ly = (parent.y - y) / (scale_y == 0 ? 1 : scale_y) - options_.padding_y;
    if (multi()) {
        const float lh = std::max(1.0F, layout_.line_height());
        const float row = std::floor(ly / lh);
        const auto last = static_cast<float>(layout_.lines().size() - 1);
        const auto line =
            static_cast<std::size_t>(std::clamp(static_cast<float>(first_line_) + row, 0.0F, last));
        model_.set_caret(layout_.index_at(line, lx), extend);
    } else {
        // `index_at` measures from the start of the text, so the width scrolled out on the left is
        // added back.
        const float target = lx + layout_.width_of(0, scroll_);
        model_.set_caret(layout_.index_at(0, target), extend);
    }
}

void TextField::line_edge(bool end, bool extend) {
    if (!multi()) {
        model_.set_caret(end ? model_.text().size() : 0, extend);
        return;
    }
    const auto& lines = layout_.lines();
    const std::size_t line = layout_.line_of(model_.caret());
    if (!end) {
        model_.set_caret(lines[line].begin, extend);
        return;
    }
    // If "hello world" wraps into [0, 6) and [6, 11), End on the first line finds 6, which is also
    // where the second begins, and steps back to 5. At a "\n" the next line begins one byte later,
    // so the caret can stand at the line's end.
    std::size_t pos = lines[line].end;
    // At a wrapping break the end of this line is the start of the next; stay on this one.
    if (line + 1 < lines.size() && lines[line + 1].begin == pos && pos > lines[line].begin) {
        pos = model_.previous_boundary(pos);
    }
    model_.set_caret(pos, extend);
}

// Up from the first line goes to the start of the text and Down from the last to its end; a
// single-line field does the same at once. Otherwise the caret's present x is looked up on the
// target line.
void TextField::move_vertically(int delta, bool extend) {
    const std::size_t line = layout_.line_of(model_.caret());
    const auto count = static_cast<long>(layout_.lines().size());
    const long target = static_cast<long>(line) + delta;
    if (!multi() || target < 0) {
        model_.set_caret(delta < 0 ? 0 : model_.text().size(), extend);
        return;
    }
    if (target >= count) {
        model_.set_caret(model_.text().size(), extend);
        return;
    }
    const float caret_x = layout_.x_of(model_.caret());
    model_.set_caret(layout_.index_at(static_cast<std::size_t>(target), caret_x), extend);
}

void TextField::insert_text(std::string_view utf8) {
    if (model_.insert(utf8)) edited();
}

void TextField::delete_selection() {
    if (model_.delete_selection()) edited();
}

// Caret moves also end in `edited`, for the redraw and the restarted blink; its text comparison
// keeps them from calling `on_change`. Enter in a single-line field returns early, so the field is
// not touched after `on_submit`.
void TextField::edit_key(EditKey key, bool extend) {
    switch (key) {
        case EditKey::kBackspace:
            model_.backspace();
            break;
        case EditKey::kDelete:
            model_.delete_forward();
            break;
        case EditKey::kLeft:
            model_.move_left(extend);
            break;
        case EditKey::kRight:
            model_.move_right(extend);
            break;
        case EditKey::kHome:
            line_edge(false, extend);
            break;
        case EditKey::kEnd:
            line_edge(true, extend);
            break;
        case EditKey::kUp:
            move_vertically(-1, extend);
            break;
        case EditKey::kDown:
            move_vertically(1, extend);
            break;
        case EditKey::kSelectAll:
            model_.select_all();
            break;
        case EditKey::kEnter:
            if (multi()) {
                model_.insert("\n");
            } else if (on_submit) {
                on_submit();
                return;
            } else {
                blur();
                return;
            }
            break;
    }
    edited();
}

// The blink restarts before the redraw so that the new caret node starts out visible. `told_text_`
// is updated before the handler runs, so an edit made inside it is compared with the current text.
void TextField::edited() {
    restart_blink();
    refresh();
    if (model_.text() == told_text_) return;
    told_text_ = model_.text();
    // The handler may rewrite the text (rewrite_text) or remove the field: nothing after it.
    if (on_change) on_change();
}

void TextField::draw_line(std::size_t begin, std::size_t end, float top) {
    const float left = options_.padding_x;
    const float inner = options_.width - 2 * options_.padding_x;
    const float lh = layout_.line_height();
    if (focused_ && model_.has_selection()) {
        const auto [sb, se] = model_.selection();
        const std::size_t b = std::max(sb, begin);
        const std::size_t e = std::min(se, end);
        // A selection running on past this line's end covers a little beyond its last letter.
        const bool runs_on = se > end;
        // The second case marks a line break inside the selection. For "ab\n\ncd" with [1, 5)
        // selected, the empty line at 3 has `b` = `e` = 3 but still gets a bar a third of a line
        // high in width.
        if (b < e || (runs_on && sb <= end)) {
            const float x0 = std::min(inner, layout_.width_of(shown_begin_, b));
            float x1 = std::min(inner, layout_.width_of(shown_begin_, e));
            if (runs_on) x1 = std::min(inner, x1 + lh / 3);
            if (x1 > x0) {
                auto* sel = content_->add(std::make_unique<Rectangle>(x1 - x0, lh, 2));
                sel->anchor_x = sel->anchor_y = 0;
                sel->x = left + x0;
                sel->y = top;
                sel->fill = options_.selection;
            }
        }
    }
    if (end > begin) {
        auto* t = content_->add(std::make_unique<Text>(
            services_.measurer, model_.text().substr(begin, end - begin), options_.style));
        t->anchor_x = t->anchor_y = 0;
        t->x = left;
        t->y = top;
        const bool soft = !focused_ && shows_initial_text();
        t->fill = soft ? options_.initial_text_color : options_.text_color;
    }
}

// Must run after each change to the text, caret, selection or focus. Clearing `content_` removes
// the old caret node, so `caret_` is reset at once: the blink code tests it for null.
void TextField::refresh() {
    layout_.set_text(model_.text());
    content_->clear();
    caret_ = nullptr;
    const float inner = std::max(1.0F, options_.width - 2 * options_.padding_x);
    const float lh = layout_.line_height();
    const std::size_t caret = model_.caret();
    float caret_x = 0;
    float caret_top = 0;
    if (multi()) {
        const auto& lines = layout_.lines();
        // Whole lines that fit, at least one: a height of 100 with padding 5 and 20 unit lines
        // gives 90 / 20, so 4 rows.
        const auto rows = static_cast<std::size_t>(std::max(
            1.0F, std::floor((options_.height - 2 * options_.padding_y) / std::max(1.0F, lh))));
        const std::size_t caret_line = layout_.line_of(caret);
        if (focused_) {
            if (caret_line < first_line_) first_line_ = caret_line;
            if (caret_line >= first_line_ + rows) first_line_ = caret_line + 1 - rows;
        }
        // Leaves no blank rows at the bottom while lines are hidden above, for example after text
        // was deleted.
        first_line_ = std::min(first_line_, lines.size() > rows ? lines.size() - rows : 0);
        for (std::size_t i = first_line_; i < lines.size() && i < first_line_ + rows; ++i) {
            shown_begin_ = lines[i].begin;
            draw_line(lines[i].begin, lines[i].end,
                      options_.padding_y + static_cast<float>(i - first_line_) * lh);
        }
        // Trailing spaces may hang past the wrap width; the caret then stops at the right edge.
        caret_x = std::min(inner, layout_.x_of(caret));
        // Both are converted before subtracting because, without the focus, the caret's line can
        // lie above `first_line_`, and an unsigned difference would wrap around.
        caret_top = options_.padding_y +
                    (static_cast<float>(caret_line) - static_cast<float>(first_line_)) * lh;
    } else {
        const std::string& text = model_.text();
        // Scroll sideways so the caret stays inside, and fill the field when text is removed.
        scroll_ = std::min(scroll_, text.size());
        if (caret < scroll_) scroll_ = caret;
        // With characters 10 wide and room for 50, a caret after the eighth character moves
        // `scroll_` to 3. If three characters are then deleted, the next loop takes it back to 0,
        // since all five fit.
        while (scroll_ < caret && layout_.width_of(scroll_, caret) > inner) {
            scroll_ = model_.next_boundary(scroll_);
        }
        while (scroll_ > 0 &&
               layout_.width_of(model_.previous_boundary(scroll_), text.size()) <= inner) {
            scroll_ = model_.previous_boundary(scroll_);
        }
        // The part up to the caret already fits, so the visible end grows from there by whole
        // characters.
        std::size_t end = caret;
        while (end < text.size() && layout_.width_of(scroll_, model_.next_boundary(end)) <= inner) {
            end = model_.next_boundary(end);
        }
        shown_begin_ = scroll_;
        const float top = (options_.height - lh) / 2;
        draw_line(scroll_, end, top);
        caret_x = std::min(inner, layout_.width_of(scroll_, caret));
        caret_top = top;
    }
    if (focused_) {
        caret_ = content_->add(std::make_unique<Rectangle>(1.5F, lh));
        caret_->anchor_x = caret_->anchor_y = 0;
        // Half of the caret's width of 1.5, which centres it on the gap between characters.
        caret_->x = options_.padding_x + caret_x - 0.75F;
        caret_->y = caret_top;
        caret_->fill = options_.caret;
        caret_->visible = caret_on_;
    }
}

// `stop_blink` clears `caret_on_`, so it has to come before the assignment. Restarting on each
// edit keeps the caret lit for a full `kBlinkMs` after it.
void TextField::restart_blink() {
    stop_blink();
    caret_on_ = focused_;
    if (caret_ != nullptr) caret_->visible = caret_on_;
    if (focused_) schedule_blink();
}

// Each run books the next, so the caret is on for 530 ms and off for 530 ms. The flag is cleared
// first because the timer in `blink_` has already fired and must not be cancelled.
void TextField::schedule_blink() {
    blink_pending_ = true;
    blink_ = services_.scheduler.after(
        kBlinkMs,
        [this] {
            blink_pending_ = false;
            caret_on_ = !caret_on_;
            if (caret_ != nullptr) caret_->visible = caret_on_;
            schedule_blink();
        },
        handle());
}

void TextField::stop_blink() {
    if (blink_pending_) services_.scheduler.cancel(blink_);
    blink_pending_ = false;
    caret_on_ = false;
}

}  // namespace lumenta
