/*
 * Builds a suffix automaton over all lines in one pass, adding one character at a time, and then
 * answers lookups by following one move per letter from the root, state 0. Positions count through
 * the joined text, separators included, and two side tables turn them back into a line and an
 * offset. Lines must be added in order, because a state keeps the first end position it was given.
 */
#include "puzzle/line_index.h"

namespace lumenta {

LineIndex::LineIndex(const SearchGrid::Lines& lines) {
    std::size_t total = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) total += lines.ids(l).size() + 1;
    // Each character adds one state and at most one clone, beside the root.
    states_.reserve(2 * total + 1);
    line_of_.reserve(total);
    states_.push_back(State{});
    std::int32_t position = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        line_start_.push_back(static_cast<std::size_t>(position));
        for (const SearchGrid::CharId c : lines.ids(l)) {
            line_of_.push_back(l);
            extend(c, position++);
        }
        // The separator ends the line, so that no word runs from one line into the next.
        line_of_.push_back(l);
        extend(SearchGrid::kGap, position++);
    }
}

std::int32_t LineIndex::next(std::int32_t state, SearchGrid::CharId c) const {
    for (const auto& [letter, to] : states_[static_cast<std::size_t>(state)].moves) {
        if (letter == c) return to;
    }
    return -1;
}

void LineIndex::set_move(std::int32_t state, SearchGrid::CharId c, std::int32_t to) {
    auto& moves = states_[static_cast<std::size_t>(state)].moves;
    for (auto& [letter, target] : moves) {
        if (letter == c) {
            target = to;
            return;
        }
    }
    moves.emplace_back(c, to);
}

void LineIndex::extend(SearchGrid::CharId c, std::int32_t position) {
    const auto cur = static_cast<std::int32_t>(states_.size());
    states_.push_back(State{-1, states_[static_cast<std::size_t>(last_)].length + 1, position, {}});
    std::int32_t p = last_;
    // Walks the suffixes of the text so far, longest first, giving each one that lacks a move on c
    // a move to the new state.
    while (p != -1 && next(p, c) == -1) {
        set_move(p, c, cur);
        p = states_[static_cast<std::size_t>(p)].link;
    }
    if (p == -1) {
        states_[static_cast<std::size_t>(cur)].link = 0;
    } else {
        const std::int32_t q = next(p, c);
        // When q's longest string is just one letter longer than p's, all of q's strings end here
        // too and q can serve as the link. Otherwise q also holds longer strings that do not end
        // here, and the shorter ones must be split off.
        if (states_[static_cast<std::size_t>(p)].length + 1 ==
            states_[static_cast<std::size_t>(q)].length) {
            states_[static_cast<std::size_t>(cur)].link = q;
        } else {
            // A clone keeps the first occurrence and the moves of the state it splits.
            const auto clone = static_cast<std::int32_t>(states_.size());
            State copy = states_[static_cast<std::size_t>(q)];
            copy.length = states_[static_cast<std::size_t>(p)].length + 1;
            states_.push_back(std::move(copy));
            // Only the shorter suffixes are redirected to the clone; longer strings still lead to
            // q.
            while (p != -1 && next(p, c) == q) {
                set_move(p, c, clone);
                p = states_[static_cast<std::size_t>(p)].link;
            }
            states_[static_cast<std::size_t>(q)].link = clone;
            states_[static_cast<std::size_t>(cur)].link = clone;
        }
    }
    last_ = cur;
}

std::optional<LineIndex::Hit> LineIndex::find(std::span<const SearchGrid::CharId> word) const {
    if (word.empty()) return std::nullopt;
    std::int32_t state = 0;
    for (const SearchGrid::CharId c : word) {
        if (c == SearchGrid::kGap) return std::nullopt;
        state = next(state, c);
        if (state == -1) return std::nullopt;
    }
    const auto end = static_cast<std::size_t>(states_[static_cast<std::size_t>(state)].first_end);
    const std::size_t start = end + 1 - word.size();
    const std::size_t line = line_of_[start];
    return Hit{line, start - line_start_[line]};
}

}  // namespace lumenta
