/*
 * Turns a style and a string into placed lines, and keeps the results. `layout` picks the font and
 * pixel size, cleans the text, has it broken if needed and stacks the lines by the font's metrics;
 * `measure` is the same layout divided by the scale. Widths come from the page and are cached
 * apart from the layouts, since line breaking asks for the same pieces again and again. A
 * reference from `layout` holds until the scale changes or a full cache is emptied.
 */
#include "engine/web/canvas_text_engine.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "engine/web/web_js.h"

namespace lumenta {
namespace {

// Bytes that are not valid UTF-8 become "?", so that a bad name from outside reaches the
// browser as text it can show.
std::string clean_utf8(const std::string& s) {
    // A zero byte is valid UTF-8 but would end the text early, as strings go to the page as C
    // strings.
    if (utf8::is_valid(s) && s.find('\0') == std::string::npos) return s;
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8::char_size(s, i);
        const std::string_view c = std::string_view(s).substr(i, std::max<std::size_t>(n, 1));
        // A bad byte costs one "?" and one step, so reading picks up again at the next byte: `a`,
        // 0xFF, `b` becomes "a?b".
        if (n == 0 || !utf8::is_valid(c) || c[0] == '\0') {
            out.push_back('?');
            ++i;
        } else {
            out.append(c);
            i += n;
        }
    }
    return out;
}

}  // namespace

CanvasTextEngine::CanvasTextEngine(FileSystem& files, std::filesystem::path resources,
                                   std::string regular_font, std::string bold_font,
                                   std::ostream& log)
    : files_(&files),
      resources_(std::move(resources)),
      regular_(std::move(regular_font)),
      bold_(std::move(bold_font)),
      log_(&log) {}

void CanvasTextEngine::set_scale(float scale) {
    if (scale > 0 && scale != scale_) {
        scale_ = scale;
        // Layouts hold pixels of the old scale. The widths can stay, as their key includes the
        // pixel size.
        layouts_.clear();
    }
}

const FontDesignMetrics* CanvasTextEngine::metrics(const std::string& font) {
    auto it = metrics_.find(font);
    if (it == metrics_.end()) {
        std::string bytes;
        std::optional<FontDesignMetrics> m;
        if (files_->read(resources_ / font, bytes).ok()) m = FontDesignMetrics::parse(bytes);
        // The failure is stored as an empty entry, so a missing font is read and logged once, and
        // later calls get null.
        if (!m) *log_ << "lumenta: cannot open font " << font << '\n';
        it = metrics_.emplace(font, m).first;
    }
    return it->second ? &*it->second : nullptr;
}

float CanvasTextEngine::line_width(const Layout& layout, const std::string& line) {
    if (line.empty()) return 0;
    const auto key = std::make_tuple(layout.font, layout.pixel_size, layout.synthetic_bold, line);
    if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
    const double w = lumenta_web_measure(layout.font.c_str(), layout.pixel_size,
                                         layout.synthetic_bold ? 1 : 0, line.c_str());
    // The desktop library's widths are whole pixels, its pen's advance cut down to the pixel
    // (a hair of slack keeps a width of 12.9999 at 13).
    const auto width = static_cast<float>(std::floor(w + 0.01));
    // Emptying the whole cache bounds its memory; callers get the width by value, so nothing they
    // hold is lost.
    if (widths_.size() > 20000) widths_.clear();
    widths_.emplace(key, width);
    return width;
}

std::vector<std::string> CanvasTextEngine::break_lines(const Layout& layout,
                                                       const std::string& text, float wrap_px) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The test is `<=` so that a text ending in a line break yields a last empty line, and an
    // empty text yields one empty line.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrap_px <= 0 || line_width(layout, para) <= wrap_px) {
            out.push_back(para);
        } else {
            // Greedy by words; a word wider than the line is cut between characters.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t end = para.find(' ', i);
                if (end == std::string::npos) end = para.size();
                const std::string word = para.substr(i, end - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // With characters 10 wide and a wrap of 50, "aaa bbb ccccccc" gives "aaa" (with
                // "bbb" it would be 70), then "bbb", then the long word cut into "ccccc" and "cc".
                if (!line.empty() && line_width(layout, candidate) > wrap_px) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                // A single character wider than the wrap is left whole, or this loop could not
                // end.
                while (line_width(layout, line) > wrap_px && utf8::length(line) > 1) {
                    // Cut the longest head that fits.
                    std::string head;
                    std::size_t pos = 0;
                    while (pos < line.size()) {
                        const std::size_t n = std::max<std::size_t>(1, utf8::char_size(line, pos));
                        // The first character is taken without measuring, so each cut shortens the
                        // line even when nothing fits.
                        if (!head.empty() &&
                            line_width(layout, head + line.substr(pos, n)) > wrap_px) {
                            break;
                        }
                        head += line.substr(pos, n);
                        pos += n;
                    }
                    out.push_back(head);
                    // The rest stays open, and the next word may still join it.
                    line = line.substr(pos);
                }
                i = end + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

const CanvasTextEngine::Layout& CanvasTextEngine::layout(const TextStyle& style,
                                                         const std::string& utf8) {
    // At least one pixel, however small the scale. The wrap width below gets the same floor
    // because 0 there means no wrapping.
    const int px = std::max(1, static_cast<int>(std::lround(style.size * scale_)));
    const int wrap = style.wrap_width > 0
                         ? std::max(1, static_cast<int>(std::lround(style.wrap_width * scale_)))
                         : 0;
    const std::string& font = style.font.empty() ? (style.bold ? bold_ : regular_) : style.font;
    // A font named by the style has no bold file to go with it here, so its boldness is left to
    // the canvas; the default font switches to its bold file instead.
    const bool synthetic_bold = style.bold && !style.font.empty();
    // Bold takes the lowest bit and the alignment the ones above, so the two cannot collide:
    // alignment value 2 with bold gives 5.
    Key key{font, px, (synthetic_bold ? 1 : 0) + 2 * static_cast<int>(style.align), wrap, utf8};
    if (const auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    if (layouts_.size() > 4000) layouts_.clear();

    Layout l;
    // Font, size and boldness must be set before the first width is asked for, because
    // `line_width` reads them from the layout.
    l.font = font;
    l.pixel_size = px;
    l.synthetic_bold = synthetic_bold;
    FontPixelMetrics pm;
    if (const FontDesignMetrics* m = metrics(font)) pm = m->at(px);
    l.ascent = pm.ascent;
    const std::string text = clean_utf8(utf8);
    const bool multi = wrap > 0 || text.find('\n') != std::string::npos;
    if (!multi) {
        l.width = line_width(l, text);
        l.height = static_cast<float>(pm.height);
        // An empty text has no lines but keeps the font's height, so its box does not collapse.
        if (!text.empty()) l.lines.push_back({text, 0, 0});
    } else {
        const std::vector<std::string> lines = break_lines(l, text, static_cast<float>(wrap));
        std::vector<float> widths;
        float widest = 0;
        for (const std::string& s : lines) {
            widths.push_back(line_width(l, s));
            widest = std::max(widest, widths.back());
        }
        // Wrapped text of several lines takes the full wrap width, and one line just its own: at a
        // wrap of 100, lines of 80 and 60 give 100, a lone 80 gives 80.
        if (wrap > 0)
            widest = lines.size() > 1 ? static_cast<float>(wrap)
                                      : std::min(static_cast<float>(wrap), widest);
        l.width = widest;
        const int row = std::max(pm.height, pm.line_skip);
        // The first row is the taller of height and line skip, and further rows add the skip:
        // height 20, skip 18 and three lines give 20 + 36 = 56.
        l.height = static_cast<float>(row + pm.line_skip * (static_cast<int>(lines.size()) - 1));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float x = 0;
            // Rounded down to a whole pixel: a line of 61 in 100 starts at 19, not 19.5.
            if (style.align == TextAlign::kCenter) x = std::floor((widest - widths[i]) / 2);
            if (style.align == TextAlign::kRight) x = widest - widths[i];
            l.lines.push_back(
                {lines[i], x, static_cast<float>(pm.line_skip) * static_cast<float>(i)});
        }
    }
    return layouts_.emplace(std::move(key), std::move(l)).first->second;
}

TextSize CanvasTextEngine::measure(const TextStyle& style, const std::string& utf8) {
    const Layout& l = layout(style, utf8);
    // Back from pixels to the style's units: 65 pixels at scale 2 are 32.5.
    return {l.width / scale_, l.height / scale_};
}

}  // namespace lumenta
