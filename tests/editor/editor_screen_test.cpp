// The editor's screen as an author meets it: `lumenta --editor` through the headless app, the
// boxes upper-casing what is pasted at once, the buttons, the lines beside the list box, and
// pictures of the screen after a verification with a missing word, light and dark.
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "editor/default_puzzle.h"
#include "editor/editor_scene.h"
#include "shell/command_line.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::AppSetup;

AppSetup editor_setup(int width, int height, bool dark = false) {
    AppSetup s;
    s.pixel_width = width;
    s.pixel_height = height;
    s.editor = true;
    s.system_dark = dark;
    if (dark) s.saved = {{"darkMode", 1}};
    return s;
}

// Pastes `text` into the field with this id as the keyboard would: a tap, then the text.
void paste(AppHarness& app, const std::string& id, const std::string& text) {
    app.run("tap-id " + std::string(id));
    app.engine().text_focus().edit_key(EditKey::kSelectAll, false);
    app.engine().text_focus().insert_text(text);
    app.run("wait 50");
}

std::vector<std::string> result_texts(const nlohmann::json& state) {
    std::vector<std::string> out;
    for (const auto& line : state["results"]) out.push_back(line["text"]);
    return out;
}

nlohmann::json object(const nlohmann::json& dump, const std::string& id) {
    for (const auto& o : dump["objects"]) {
        if (o.value("id", "") == id) return o;
    }
    return nullptr;
}

std::string screens_dir() {
    std::filesystem::create_directories(LUMENTA_EDITOR_SCREENS_DIR);
    return LUMENTA_EDITOR_SCREENS_DIR;
}

TEST(EditorCommandLine, OpensTheEditorOnADesktopScreenUnlessASizeIsGiven) {
    std::string error;
    const auto plain = CommandLine::parse({"--editor"}, error);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->editor);
    EXPECT_EQ(plain->width, 1280);
    EXPECT_EQ(plain->height, 800);
    const auto sized = CommandLine::parse({"--size", "720x1280", "--editor", "--headless"}, error);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width, 720);
    EXPECT_EQ(sized->height, 1280);
}

TEST(EditorScreen, OpensOnTheDefaultPuzzleDrawnAndVerified) {
    AppHarness app(editor_setup(1280, 800));
    app.start();
    app.run("wait 1500");
    const nlohmann::json dump = app.dump();
    ASSERT_EQ(dump["scene"], EditorScene::kName);
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(state["name"], "puzzle_001");
    EXPECT_EQ(state["board"]["rows"], 10);
    EXPECT_EQ(state["board"]["cols"], 10);
    EXPECT_EQ(state["board"]["lines"].size(), 16U);
    EXPECT_EQ(state["board"]["wordsToFind"].size(), 0U);
    EXPECT_EQ(result_texts(state),
              (std::vector<std::string>{"SUCCESS!", "Difficulty: 8.75 of 10.00",
                                        "All words found in puzzle!"}));
    // The board stands 10 units right of the grid box, its top level with the box's.
    const nlohmann::json box = object(dump, Editor::kGridBoxId);
    ASSERT_TRUE(box.is_object());
    EXPECT_NEAR(state["board"]["top"].get<double>(), box["y"].get<double>(), 0.02);
    EXPECT_GT(state["board"]["left"].get<double>(),
              box["x"].get<double>() + box["width"].get<double>());
}

TEST(EditorScreen, PastedLowerCaseTurnsUpperCaseAtOnceAndDrawingCleansTheGrid) {
    AppHarness app(editor_setup(720, 1280));
    app.start();
    app.run("wait 1500");
    paste(app, Editor::kGridBoxId, "gàto\n\n  cães \nnñ");
    nlohmann::json state = app.state();
    EXPECT_EQ(state["gridBox"], "GÀTO\n\n  CÃES \nNÑ");
    EXPECT_EQ(state["gridText"], "GÀTO\nCÃES\nNÑ");
    // Nothing is drawn until the author asks for it.
    EXPECT_EQ(state["board"]["rows"], 10);

    paste(app, Editor::kListBoxId, "gàto\ncães\nño ño");
    app.tap(Editor::kDrawId);
    state = app.state();
    EXPECT_EQ(state["gridBox"], "GÀTO\nCÃES\nNÑ");
    EXPECT_EQ(state["listText"], "GÀTO\nCÃES\nÑO ÑO");
    EXPECT_EQ(state["board"]["rows"], 3);
    EXPECT_EQ(result_texts(state), (std::vector<std::string>{"Missing: ÑOÑO"}));
    EXPECT_EQ(state["results"][0]["tone"], "missing");
    EXPECT_EQ(state["difficulty"], 0);
}

TEST(EditorScreen, SavesLoadsAndPrintsByTheNameInTheField) {
    AppHarness app(editor_setup(1280, 800));
    app.start();
    app.run("wait 1500");
    app.tap(Editor::kSaveId);
    app.tap(Editor::kSaveId);
    const auto file = app.docs() / "puzzles" / "puzzle_001.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(app.state()["notice"]["text"], "Saved puzzle_001.json.");

    // A name with a path separator is refused and nothing is written outside the folder.
    paste(app, Editor::kNameFieldId, "../escape");
    app.tap(Editor::kSaveId);
    EXPECT_EQ(app.state()["notice"]["tone"], "problem");
    EXPECT_FALSE(std::filesystem::exists(app.docs() / "escape.json"));

    // A name with no file: a clear line, the texts untouched.
    paste(app, Editor::kListBoxId, "palm\nkilo");
    paste(app, Editor::kNameFieldId, "no_such_puzzle");
    app.tap(Editor::kLoadId);
    nlohmann::json state = app.state();
    EXPECT_EQ(state["notice"]["text"], "No puzzle file no_such_puzzle.json to load.");
    EXPECT_EQ(state["listText"], "PALM\nKILO");

    // Loading the saved file brings its texts back into both boxes, drawn and verified.
    paste(app, Editor::kNameFieldId, "puzzle_001");
    app.tap(Editor::kLoadId);
    state = app.state();
    EXPECT_EQ(state["notice"]["text"], "Loaded puzzle_001.json.");
    EXPECT_EQ(state["listBox"], state["listText"]);
    EXPECT_EQ(state["board"]["lines"].size(), 16U);
    EXPECT_EQ(result_texts(state)[0], "SUCCESS!");

    app.tap(Editor::kPrintId);
    std::ifstream pdf(app.docs() / "puzzles" / "puzzle_001.pdf", std::ios::binary);
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_EQ(app.state()["notice"]["text"], "Printed puzzle_001.pdf.");
}

// Pictures for people: the screen after a verification with a missing word.
TEST(EditorScreen, PicturesAfterAVerificationWithAMissingWord) {
    struct Shot {
        int width;
        int height;
        bool dark;
        std::string file;
    };
    const Shot shots[] = {{1280, 800, false, "editor_desk_light.png"},
                          {1280, 800, true, "editor_desk_dark.png"},
                          {720, 1280, false, "editor_phone_light.png"}};
    for (const Shot& shot : shots) {
        AppHarness app(editor_setup(shot.width, shot.height, shot.dark));
        app.start();
        app.run("wait 1500");
        paste(app, Editor::kListBoxId, std::string(default10().list) + "\nice cream\nolive");
        app.tap(Editor::kDrawId);
        const nlohmann::json state = app.state();
        EXPECT_EQ(result_texts(state),
                  (std::vector<std::string>{"Missing: ICECREAM", "Missing: OLIVE"}))
            << shot.file;
        app.run("shot " + screens_dir() + "/" + shot.file);
    }
}

}  // namespace
}  // namespace lumenta
