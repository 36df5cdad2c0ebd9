/*
 * Lays puzzles out as a PDF in memory, one page each, with an optional second run of answer pages.
 * print_puzzles_pdf loads the two fonts, has lay() turn each record into cells, words and a
 * verification, and refuses oversized puzzles before cairo is started. PageWriter then draws the
 * pages on one cairo context, sizing the grid to what the heading and word list leave over. That
 * context's font, colour and line settings carry over from one step to the next, so each step sets
 * what it depends on. Cairo streams the bytes into a string, which is complete only once the
 * surface is finished.
 */
#include "editor/puzzle_print.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/utf8.h"
#include "puzzle/board_palette.h"
#include "puzzle/puzzle_text.h"
#include "puzzle/verification.h"

namespace lumenta {
namespace {

// Sizes in points (1/72 inch).
constexpr double kMargin = 50;
constexpr double kTitleSize = 24;
constexpr double kNoteSize = 11;
constexpr double kWordSize = 14;
constexpr double kWordRow = 24;
// Upper limit on a grid cell, so that a small grid is not blown up to fill the page.
constexpr double kMaxCell = 44;
constexpr double kTickBox = 9;

struct Page {
    double width;
    double height;
};

// Letter is 8.5 by 11 inches, so 8.5 * 72 = 612 and 11 * 72 = 792. A4 is 210 by 297 mm, so 210 /
// 25.4 * 72 = 595.276.
Page page_of(PageSize size) {
    return size == PageSize::kLetter ? Page{612, 792} : Page{595.276, 841.89};
}

// The FreeType library, freed with FT_Done_FreeType by whichever of its users goes last.
using FtLibrary = std::shared_ptr<FT_LibraryRec_>;

// Null when FreeType cannot start. The custom deleter matters because the library must be closed
// by FT_Done_FreeType, not by delete.
FtLibrary new_library() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return FtLibrary(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

// A FreeType face that cairo may keep after the printer is done with it: the face goes when
// cairo lets the font go, and the library with the last face.
struct FaceHolder {
    FtLibrary library;
    FT_Face face = nullptr;
};

// The face goes before the holder: deleting the holder may drop the last reference to the library,
// and a face must not be released after its library.
void free_face(void* data) {
    auto* holder = static_cast<FaceHolder*>(data);
    FT_Done_Face(holder->face);
    delete holder;
}

// Only the address of this key counts; cairo uses it to tell this user data from others.
const cairo_user_data_key_t kFaceKey{};

struct FontFaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;

// Opens the first face in the file and ties its lifetime to the cairo font. Cairo does not take
// ownership of an FT_Face by itself, so the holder is attached as user data and free_face runs
// when cairo destroys the font. Null when the file cannot be opened as a font.
FontFace load_face(const FtLibrary& library, const std::filesystem::path& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(library.get(), file.string().c_str(), 0, &face) != 0) return nullptr;
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    auto* holder = new FaceHolder{library, face};
    if (cairo_font_face_set_user_data(cf, &kFaceKey, holder, free_face) != CAIRO_STATUS_SUCCESS) {
        // Cairo did not take the holder, so its destroy callback will not run and the face must be
        // freed here.
        free_face(holder);
        cairo_font_face_destroy(cf);
        return nullptr;
    }
    return FontFace(cf);
}

// Cairo calls this repeatedly with successive pieces of the file; `closure` is the string that
// collects them.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One puzzle as the page shows it.
struct Laid {
    // Rows may differ in length; `cols` is the longest. Rows "ABC" and "AB" give cols 3, and the
    // second row leaves its last cell blank.
    std::vector<std::vector<std::string>> cells;  // rows of characters
    int rows = 0;
    int cols = 0;
    std::vector<std::string> words;  // as listed, spaces kept
    Verification verification;
};

Laid lay(const PuzzleRecord& record) {
    Laid laid;
    const std::string grid =
        puzzle_text::cleanData(record.rawPuzzle, puzzle_text::Spaces::kRemove).value_or("");
    for (const std::string_view line : puzzle_text::split_lines(grid)) {
        std::vector<std::string> row;
        // Splits by UTF-8 character, not by byte, so an accented letter takes one cell.
        for (const std::string_view ch : utf8::chars(line)) row.emplace_back(ch);
        laid.cols = std::max(laid.cols, static_cast<int>(row.size()));
        laid.cells.push_back(std::move(row));
    }
    laid.rows = static_cast<int>(laid.cells.size());
    const std::string list =
        puzzle_text::cleanData(record.rawList, puzzle_text::Spaces::kAllow).value_or("");
    for (const std::string_view line : puzzle_text::split_lines(list)) {
        laid.words.emplace_back(line);
    }
    // Too large to print: refused by the caller, so not worth searching.
    if (laid.rows > kMaxPrintedSide || laid.cols > kMaxPrintedSide ||
        laid.words.size() > kMaxPrintedWords) {
        return laid;
    }
    laid.verification = solvePuzzle(grid, record.rawList);
    return laid;
}

class PageWriter final {
  public:
    PageWriter(cairo_t* cr, const Page& page, cairo_font_face_t* grid_font,
               cairo_font_face_t* text_font)
        : cr_(cr), page_(page), grid_font_(grid_font), text_font_(text_font) {}

    // Draws one whole page and ends it. The order is the painting order, since later strokes cover
    // earlier ones. `number` and `pages` serve only the footer.
    void draw(const Laid& laid, const std::string& title, bool key, int number, int pages) {
        const double right = page_.width - kMargin;
        // Heading.
        cairo_set_source_rgb(cr_, 0.1, 0.1, 0.12);
        text(text_font_, kTitleSize, kMargin, kMargin + kTitleSize,
             key ? title + " — answer key" : title);
        cairo_set_source_rgb(cr_, 0.35, 0.35, 0.38);
        const std::string note = key ? key_note(laid) : find_note(laid);
        text(text_font_, kNoteSize, kMargin, kMargin + kTitleSize + 20, note);
        if (!key) {
            const std::string name = "Name";
            const double w = 150;
            // The writing line is 150 points long and ends at the right margin; the label is
            // measured so that it stops 6 points before the line.
            text(text_font_, kNoteSize, right - w - width(text_font_, kNoteSize, name) - 6,
                 kMargin + kTitleSize, name);
            cairo_set_line_width(cr_, 0.6);
            cairo_move_to(cr_, right - w, kMargin + kTitleSize + 2);
            cairo_line_to(cr_, right, kMargin + kTitleSize + 2);
            cairo_stroke(cr_);
        }
        cairo_set_source_rgb(cr_, 0.8, 0.8, 0.82);
        cairo_set_line_width(cr_, 0.8);
        cairo_move_to(cr_, kMargin, kMargin + kTitleSize + 32);
        cairo_line_to(cr_, right, kMargin + kTitleSize + 32);
        cairo_stroke(cr_);

        // The word list's columns decide how much height the grid may take.
        const double content_width = page_.width - 2 * kMargin;
        double widest = 0;
        for (const std::string& w : laid.words)
            widest = std::max(widest, width(text_font_, kWordSize, w));
        // The box takes 9 points and the gap before the word 8, which leaves 18 points between the
        // widest word and the next column.
        const double column_width = widest + kTickBox + 26;
        // Between one and four columns, even when a single word is wider than the page. On A4 the
        // content is 495.276 wide: a widest word of 130 gives columns of 165 and so three of them.
        const int columns =
            std::clamp(static_cast<int>(content_width / std::max(1.0, column_width)), 1, 4);
        // Rounds up: 10 words in 4 columns give (10 + 3) / 4 = 3 rows. No words give 0 rows and no
        // list height.
        const int word_rows = (static_cast<int>(laid.words.size()) + columns - 1) / columns;
        const double list_height = word_rows * kWordRow;

        const double grid_top = kMargin + kTitleSize + 56;
        const double footer = 30;
        const double room_h = page_.height - kMargin - footer - grid_top - list_height - 36;
        // The tightest of the cap, the width and the height decides. For 15 by 15 letters on A4
        // with 3 word rows, room_h is 523.89, so the height allows 34.9 and the width 33.0, and
        // the cell is 33.0. The floor of 8 keeps the size positive even when a long list leaves no
        // room, and the inner max calls avoid dividing by zero for an empty grid.
        const double cell =
            std::max(8.0, std::min({kMaxCell, content_width / std::max(1, laid.cols),
                                    room_h / std::max(1, laid.rows)}));
        const double grid_w = cell * laid.cols;
        const double grid_h = cell * laid.rows;
        const double left = (page_.width - grid_w) / 2;

        // Frame.
        const double pad = cell * 0.35;
        rounded_rect(left - pad, grid_top - pad, grid_w + 2 * pad, grid_h + 2 * pad, cell * 0.3);
        cairo_set_source_rgb(cr_, 0.98, 0.98, 0.98);
        // Keeps the path, so that the stroke below outlines the same shape.
        cairo_fill_preserve(cr_);
        cairo_set_source_rgb(cr_, 0.25, 0.25, 0.28);
        cairo_set_line_width(cr_, 1.2);
        cairo_stroke(cr_);

        // Drawn over the frame's fill but under the letters, which must stay readable on top of
        // the coloured lines.
        if (key) answer_lines(laid, left, grid_top, cell);

        // Letters, centred in their cells on one baseline per row.
        cairo_set_font_face(cr_, grid_font_);
        // The loop below calls cairo directly, not through text(), so this font and size must stay
        // in force until the last letter.
        cairo_set_font_size(cr_, cell * 0.6);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        cairo_set_source_rgb(cr_, 0.08, 0.08, 0.1);
        for (int r = 0; r < laid.rows; ++r) {
            const auto& row = laid.cells[static_cast<std::size_t>(r)];
            const double cy = grid_top + (r + 0.5) * cell;
            for (int c = 0; c < static_cast<int>(row.size()); ++c) {
                const std::string& ch = row[static_cast<std::size_t>(c)];
                cairo_text_extents_t te;
                cairo_text_extents(cr_, ch.c_str(), &te);
                const double cx = left + (c + 0.5) * cell;
                // Centres by advance width and by the font's own height, not by each letter's
                // shape, which keeps a row on one baseline. With ascent 16 and descent 4 the
                // baseline lies 6 below the middle, and the line spans 10 points either way.
                cairo_move_to(cr_, cx - te.x_advance / 2, cy + (fe.ascent - fe.descent) / 2);
                cairo_show_text(cr_, ch.c_str());
            }
        }

        // Words, column by column.
        const double list_top = grid_top + grid_h + pad + 34;
        // Centres the block of columns. When it is wider than the content area, the min starts it
        // at the left margin instead of off the page.
        const double list_left =
            (page_.width - std::min(content_width, columns * column_width)) / 2 + 6;
        for (std::size_t i = 0; i < laid.words.size(); ++i) {
            // Fills downwards first: with 3 word rows, word 4 (counting from 0) lands in column 1,
            // row 1.
            const int col = static_cast<int>(i) / std::max(1, word_rows);
            const int row = static_cast<int>(i) % std::max(1, word_rows);
            const double x = list_left + col * column_width;
            const double y = list_top + row * kWordRow;
            // Records are matched to words by position, and the size check keeps the index within
            // the records.
            const bool missing =
                key && i < laid.verification.records.size() && !laid.verification.records[i].found;
            cairo_set_source_rgb(cr_, 0.3, 0.3, 0.33);
            cairo_set_line_width(cr_, 0.8);
            cairo_rectangle(cr_, x, y - kTickBox, kTickBox, kTickBox);
            cairo_stroke(cr_);
            if (key && !missing) tick(x, y);
            cairo_set_source_rgb(cr_, 0.1, 0.1, 0.12);
            const double tx = x + kTickBox + 8;
            text(text_font_, kWordSize, tx, y, laid.words[i]);
            if (missing) {
                cairo_set_source_rgb(cr_, 0.8, 0.1, 0.1);
                cairo_set_line_width(cr_, 1.2);
                // Strikes the word out about 4.5 points above its baseline, with 2 points of
                // overhang at each end.
                cairo_move_to(cr_, tx - 2, y - kWordSize * 0.32);
                cairo_line_to(cr_, tx + width(text_font_, kWordSize, laid.words[i]) + 2,
                              y - kWordSize * 0.32);
                cairo_stroke(cr_);
            }
        }

        // Footer.
        if (pages > 1) {
            // Room enough: two ints of at most 11 characters, the separator and the terminator
            // need 26 bytes.
            char footer_text[32];
            std::snprintf(footer_text, sizeof footer_text, "%d / %d", number, pages);
            cairo_set_source_rgb(cr_, 0.5, 0.5, 0.52);
            const double w = width(text_font_, 9, footer_text);
            text(text_font_, 9, (page_.width - w) / 2, page_.height - kMargin + 10, footer_text);
        }
        // Emits the page and leaves the context ready for the next draw() call.
        cairo_show_page(cr_);
    }

  private:
    static std::string find_note(const Laid& laid) {
        const std::size_t n = laid.words.size();
        return "Find the " + std::to_string(n) + (n == 1 ? " word" : " words") +
               " hidden across, down and diagonally, forwards or backwards.";
    }

    // Counts the verification's records, not the listed words, so both numbers in the note come
    // from the same search.
    static std::string key_note(const Laid& laid) {
        std::size_t found = 0;
        for (const WordRecord& r : laid.verification.records) found += r.found ? 1 : 0;
        const std::size_t n = laid.verification.records.size();
        if (found == n) return "Every word is marked.";
        return std::to_string(found) + " of " + std::to_string(n) +
               " words are in the grid; the struck-out words are not.";
    }

    // Marks count rows and columns from 1, so subtracting 0.5 gives a cell's centre: column 1 lies
    // half a cell from `left`. Colours are reused in order once there are more marks than colours.
    void answer_lines(const Laid& laid, double left, double top, double cell) {
        const auto& colors = BoardPalette::default_codes();
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        // The round caps reach 0.37 of a cell past the end letters' centres, so a line covers
        // those letters yet stays inside their cells.
        cairo_set_line_width(cr_, cell * 0.74);
        std::size_t i = 0;
        for (const WordMark& mark : laid.verification.marks) {
            const LineColor c = hexcolor(colors[i++ % colors.size()]);
            // The board's colours are pale; a little darker they still show on paper in grey.
            cairo_set_source_rgba(cr_, static_cast<double>(c.r) * 0.85,
                                  static_cast<double>(c.g) * 0.85, static_cast<double>(c.b) * 0.85,
                                  0.75);
            cairo_move_to(cr_, left + (mark.start.col - 0.5) * cell,
                          top + (mark.start.row - 0.5) * cell);
            cairo_line_to(cr_, left + (mark.end.col - 0.5) * cell,
                          top + (mark.end.row - 0.5) * cell);
            cairo_stroke(cr_);
        }
        // The cap style would otherwise persist in the shared context and round the ends of later
        // strokes, such as the strike-out lines.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    }

    // (x, y) is the bottom left corner of the word's box; the long stroke deliberately runs past
    // the top right corner, to (x + 10, y - 11).
    void tick(double x, double y) {
        cairo_set_source_rgb(cr_, 0.1, 0.5, 0.25);
        cairo_set_line_width(cr_, 1.4);
        cairo_move_to(cr_, x + 1.5, y - kTickBox * 0.5);
        cairo_line_to(cr_, x + kTickBox * 0.42, y - 1.5);
        cairo_line_to(cr_, x + kTickBox + 1, y - kTickBox - 2);
        cairo_stroke(cr_);
    }

    // Goes round from the top right corner; cairo joins each arc to the previous one with a
    // straight side. The new sub-path prevents a stray line from the current point to the first
    // arc.
    void rounded_rect(double x, double y, double w, double h, double r) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr_);
    }

    // Gives the advance, which includes the space around the glyphs, so it suits placing text side
    // by side. It leaves the context set to this font and size.
    double width(cairo_font_face_t* face, double size, const std::string& s) {
        cairo_set_font_face(cr_, face);
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t te;
        cairo_text_extents(cr_, s.c_str(), &te);
        return te.x_advance;
    }

    void text(cairo_font_face_t* face, double size, double x, double baseline,
              const std::string& s) {
        cairo_set_font_face(cr_, face);
        cairo_set_font_size(cr_, size);
        cairo_move_to(cr_, x, baseline);
        cairo_show_text(cr_, s.c_str());
    }

    // The context and both fonts are borrowed from print_puzzles_pdf, which must keep them alive
    // until the last draw() call.
    cairo_t* cr_;
    Page page_;
    cairo_font_face_t* grid_font_;
    cairo_font_face_t* text_font_;
};

}  // namespace

// Gives no PDF for an empty list, a font that does not load, any oversized puzzle or a cairo
// error. One oversized puzzle refuses the whole job, not just its own page.
std::optional<std::string> print_puzzles_pdf(std::span<const PuzzleRecord> puzzles,
                                             const PrintOptions& options) {
    if (puzzles.empty()) return std::nullopt;
    FontFace grid_font;
    FontFace text_font;
    {
        // The faces hold the library from here on; it goes with the last of them.
        const FtLibrary library = new_library();
        if (!library) return std::nullopt;
        grid_font = load_face(library, options.grid_font);
        text_font = load_face(library, options.text_font);
    }
    if (!grid_font || !text_font) return std::nullopt;

    std::vector<Laid> laid;
    laid.reserve(puzzles.size());
    for (const PuzzleRecord& p : puzzles) {
        laid.push_back(lay(p));
        const Laid& l = laid.back();
        // A page cannot hold more; a file that asks for it is refused before any drawing.
        if (l.rows > kMaxPrintedSide || l.cols > kMaxPrintedSide ||
            l.words.size() > kMaxPrintedWords) {
            return std::nullopt;
        }
    }

    const Page page = page_of(options.page);
    std::string pdf;
    // Cairo keeps the address of `pdf` and may write to it until the surface is finished, so the
    // string must not move or go away before then.
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_bytes, &pdf, page.width, page.height);
    cairo_t* cr = cairo_create(surface);
    const std::string title = options.title.empty() ? "Word Search" : options.title;
    // Answer pages continue the numbering: three puzzles with a key make 6 pages, the puzzles 1 to
    // 3 and their answers 4 to 6.
    const int pages = static_cast<int>(laid.size()) * (options.key ? 2 : 1);
    PageWriter writer(cr, page, grid_font.get(), text_font.get());
    int number = 0;
    for (const Laid& l : laid) writer.draw(l, title, false, ++number, pages);
    if (options.key) {
        for (const Laid& l : laid) writer.draw(l, title, true, ++number, pages);
    }
    // A cairo context keeps its first error and ignores later drawing, so one check covers all
    // pages. It must be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Writes out what is still pending, including the end of the file; the surface's status is
    // read afterwards so that an error in this last step also counts.
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return pdf;
}

}  // namespace lumenta
