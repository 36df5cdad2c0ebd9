#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "base/file_system.h"
#include "base/loadable_module.h"
#include "editor/editor_session.h"
#include "editor/print_module.h"
#include "engine/app/screen_context.h"
#include "engine/display/group.h"
#include "engine/widgets/push_button.h"
#include "engine/widgets/text_field.h"
#include "helpers/globals.h"
#include "puzzle/board_view.h"
#include "puzzle/puzzle_files.h"

namespace lumenta {

// The puzzle editor's screen for authors: paste a grid and a word list, draw and verify the
// puzzle (every word searched and marked on the board, the missing ones listed in red, the
// difficulty rated), name it and save it as a puzzle file, load a saved one, or print it.
//
// Left, top to bottom: "1. Paste Puzzle" over the grid box, "2. Paste List" over the list box,
// "3. Draw & Verify Puzzle", "4. Name Puzzle" over the name field with a line for what saving
// and loading did, and at the bottom "5. Save Puzzle", "Load Puzzle" and "Print". The board
// stands right of the grid box, the verification's lines right of the list box. Everything is
// sized for a screen of 600 by 733 content units and scaled down to fit a smaller one.
//
// The editor draws on the board it is given, which the game uses too: opening the editor
// replaces the game's board, and a game board replaces the editor's.
class Editor final {
  public:
    struct Deps {
        ScreenContext screen;
        Globals& utils;
        BoardView& board;
        FileSystem& files;
        std::filesystem::path documents;
        std::filesystem::path resources;
    };

    static constexpr const char* kGridBoxId = "gridBox";
    static constexpr const char* kListBoxId = "listBox";
    static constexpr const char* kNameFieldId = "nameField";
    static constexpr const char* kDrawId = "drawAndVerify";
    static constexpr const char* kSaveId = "savePuzzle";
    static constexpr const char* kLoadId = "loadPuzzle";
    static constexpr const char* kPrintId = "printPuzzle";
    static constexpr const char* kNoticeId = "editorNotice";
    // The size the screen is laid out for, in content units.
    static constexpr float kDesignWidth = 600;
    static constexpr float kDesignHeight = 733;

    explicit Editor(Deps deps);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Closes any open editor and opens a new one in `group` (null: the whole screen) with the
    // default puzzle, drawn and verified.
    void createEditor(Group* group);
    // Removes the screen, empties the texts, sets the counters and the difficulty to 0 and
    // stops the board. Nothing when no editor is open.
    void destroyEditor();
    bool is_open() const { return root_.get() != nullptr; }

    // The steps behind the buttons.
    void drawAndSolvePuzzle();
    void savePuzzle();
    void editorLoadPuzzle();
    void print_puzzle();

    const EditorSession& session() const { return session_; }
    TextField* grid_box() const;
    TextField* list_box() const;
    TextField* name_field() const;

    // `gridText`, `listText`, `gridBox`, `listBox`, `name`, `results` (each `text` and `tone`),
    // `difficulty`, `counters`, `notice` and `board` (the board's own dump).
    nlohmann::json dump_state() const;

  private:
    struct Look;
    Look look() const;
    void build(Group& root);
    Text& add_label(Group& into, const std::string& text, float x, float y, float size, bool bold);
    PushButton& add_button(Group& into, const char* id, const std::string& label, float x, float y,
                           void (Editor::*action)());
    TextField& add_box(Group& into, const char* id, TextEditModel::Lines lines, float x, float y,
                       float w, float h, const std::string& text, float size);
    void show_results();
    void show_notice();
    // The printing module's entry, opened at the first print; null when it cannot be.
    PrintPuzzlesPdfFn print_entry();
    // Where the board goes: its tile size and the left edge of the verification's lines, in
    // design units.
    struct BoardPlace {
        float tile;
        float results_x;
    };
    BoardPlace place_board(int rows, int cols) const;
    // The bottom edge of the screen in design units (at least kDesignHeight).
    float design_bottom() const;

    Deps deps_;
    LoadableModule print_module_;
    PuzzleFiles puzzles_;
    EditorSession session_;
    NodeHandle root_;
    NodeHandle grid_box_;
    NodeHandle list_box_;
    NodeHandle name_field_;
    NodeHandle results_;
    NodeHandle notice_;
    Group* board_parent_ = nullptr;
    // Content units per design unit, and the design area's top left corner in content units.
    float k_ = 1;
    float left_ = 0;
    float top_ = 0;
    float right_ = 0;
    float results_x_ = 0;
};

}  // namespace lumenta
