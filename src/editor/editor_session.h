#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/status.h"
#include "puzzle/board_view.h"
#include "puzzle/puzzle_files.h"
#include "puzzle/puzzle_record.h"
#include "puzzle/verification.h"

namespace lumenta {

// How the line beside the name field reads: nothing yet, a done step, or a problem.
enum class NoticeTone { kNone, kDone, kProblem };

struct EditorNotice {
    std::string text;
    NoticeTone tone = NoticeTone::kNone;

    bool operator==(const EditorNotice&) const = default;
};

// What the puzzle editor does, without its screen: the two texts (held by the board, which the
// editor shares with the game), upper-casing and cleaning what the author types, drawing and
// verifying, and saving, loading and printing puzzle files by name. Each step that touches a
// file leaves a notice for the author; a failure changes neither the texts nor the files.
//
// The board and the files are not owned and must outlive the session.
class EditorSession final {
  public:
    // Lays a puzzle out as a PDF; none when that failed.
    using PdfRenderer = std::function<std::optional<std::string>(const PuzzleRecord&)>;

    EditorSession(BoardView& board, FileSystem& files, PuzzleFiles& puzzles)
        : board_(&board), files_(&files), puzzles_(&puzzles) {}

    // Makes the board the editor's and loads the default puzzle's texts.
    void open();
    // Empties the texts and the verification and stops the board, when it is still the
    // editor's (a game board that replaced it is left alone).
    void close();
    bool is_open() const;

    // The author changed the grid box (or the list box) to `box_text`: returns the text the box
    // is to show, upper-cased; the grid text becomes it cleaned without spaces (the list text:
    // cleaned with spaces kept between words). Nothing is drawn or verified.
    std::string grid_changed(std::string_view box_text);
    std::string list_changed(std::string_view box_text);

    // The grid text and the list text, as cleaned ("" when nothing is left).
    const std::string& grid_text() const { return board_->model().curRawPuzzle(); }
    const std::string& list_text() const { return board_->model().curRawList(); }

    // Draws the grid anew with its top left corner at (x, y) in `group` and verifies it.
    const Verification& draw_and_verify(Group* group, float x, float y);
    const Verification& verification() const { return verification_; }
    // What the screen lists beside the list box: the verification's lines, or a line that
    // says what is missing before anything can be verified.
    std::vector<ResultLine> result_lines() const;

    // The puzzle file's record: the texts, the grid size and the latest verification.
    PuzzleRecord record() const;

    // Saves under `name`, replacing a file of that name. InvalidArgument for a name that cannot
    // be a file name (a path separator, "..", ...), IoError when it cannot be written.
    Status save(std::string_view name);
    // Loads the file saved under `name`: its texts, upper-cased and cleaned, replace both
    // texts. NotFound when there is none and Corruption when it is no puzzle file; the texts
    // stay as they were then. The caller draws and verifies again after a success.
    Status load(std::string_view name);
    // Writes the puzzle as last drawn, laid out by `render`, as "<name>.pdf" beside its puzzle
    // file.
    Status print(std::string_view name, const PdfRenderer& render);

    const EditorNotice& notice() const { return notice_; }

  private:
    std::string file_name(std::string_view name, std::string_view extension) const;
    Status refused_name(std::string_view name);

    BoardView* board_;
    FileSystem* files_;
    PuzzleFiles* puzzles_;
    Verification verification_;
    // The record of the puzzle as last drawn and verified.
    PuzzleRecord drawn_;
    bool verified_ = false;
    EditorNotice notice_;
};

}  // namespace lumenta
