// The editable field: focus and the initial text, editing keys through the keyboard focus,
// scrolling that keeps the caret in view, the caret's blink and the field's lifetime.
#include "engine/widgets/text_field.h"

#include <gtest/gtest.h>

#include "engine/input/touch_dispatcher.h"
#include "engine/widgets/fixed_width_measurer.h"

namespace lumenta {
namespace {

// Drives editable fields along the path typing takes: a tap or focus() makes a field the target of
// the shared TextInputFocus, and text and keys go to that focus, not to the field. The services
// are declared before root, so the fields root owns are destroyed while the clock, focus and
// measurer they were given still exist. Time moves only when a test advances the clock, which
// makes the blink exact.
struct TextFieldTest : ::testing::Test {
    ErrorGuard guard;
    Scheduler clock{guard};
    TextInputFocus focus;
    testing::FixedWidthMeasurer measurer;
    TouchDispatcher touches{guard};
    Group root;
    std::int64_t next_touch = 1;

    // A field at the origin; padding 5 all round, so the text starts at (5, 5).
    TextField* field(TextEditModel::Lines lines, float width, float height,
                     std::string initial = "") {
        TextField::Options o;
        o.lines = lines;
        o.width = width;
        o.height = height;
        o.padding_x = 5;
        o.padding_y = 5;
        o.initial_text = std::move(initial);
        // The group takes ownership; the plain pointer returned is for use only while the field
        // stays in root.
        return root.add(
            std::make_unique<TextField>(TextField::Services{measurer, clock, focus}, o));
    }
    void tap(float x, float y) {
        // Both events carry one id and the same point as position and start, so the touch never
        // moves and counts as a tap.
        touches.dispatch(root, {next_touch, TouchPhase::kBegan, x, y, x, y}, nullptr, false);
        touches.dispatch(root, {next_touch, TouchPhase::kEnded, x, y, x, y}, nullptr, false);
        // A new id keeps the next tap from being taken for a continuation of this one.
        ++next_touch;
    }
    void keys(std::initializer_list<EditKey> list, bool shift = false) {
        for (EditKey k : list) focus.edit_key(k, shift);
    }
};

TEST_F(TextFieldTest, InitialTextIsSelectedOnFocusSoThatTypingReplacesIt) {
    TextField* f = field(TextEditModel::Lines::kSingle, 200, 30, "email");
    std::vector<bool> told;
    f->on_focus_change = [&](bool focused) { told.push_back(focused); };
    tap(100, 15);
    ASSERT_TRUE(f->focused());
    EXPECT_EQ(focus.target(), f);
    EXPECT_EQ(f->model().selected_text(), "email");
    focus.insert_text("me@x.io");
    EXPECT_EQ(f->text(), "me@x.io");

    // Once edited, a tap places the caret where the finger is: after "me" (x 5 + 20).
    f->blur();
    // 26 is 21 into the text, and the nearest boundary of 10-wide characters is 20, hence caret 2.
    tap(26, 15);
    EXPECT_FALSE(f->model().has_selection());
    EXPECT_EQ(f->model().caret(), 2U);
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

TEST_F(TextFieldTest, EditingKeysReachTheFocusedField) {
    TextField* a = field(TextEditModel::Lines::kSingle, 200, 30);
    TextField* b = field(TextEditModel::Lines::kSingle, 200, 30);
    b->y = 50;
    EXPECT_FALSE(focus.insert_text("lost")) << "nothing has the focus";
    a->focus();
    focus.insert_text("abc");
    // "abc" loses its a to Delete at the start, then its c to Backspace at the end, leaving "b".
    keys({EditKey::kHome, EditKey::kDelete, EditKey::kEnd, EditKey::kBackspace});
    EXPECT_EQ(a->text(), "b");
    keys({EditKey::kSelectAll});
    EXPECT_EQ(focus.cut(), "b");
    EXPECT_EQ(a->text(), "");
    b->focus();
    // There is one target at a time, so focusing b takes the focus from a without a call to blur.
    EXPECT_FALSE(a->focused());
    focus.insert_text("x");
    EXPECT_EQ(a->text(), "");
    EXPECT_EQ(b->text(), "x");

    // Enter ends a one-line edit, or submits where the owner asks for it.
    keys({EditKey::kEnter});
    EXPECT_FALSE(focus.active());
    int submitted = 0;
    // With a handler set, the same key calls it once instead; in neither case does a line break
    // enter the text.
    b->on_submit = [&] { ++submitted; };
    b->focus();
    keys({EditKey::kEnter});
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(b->text(), "x");
}

TEST_F(TextFieldTest, TextBoxScrollsToKeepTheCaretInView) {
    // 3 lines of 20 fit in 70 - 2 x 5; 10 characters fit in 110 - 2 x 5.
    TextField* f = field(TextEditModel::Lines::kMulti, 110, 70);
    f->focus();
    focus.insert_text("1\n2\n3\n4");
    keys({EditKey::kEnter});
    focus.insert_text("5");
    EXPECT_EQ(f->first_visible_line(), 2U);
    EXPECT_EQ(f->visible_lines(), (std::vector<std::string>{"3", "4", "5"}));
    keys({EditKey::kUp, EditKey::kUp, EditKey::kUp});
    EXPECT_EQ(f->first_visible_line(), 1U);
    EXPECT_EQ(f->model().caret(), 3U) << "after the 2, where the caret stood after the 5";
    keys({EditKey::kUp, EditKey::kUp});
    EXPECT_EQ(f->model().caret(), 0U) << "up from the first line goes to the start";
    EXPECT_EQ(f->first_visible_line(), 0U);

    // Home and End keep to the wrapped line the caret is on.
    f->set_text("abcdefghij klm");
    f->focus();
    // The text wraps as "abcdefghij " and "klm". Offset 11 already belongs to the second line, so
    // End stops at 10, before the space.
    keys({EditKey::kUp, EditKey::kEnd});
    EXPECT_EQ(f->model().caret(), 10U) << "before the break, still on the first line";
    keys({EditKey::kDown, EditKey::kHome});
    EXPECT_EQ(f->model().caret(), 11U);
}

TEST_F(TextFieldTest, OneLineFieldScrollsSideways) {
    TextField* f = field(TextEditModel::Lines::kSingle, 60, 30);  // 5 characters fit
    f->focus();
    focus.insert_text("abcdefghij");
    EXPECT_EQ(f->visible_lines(), (std::vector<std::string>{"fghij"}));
    keys({EditKey::kHome});
    EXPECT_EQ(f->visible_lines(), (std::vector<std::string>{"abcde"}));
    // Eight characters remain; the view slides back to show five of them rather than "fgh" and a
    // gap.
    keys({EditKey::kEnd, EditKey::kBackspace, EditKey::kBackspace});
    EXPECT_EQ(f->visible_lines(), (std::vector<std::string>{"defgh"})) << "fills up as text goes";
}

TEST_F(TextFieldTest, CaretBlinksOnlyWhileFocusedAndTheFocusForgetsARemovedField) {
    TextField* f = field(TextEditModel::Lines::kSingle, 200, 30);
    EXPECT_FALSE(f->caret_shown());
    f->focus();
    EXPECT_TRUE(f->caret_shown());
    clock.advance_to(TextField::kBlinkMs);
    EXPECT_FALSE(f->caret_shown());
    clock.advance_to(2 * TextField::kBlinkMs);
    EXPECT_TRUE(f->caret_shown());
    f->blur();
    // Blur must cancel the blink timer, not merely hide the caret.
    EXPECT_EQ(clock.pending_timers(), 0U);

    f->focus();
    // Removed while focused, so f must not be used from here on.
    root.remove(f);
    EXPECT_FALSE(focus.active());
    EXPECT_FALSE(focus.insert_text("x"));
    // A blink timer left behind would fire here, into a field that is gone.
    clock.advance_to(10 * TextField::kBlinkMs);
}

}  // namespace
}  // namespace lumenta
