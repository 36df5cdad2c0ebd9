// The word buttons on their own: where each goes, what the colour-set operations are asked
// for, and which button a find marks when a word is listed twice.
#include "game/word_buttons.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/display/shapes.h"

namespace lumenta {
namespace {

// Gives each text a zero size, so no font is needed and the 95 by 20 boxes checked below cannot
// come from measured words.
class NoSizeMeasurer final : public TextMeasurer {
  public:
    TextSize measure(const TextStyle& /*style*/, const std::string& /*utf8*/) override {
        return {};
    }
};

// Records each call of the colour-set operations as (node id, colour index).
struct ColorCalls {
    std::vector<std::pair<std::string, int>> fills;
    std::vector<std::pair<std::string, int>> strokes;

    // The callbacks hold a pointer to this object, so it must stay in place and outlive the
    // buttons that use them. A null node is recorded as "-" instead of being read.
    ColorSetOps ops() {
        return {[this](Node* n, int i) { fills.emplace_back(n != nullptr ? n->id : "-", i); },
                [this](Node* n, int i) { strokes.emplace_back(n != nullptr ? n->id : "-", i); }};
    }
};

TEST(WordButtons, StandInThreeColumnsAndAFindMarksTheFirstButtonLeft) {
    NoSizeMeasurer text;
    Random random(3);
    ColorCalls colors;
    Group parent;
    WordButtons buttons(parent, {text, colors.ops(), random});
    const std::vector<std::string> words = {"gato", "sol", "gato", "luna"};
    buttons.build(words, 0, {300, 100, false});

    // A width of 300 in three columns gives centres at 50, 150 and 250. The first row is centred
    // 25 below the top of 100 and the next one 25 further, so the fourth word wraps to (50, 150).
    const struct { float x, y; } centres[] = {{50, 125}, {150, 125}, {250, 125}, {50, 150}};
    ASSERT_EQ(buttons.buttons().size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(i);
        const WordButtons::Button& b = buttons.buttons()[i];
        // The size fields are read through the concrete Rectangle, and the assertion stops the
        // test before a failed cast is used.
        const auto* box = dynamic_cast<const Rectangle*>(b.box.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->id, words[i]);
        EXPECT_FLOAT_EQ(box->x, centres[i].x);
        EXPECT_FLOAT_EQ(box->y, centres[i].y);
        EXPECT_FLOAT_EQ(box->size_w, 95);
        EXPECT_FLOAT_EQ(box->size_h, 20);
        EXPECT_EQ(b.label->text(), words[i]) << "no stars, nothing hidden";
        EXPECT_EQ(b.label->fill, (Color{0, 0, 0, 1}));
        EXPECT_FALSE(b.found);
    }
    // Building asks for one stroke of colour 2 per button, in word order, a repeated word
    // included.
    EXPECT_EQ(colors.strokes, (std::vector<std::pair<std::string, int>>{
                                  {"gato", 2}, {"sol", 2}, {"gato", 2}, {"luna", 2}}));

    // Each find takes the first button with that word not yet found: button 0, then button 2. With
    // none left the call returns false.
    EXPECT_TRUE(buttons.mark_found("gato"));
    EXPECT_TRUE(buttons.buttons()[0].found);
    EXPECT_FALSE(buttons.buttons()[2].found);
    EXPECT_TRUE(buttons.mark_found("gato"));
    EXPECT_TRUE(buttons.buttons()[2].found);
    EXPECT_FALSE(buttons.mark_found("gato")) << "both found";
    EXPECT_FALSE(buttons.mark_found("perro")) << "not listed";
    // Only the two successful finds asked for a fill; neither building nor the two refused finds
    // added one.
    EXPECT_EQ(colors.fills, (std::vector<std::pair<std::string, int>>{{"gato", 1}, {"gato", 1}}));

    buttons.clear();
    EXPECT_TRUE(buttons.buttons().empty());
    buttons.build({"mesa"}, 0, {300, 100, true});
    const WordButtons::Button& again = buttons.buttons()[0];
    EXPECT_FLOAT_EQ(again.box.get()->x, 50) << "the first row again after clearing";
    EXPECT_EQ(again.box.get()->fill, Color::grey(0.4F)) << "dark mode";
    EXPECT_EQ(again.label->fill, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace lumenta
