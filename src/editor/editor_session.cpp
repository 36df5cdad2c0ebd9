/*
 * Moves the author's grid and list between the text boxes, the board, puzzle files and PDFs. Text
 * from a box or a file is upper-cased and cleaned before the board takes it, and the board holds
 * the only copy the session reads back. draw_and_verify turns those texts into a verification and
 * a snapshot in drawn_. Printing uses that snapshot while saving reads the board afresh, so an
 * edit made after the last draw is saved but not printed until the next draw. The steps that take
 * a name refuse one that is not plain before touching a file, and report through notice_.
 */
#include "editor/editor_session.h"

#include <utility>

#include "base/utf8.h"
#include "editor/default_puzzle.h"
#include "puzzle/puzzle_text.h"

namespace lumenta {
namespace {

// When cleaning yields no value the result is "", so the board's text is emptied instead of
// keeping its former content.
std::string cleaned(std::string_view text, puzzle_text::Spaces spaces) {
    return puzzle_text::cleanData(text, spaces).value_or("");
}

}  // namespace

// Forgets the verification, snapshot and notice of an earlier session. Nothing is drawn here, so
// result_lines() stays empty until draw_and_verify() runs.
void EditorSession::open() {
    board_->open_editor_board();
    board_->set_editor_texts(cleaned(default10().puzzle, puzzle_text::Spaces::kRemove),
                             cleaned(default10().list, puzzle_text::Spaces::kAllow));
    verification_ = {};
    drawn_ = {};
    verified_ = false;
    notice_ = {};
}

// Both conditions count: a running board that is not editing belongs to the game, and close() must
// not stop it.
bool EditorSession::is_open() const {
    return board_->model().isEditing() && board_->model().gameIsRunning();
}

void EditorSession::close() {
    if (is_open()) board_->destroyPuzzleViewer();
    verification_ = {};
    drawn_ = {};
    verified_ = false;
    notice_ = {};
}

// The box gets the upper-cased text with its spacing intact; only the board's copy is cleaned. The
// list text is handed back unchanged because the board takes both texts together.
std::string EditorSession::grid_changed(std::string_view box_text) {
    std::string upper = utf8::upper(box_text);
    board_->set_editor_texts(cleaned(upper, puzzle_text::Spaces::kRemove), list_text());
    return upper;
}

std::string EditorSession::list_changed(std::string_view box_text) {
    std::string upper = utf8::upper(box_text);
    board_->set_editor_texts(grid_text(), cleaned(upper, puzzle_text::Spaces::kAllow));
    return upper;
}

const Verification& EditorSession::draw_and_verify(Group* group, float x, float y) {
    board_->draw_editor_board(group, x, y);
    verification_ = board_->solvePuzzle();
    // Taken after solvePuzzle() so that the snapshot carries this run's counters and difficulty.
    drawn_ = record();
    verified_ = true;
    return verification_;
}

std::vector<ResultLine> EditorSession::result_lines() const {
    if (!verified_) return {};
    // A missing grid is reported before a missing list, so with both empty only the grid line
    // shows.
    if (grid_text().empty()) return {{"Paste a grid to verify.", ResultTone::kMissing}};
    if (!verification_.has_words()) {
        return {{"Paste a word list to verify.", ResultTone::kMissing}};
    }
    return verification_.lines;
}

PuzzleRecord EditorSession::record() const {
    const BoardModel& board = board_->model();
    const SearchCounters counters = board.counters();
    PuzzleRecord r;
    r.rawPuzzle = grid_text();
    r.rawList = list_text();
    r.rows = board.rows();
    r.cols = board.cols();
    r.inRows = counters.inRows;
    r.inCols = counters.inCols;
    r.inDiagonals = counters.inDiagonals;
    r.difficulty = board.difficulty();
    return r;
}

std::string EditorSession::file_name(std::string_view name, std::string_view extension) const {
    return std::string(name) + std::string(extension);
}

Status EditorSession::refused_name(std::string_view name) {
    notice_ = {name.empty() ? "Type a name for the puzzle first."
                            : "A name holds letters, digits, \"_\", \"-\" and \".\" only.",
               NoticeTone::kProblem};
    return Status::invalid_argument("not a plain puzzle name");
}

Status EditorSession::save(std::string_view name) {
    if (!PuzzleFiles::is_plain_name(name)) return refused_name(name);
    const std::string file = file_name(name, PuzzleFiles::kExtension);
    Status saved = puzzles_->save(name, record());
    notice_ = saved.ok() ? EditorNotice{"Saved " + file + ".", NoticeTone::kDone}
                         : EditorNotice{"Could not save " + file + ": " + saved.message(),
                                        NoticeTone::kProblem};
    return saved;
}

Status EditorSession::load(std::string_view name) {
    if (!PuzzleFiles::is_plain_name(name)) return refused_name(name);
    const std::string file = file_name(name, PuzzleFiles::kExtension);
    PuzzleRecord loaded;
    Status read = puzzles_->load(name, loaded);
    // Tested before the general failure, which would also match, to give a missing file its own
    // message.
    if (read.code() == Status::Code::kNotFound) {
        notice_ = {"No puzzle file " + file + " to load.", NoticeTone::kProblem};
        return read;
    }
    if (!read.ok()) {
        notice_ = {"Could not load " + file + ": " + read.message(), NoticeTone::kProblem};
        return read;
    }
    // Reached only after a successful read, which is what keeps the texts intact on failure. The
    // verification still describes the previous puzzle until the caller draws again.
    board_->set_editor_texts(cleaned(utf8::upper(loaded.rawPuzzle), puzzle_text::Spaces::kRemove),
                             cleaned(utf8::upper(loaded.rawList), puzzle_text::Spaces::kAllow));
    notice_ = {"Loaded " + file + ".", NoticeTone::kDone};
    return read;
}

Status EditorSession::print(std::string_view name, const PdfRenderer& render) {
    if (!PuzzleFiles::is_plain_name(name)) return refused_name(name);
    const std::string file = file_name(name, ".pdf");
    // An empty `render` counts as a failed layout, so a caller without a printer can pass one.
    std::optional<std::string> pdf = render ? render(drawn_) : std::nullopt;
    if (!pdf) {
        notice_ = {"Could not lay out " + file + ".", NoticeTone::kProblem};
        return Status::io_error("the puzzle could not be laid out");
    }
    std::filesystem::path path = puzzles_->saved_path(name);
    path.replace_extension(".pdf");
    Status written = files_->make_dirs(path.parent_path());
    // Skipped when the folder could not be made; `written` then still holds that error for the
    // notice.
    if (written.ok()) written = files_->write_atomic(path, *pdf);
    notice_ = written.ok() ? EditorNotice{"Printed " + file + ".", NoticeTone::kDone}
                           : EditorNotice{"Could not write " + file + ": " + written.message(),
                                          NoticeTone::kProblem};
    return written;
}

}  // namespace lumenta
