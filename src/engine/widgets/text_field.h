#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/time/scheduler.h"
#include "engine/widgets/text_edit_model.h"
#include "engine/widgets/text_input_focus.h"
#include "engine/widgets/text_layout.h"

namespace lumenta {

// An editable text field on the display tree: one line, or a multi-line text box that wraps
// and scrolls to keep the caret in view. A touch gives it the keyboard focus and places the
// caret (a drag selects); while it has the focus it takes typed and pasted text and the
// editing keys, shows a blinking caret and its selection. A field that still holds its
// initial text selects all of it when it gains the focus, so that typing replaces it, and
// shows it in a softer colour while it does not have the focus.
//
// The field's origin (x, y) is its top-left corner. It keeps references to the services it
// was given; they must outlive it (the engine's do).
class TextField final : public Group, public TextInputTarget {
  public:
    struct Services {
        TextMeasurer& measurer;
        Scheduler& scheduler;
        TextInputFocus& focus;
    };
    struct Options {
        TextEditModel::Lines lines = TextEditModel::Lines::kSingle;
        float width = 200;
        float height = 24;
        std::string initial_text;
        std::size_t max_chars = 0;  // 0: no limit
        TextStyle style{};
        float padding_x = 7;
        float padding_y = 5;
        float corner_radius = 6;
        Color text_color = Color::grey(0.12F);
        Color initial_text_color = Color::grey(0.55F);
        Color background = Color{1, 1, 1, 1};
        Color border = Color::grey(0.78F);
        Color focus_border = Color::rgb255(13, 176, 254);
        Color selection = Color::rgb255(13, 176, 254, 0.3F);
        Color caret = Color::rgb255(13, 176, 254);
    };
    static constexpr double kBlinkMs = 530;

    TextField(Services services, Options options);
    ~TextField() override;

    const std::string& text() const { return model_.text(); }
    // Replaces the text (cleaned as typed text is); the caret goes to its end.
    void set_text(std::string_view utf8);
    // Replaces the text (cleaned as typed text is), keeping the caret and the selection at the
    // same character positions (clamped to the new text): for rewriting what the user is typing
    // in, such as upper-casing it. Does not call `on_change`.
    void rewrite_text(std::string_view utf8);
    // Takes the text, caret and selection of `state` (another field's model, such as this
    // field's before its screen was built anew). Does not call `on_change`.
    void restore(const TextEditModel& state);
    bool shows_initial_text() const { return model_.text() == options_.initial_text; }
    const TextEditModel& model() const { return model_; }
    const TextLayout& layout() const { return layout_; }
    // The first line drawn (a text box scrolls by lines).
    std::size_t first_visible_line() const { return first_line_; }
    // The line texts drawn now, top to bottom.
    std::vector<std::string> visible_lines() const;

    bool focused() const { return focused_; }
    void focus();
    void blur();
    // Whether the caret is drawn at this moment (it blinks while the field has the focus).
    bool caret_shown() const;
    Rectangle& background() { return *background_; }

    // Told when the field gains (true) or loses (false) the focus.
    std::function<void(bool focused)> on_focus_change;
    // Enter in a one-line field; without it, Enter takes the focus away.
    std::function<void()> on_submit;
    // Told after typing, pasting or an editing key changed the text (not after set_text or
    // rewrite_text).
    std::function<void()> on_change;

    // TextInputTarget.
    void insert_text(std::string_view utf8) override;
    void edit_key(EditKey key, bool extend_selection) override;
    std::string selected_text() const override { return model_.selected_text(); }
    void delete_selection() override;
    bool contains(Point p) const override;
    Rect input_rect() const override { return background_->content_bounds(); }
    void focus_changed(bool focused) override;

  private:
    bool multi() const { return options_.lines == TextEditModel::Lines::kMulti; }
    bool touch(const TouchEvent& event);
    void place_caret_at(Point content_point, bool extend);
    void move_vertically(int delta, bool extend);
    void line_edge(bool end, bool extend);
    void refresh();
    void draw_line(std::size_t begin, std::size_t end, float top);
    void edited();
    void restart_blink();
    void schedule_blink();
    void stop_blink();

    Services services_;
    Options options_;
    TextEditModel model_;
    TextLayout layout_;
    Rectangle* background_ = nullptr;
    Group* content_ = nullptr;
    Rectangle* caret_ = nullptr;
    bool focused_ = false;
    bool caret_on_ = false;
    bool dragging_ = false;
    std::size_t first_line_ = 0;
    std::size_t scroll_ = 0;
    std::size_t shown_begin_ = 0;
    // The text as `on_change` was last told about it, to tell only real changes.
    std::string told_text_;
    TimerId blink_{};
    bool blink_pending_ = false;
};

}  // namespace lumenta
