// The editor's steps without its screen: what the author types becomes the two texts, the
// verification, and saving, loading and printing puzzle files by name, with files that are
// missing, broken or cannot be written.
#include "editor/editor_session.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/memory_file_system.h"
#include "editor/default_puzzle.h"
#include "editor/puzzle_print.h"
#include "engine/display/group.h"
#include "engine/widgets/fixed_width_measurer.h"
#include "puzzle/puzzle_json.h"

namespace lumenta {
namespace {

// Drives an editor session over an in-memory file system, so typed text, the verified board, the
// notices and the stored bytes can be checked without a screen or a disk. Text goes in through
// grid_changed and list_changed, verify() draws it on the shared board, and save, load and print
// then move it to or from files under the docs and resource folders. Each save follows a verify(),
// since later steps work from the puzzle as drawn. The last test leaves the session aside and
// inspects real PDF bytes built from records with font files.
const std::filesystem::path kDocs = "docs";
const std::filesystem::path kResources = "res";

// Members are built in the order they are declared, and later ones take earlier ones as
// constructor arguments: board needs measurer and root, puzzles needs files, session needs all
// three. Moving a declaration up would hand over an object not yet built.
class EditorSessionTest : public ::testing::Test {
  protected:
    // Every test starts from an opened session, which already holds the default puzzle before
    // anything is typed.
    void SetUp() override { session.open(); }

    // Tests call this again after each edit, because typing alone does not redraw: the print test
    // relies on the drawn puzzle staying behind the text.
    const Verification& verify() { return session.draw_and_verify(&root, 0, 0); }
    // For example saved("class_7") is docs/puzzles/class_7.json; the name is joined as given, with
    // no check.
    std::filesystem::path saved(const std::string& name) const {
        return kDocs / "puzzles" / (name + ".json");
    }
    // A missing file is parsed as the text "null" and gives a JSON null instead of dereferencing
    // an empty optional; text that is not JSON makes parse throw, which fails the test.
    nlohmann::json saved_json(const std::string& name) const {
        return nlohmann::json::parse(files.contents(saved(name)).value_or("null"));
    }

    lumenta::testing::FixedWidthMeasurer measurer;
    Group root;
    BoardView board{measurer, root};
    MemoryFileSystem files;
    PuzzleFiles puzzles{files, kDocs, kResources};
    EditorSession session{board, files, puzzles};
};

// Nothing is typed here, so the result rests on open() alone having filled both texts.
TEST_F(EditorSessionTest, TheDefaultPuzzleIsASoundTenByTenPuzzle) {
    const Verification& v = verify();
    EXPECT_EQ(v.rows, 10);
    EXPECT_EQ(v.cols, 10);
    EXPECT_EQ(v.records.size(), 16U);
    EXPECT_TRUE(v.all_found());
    EXPECT_GT(v.counters.inDiagonals, 0);
    // Each word is marked once on the editor's board, which takes no touches.
    EXPECT_EQ(board.model().lines().size(), 16U);
    EXPECT_TRUE(board.model().isEditing());
    EXPECT_EQ(board.model().curList().size(), 0U);
    EXPECT_EQ(session.result_lines().front().text, "SUCCESS!");
    EXPECT_DOUBLE_EQ(board.model().difficulty(), v.difficulty);
}

// One call has two results: the return value is what the box shows, upper-cased with its white
// space untouched, while grid_text() is the cleaned text without spaces, tabs, carriage returns or
// empty rows.
TEST_F(EditorSessionTest, TypedTextIsUpperCasedAndCleanedBehindTheBox) {
    struct Case {
        std::string typed;
        std::string box;
        std::string grid;
    };
    // In the third row the box keeps all its blanks, but the grid shrinks to "ABC\nDE". "ß" stays
    // as it is rather than becoming "SS", so that row still has six letters.
    const Case cases[] = {
        {"abc\ndef", "ABC\nDEF", "ABC\nDEF"},
        {"ñandú\nçà é", "ÑANDÚ\nÇÀ É", "ÑANDÚ\nÇÀÉ"},
        {"  ab c \r\n\n\tde\n\n", "  AB C \r\n\n\tDE\n\n", "ABC\nDE"},
        {"straße", "STRAßE", "STRAßE"},
        {" \n\t\n", " \n\t\n", ""},
    };
    for (const Case& c : cases) {
        // This call must come first, because it is what updates the text that grid_text() returns
        // on the next line.
        EXPECT_EQ(session.grid_changed(c.typed), c.box) << c.typed;
        EXPECT_EQ(session.grid_text(), c.grid) << c.typed;
    }
    // The list keeps one space between the words of an entry; tabs become spaces.
    EXPECT_EQ(session.list_changed("ice cream\n\tdog \n\npão de\tqueijo"),
              "ICE CREAM\n\tDOG \n\nPÃO DE\tQUEIJO");
    EXPECT_EQ(session.list_text(), "ICE CREAM\nDOG\nPÃO DE QUEIJO");
    // The last grid typed was white space only, so it cleaned to nothing, and changing the list
    // must not bring any grid back.
    EXPECT_EQ(session.grid_text(), "");
}

// "ICE CREAM" is looked up as ICECREAM and lies in the first row, DOG opens the third row, and
// CATFISH is nowhere, which gives one missing word among three.
TEST_F(EditorSessionTest, AnEntryOfTwoWordsIsSearchedRunTogetherAndSavedWithItsSpace) {
    (void)session.grid_changed("icecreamx\nabcdefghi\ndogzzzzzz");
    (void)session.list_changed("ice cream\ndog\ncat fish");
    const Verification& v = verify();
    EXPECT_TRUE(v.records[0].found);
    EXPECT_TRUE(v.records[1].found);
    EXPECT_FALSE(v.records[2].found);
    EXPECT_EQ(session.result_lines(),
              (std::vector<ResultLine>{{"Missing: CATFISH", ResultTone::kMissing}}));
    // With a word missing the difficulty is 0, and the saved file below carries the same 0.
    EXPECT_EQ(board.model().difficulty(), 0);

    ASSERT_TRUE(session.save("two_words").ok());
    const nlohmann::json file = saved_json("two_words");
    EXPECT_EQ(file["rawList"], "ICE CREAM\nDOG\nCAT FISH");
    EXPECT_EQ(file["rawPuzzle"], "ICECREAMX\nABCDEFGHI\nDOGZZZZZZ");
    // ICECREAM and DOG both lie along rows; the missing CATFISH is not counted.
    EXPECT_EQ(file["inRows"], 2);
    EXPECT_EQ(file["difficulty"], 0);
}

// The grid still holds the default puzzle when the list is emptied, so the first message is about
// the list. Once the grid is empty too, the message about the grid takes precedence.
TEST_F(EditorSessionTest, NothingToVerifySaysWhatIsMissing) {
    (void)session.list_changed("");
    verify();
    EXPECT_EQ(session.result_lines(),
              (std::vector<ResultLine>{{"Paste a word list to verify.", ResultTone::kMissing}}));
    (void)session.grid_changed("\n");
    verify();
    EXPECT_EQ(session.result_lines(),
              (std::vector<ResultLine>{{"Paste a grid to verify.", ResultTone::kMissing}}));
    EXPECT_EQ(board.model().lines().size(), 0U);
}

TEST_F(EditorSessionTest, SavingTheDefaultNameTwiceReplacesTheFile) {
    verify();
    ASSERT_TRUE(session.save(PuzzleFiles::kDefaultName).ok());
    EXPECT_EQ(session.notice(), (EditorNotice{"Saved puzzle_001.json.", NoticeTone::kDone}));
    (void)session.list_changed("PALM\nSORT");
    verify();
    ASSERT_TRUE(session.save(PuzzleFiles::kDefaultName).ok());
    // The write count shows that the second save reached the file, and the listing below shows
    // that it made no second file beside it.
    EXPECT_EQ(files.writes(saved("puzzle_001")), 2U);
    EXPECT_EQ(saved_json("puzzle_001")["rawList"], "PALM\nSORT");
    EXPECT_EQ(files.list(kDocs / "puzzles"), (std::vector<std::string>{"puzzle_001.json"}));
}

// The record is copied before saving, so it can be compared with what a reopened session rebuilds
// from the file.
TEST_F(EditorSessionTest, LoadEditVerifySaveRoundTrip) {
    verify();
    const PuzzleRecord first = session.record();
    ASSERT_TRUE(session.save("class_7").ok());

    // Another editor later: it opens on the default puzzle, changes it, then loads the file.
    session.close();
    session.open();
    (void)session.grid_changed("xyz");
    // The unsaved "xyz" has to give way to the file's grid, otherwise the record compared below
    // would differ.
    ASSERT_TRUE(session.load("class_7").ok());
    EXPECT_EQ(session.notice(), (EditorNotice{"Loaded class_7.json.", NoticeTone::kDone}));
    verify();
    EXPECT_EQ(session.record(), first);

    // Edit: one word dropped; verify and save again; the file follows.
    (void)session.list_changed("palm\nsort\nsixty");
    verify();
    ASSERT_TRUE(session.save("class_7").ok());
    PuzzleRecord stored;
    // Dereferencing the contents relies on the asserted save above having written the file.
    ASSERT_TRUE(puzzle_json::from_json(*files.contents(saved("class_7")), stored).ok());
    EXPECT_EQ(stored, session.record());
    EXPECT_EQ(stored.rawList, "PALM\nSORT\nSIXTY");
    EXPECT_GT(stored.difficulty, 0);
}

// The file is put under the resources and nothing under docs, so the load must find it there. Its
// texts come out upper-cased and without the closing newline, just as typed ones do.
TEST_F(EditorSessionTest, AShippedPuzzleLoadsFromTheResources) {
    PuzzleRecord shipped;
    shipped.rawPuzzle = "dog\nabc\n";
    shipped.rawList = "dog";
    files.put(kResources / "puzzles" / "shipped.json", puzzle_json::to_json(shipped));
    ASSERT_TRUE(session.load("shipped").ok());
    EXPECT_EQ(session.grid_text(), "DOG\nABC");
    EXPECT_EQ(session.list_text(), "DOG");
}

// The cases share one session and run in order, so each failure must leave the session fit for the
// next one, with the same two texts.
TEST_F(EditorSessionTest, FailuresLeaveTheTextsAndTheFilesAsTheyWere) {
    const std::string grid = session.grid_text();
    const std::string list = session.list_text();
    verify();
    files.put(saved("broken"), "{\"rawPuzzle\": 3");
    // These three bytes are a marker: two of the steps fail while saving over this file, and it
    // must still read "old" at the end.
    files.put(saved("kept"), "old");

    struct Case {
        std::string what;
        std::function<Status()> step;
        Status::Code code;
        std::string notice;
    };
    // The lambdas capture by reference and run in the loop below, not while the table is built.
    const Case cases[] = {
        {"load of a name with no file", [&] { return session.load("nothing_here"); },
         Status::Code::kNotFound, "No puzzle file nothing_here.json to load."},
        {"load of a file that is no puzzle", [&] { return session.load("broken"); },
         Status::Code::kCorruption, "Could not load broken.json: "},
        {"save with a path separator", [&] { return session.save("../outside"); },
         Status::Code::kInvalidArgument, "A name holds letters"},
        {"save with a backslash", [&] { return session.save("a\\b"); },
         Status::Code::kInvalidArgument, "A name holds letters"},
        {"load with a separator", [&] { return session.load("puzzles/kept"); },
         Status::Code::kInvalidArgument, "A name holds letters"},
        {"save without a name", [&] { return session.save(""); }, Status::Code::kInvalidArgument,
         "Type a name"},
        {"save into a folder that cannot be written",
         [&] {
             // Read-only is lifted again before returning, so that the next case meets its own
             // fault and not this one.
             files.set_read_only(true);
             Status s = session.save("kept");
             files.set_read_only(false);
             return s;
         },
         Status::Code::kIoError, "Could not save kept.json: "},
        {"save whose write fails half-way",
         [&] {
             // The write breaks off after five bytes; the old contents must survive even so.
             files.tear_next_write(5);
             return session.save("kept");
         },
         Status::Code::kIoError, "Could not save kept.json: "},
    };
    for (const Case& c : cases) {
        const Status s = c.step();
        EXPECT_EQ(s.code(), c.code) << c.what;
        EXPECT_EQ(session.notice().tone, NoticeTone::kProblem) << c.what;
        // rfind with position 0 tests for a prefix, so the reason that follows "Could not save
        // kept.json: " may be worded freely.
        EXPECT_EQ(session.notice().text.rfind(c.notice, 0), 0U)
            << c.what << ": " << session.notice().text;
        EXPECT_EQ(session.grid_text(), grid) << c.what;
        EXPECT_EQ(session.list_text(), list) << c.what;
    }
    EXPECT_EQ(files.contents(saved("kept")), "old");
    // From docs/puzzles, "../outside" would land in docs/outside.json, so that place is checked as
    // well as the bare name.
    EXPECT_FALSE(files.exists(kDocs / "outside.json"));
    EXPECT_FALSE(files.exists("outside.json"));
}

// The game is put on the same board behind the session's back. The session must notice that the
// board is no longer its own, or close() would take the running game down.
TEST_F(EditorSessionTest, AGameBoardReplacesTheEditorsAndClosingLeavesItAlone) {
    verify();
    PuzzleRecord game;
    game.rawPuzzle = "abc\n";
    game.rawList = "abc";
    board.createPuzzleViewer(nullptr, 0, 0, game, BoardParams{});
    EXPECT_FALSE(session.is_open());
    session.close();
    EXPECT_TRUE(board.model().gameIsRunning());
    EXPECT_EQ(board.wordsLeft(), 1);
}

TEST_F(EditorSessionTest, PrintWritesThePdfBesideThePuzzleFile) {
    verify();
    const auto render = [](const PuzzleRecord& r) -> std::optional<std::string> {
        return "%PDF " + r.rawList.substr(0, 4);
    };
    // What is printed is the puzzle as drawn, not an edit made since.
    (void)session.list_changed("sort");
    ASSERT_TRUE(session.print("for_class", render).ok());
    EXPECT_EQ(files.contents(kDocs / "puzzles" / "for_class.pdf"), "%PDF PALM");
    EXPECT_EQ(session.notice(), (EditorNotice{"Printed for_class.pdf.", NoticeTone::kDone}));

    files.fail_next_write();
    EXPECT_EQ(session.print("for_class", render).code(), Status::Code::kIoError);
    // The failed write leaves the PDF of the earlier print in place.
    EXPECT_EQ(files.contents(kDocs / "puzzles" / "for_class.pdf"), "%PDF PALM");
    // An empty optional is how a renderer reports that it made no pages.
    const auto fails = [](const PuzzleRecord&) -> std::optional<std::string> { return {}; };
    EXPECT_FALSE(session.print("for_class", fails).ok());
    EXPECT_EQ(session.notice().tone, NoticeTone::kProblem);
}

// The printed pages themselves: a real PDF, one page a puzzle and one a key, any letters.
int page_count(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        // "/Type /Page" is also the start of "/Type /Pages", the node that groups the pages, so
        // twelve characters are compared to leave that one out. The count relies on these
        // dictionaries being uncompressed and spelled with one space.
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    }
    return pages;
}

TEST(PuzzlePrint, LaysOutOnePageAPuzzleAndOneAKey) {
    PrintOptions options;
    options.grid_font = std::filesystem::path(LUMENTA_RESOURCE_DIR) / "fonts" / "board.ttf";
    options.text_font = std::filesystem::path(LUMENTA_RESOURCE_DIR) / "fonts" / "ui-regular.ttf";
    PuzzleRecord accented;
    // Each row has five letters but more bytes than that, so a layout that counted bytes would see
    // uneven rows.
    accented.rawPuzzle = "ÑANDÚ\nÇÀÉÏÕ\nCORAÇ\n";
    // The second entry is not in the grid, so the key page must also cope with a word it cannot
    // mark.
    accented.rawList = "ñandú\nnot here";
    PuzzleRecord plain;
    plain.rawPuzzle = std::string(default10().puzzle);
    plain.rawList = std::string(default10().list);
    const std::vector<PuzzleRecord> both{accented, plain};

    const auto pdf = print_puzzles_pdf(both, options);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0U);
    EXPECT_EQ(page_count(*pdf), 2);
    options.key = true;
    options.page = PageSize::kLetter;
    const auto keyed = print_puzzles_pdf(both, options);
    ASSERT_TRUE(keyed);
    // Two puzzles and a key for each make four pages.
    EXPECT_EQ(page_count(*keyed), 4);
    // US Letter is 8.5 by 11 inches, which at 72 points an inch is 612 by 792.
    EXPECT_NE(keyed->find("612 792"), std::string::npos);

    EXPECT_FALSE(print_puzzles_pdf({}, options));
    PuzzleRecord wide;
    wide.rawPuzzle = std::string(kMaxPrintedSide + 1, 'A');
    wide.rawList = "AA";
    // The first puzzle would fit, but one that is a single letter too wide refuses the whole job.
    EXPECT_FALSE(print_puzzles_pdf(std::vector<PuzzleRecord>{plain, wide}, options));
    options.grid_font = "no/such/font.ttf";
    EXPECT_FALSE(print_puzzles_pdf(both, options));
    EXPECT_EQ(parse_page_size("Letter"), PageSize::kLetter);
    EXPECT_EQ(parse_page_size("A4"), PageSize::kA4);
    EXPECT_FALSE(parse_page_size("a5"));
}

}  // namespace
}  // namespace lumenta
