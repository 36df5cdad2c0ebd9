/*
 * Plays script lines as input to the engine. run reads lines and hands each to run_line, which
 * parses it and acts on its kind: taps and drags become touch phases, while the host passes time,
 * takes screenshots and resizes. A line that is refused or cannot be carried out is reported on
 * err_ and the script goes on; a quit, an exit request or an overlong line ends it.
 */
#include "engine/script/script_runner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace lumenta {

void ScriptRunner::send(TouchPhase phase, float x, float y, float x0, float y0) {
    engine_->touch({next_touch_, phase, x, y, x0, y0});
}

void ScriptRunner::tap(float x, float y) {
    send(TouchPhase::kBegan, x, y, x, y);
    send(TouchPhase::kEnded, x, y, x, y);
    // The id moves on only after the end phase, so all phases of one touch share it and the next
    // touch gets a new one.
    ++next_touch_;
    // No time passes, but the host does its loop's work, so the next line meets the outcome of
    // this one.
    host_->advance(0);
}

// At 350 ms this makes 11 moves about 31.8 ms apart; at 0 ms it still makes three, with no time
// between them. The parser's limit of 60000 ms keeps the count near 1800.
void ScriptRunner::drag(float x1, float y1, float x2, float y2, double ms) {
    // One moved phase per frame, at least three, the last one on the end point.
    const int steps = std::max(3, static_cast<int>(std::ceil(ms / (1000.0 / 30.0))));
    send(TouchPhase::kBegan, x1, y1, x1, y1);
    host_->advance(0);
    for (int i = 1; i <= steps; ++i) {
        host_->advance(ms / steps);
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        send(TouchPhase::kMoved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, x1, y1);
    }
    send(TouchPhase::kEnded, x2, y2, x1, y1);
    ++next_touch_;
    host_->advance(0);
}

bool ScriptRunner::run_line(std::string_view line) {
    // Counted before parsing, so blank, comment and refused lines keep the numbers in step with
    // the script.
    ++line_number_;
    std::string error;
    const auto cmd = parse_script_line(line, error);
    if (!cmd) {
        if (!error.empty()) *err_ << "script: line " << line_number_ << ": " << error << '\n';
        return !engine_->exit_requested();
    }
    // The parser has already checked how many numbers each kind carries, so the fixed indexes
    // below are in range; only a drag's fifth is optional.
    const auto& n = cmd->numbers;
    const auto f = [&](std::size_t i) { return static_cast<float>(n[i]); };
    using Kind = ScriptCommand::Kind;
    switch (cmd->kind) {
        case Kind::kWait:
            host_->advance(n[0]);
            break;
        case Kind::kTap:
            tap(f(0), f(1));
            break;
        case Kind::kTapId:
        case Kind::kTapText: {
            const Node* node = cmd->kind == Kind::kTapId ? engine_->find_by_id(cmd->text)
                                                         : engine_->find_by_text(cmd->text);
            if (node == nullptr) {
                *err_ << "script: line " << line_number_ << ": nothing visible with "
                      << (cmd->kind == Kind::kTapId ? "id " : "text ") << cmd->text << '\n';
                break;
            }
            const Rect b = node->content_bounds();
            tap(b.x + b.width / 2, b.y + b.height / 2);
            break;
        }
        case Kind::kDrag:
            drag(f(0), f(1), f(2), f(3), n.size() > 4 ? n[4] : 300.0);
            break;
        case Kind::kType:
            engine_->text_input(cmd->text);
            host_->advance(0);
            break;
        case Kind::kKey:
            engine_->key({cmd->text, KeyEvent::Phase::kDown});
            engine_->key({cmd->text, KeyEvent::Phase::kUp});
            host_->advance(0);
            break;
        case Kind::kShot:
            if (!host_->shot(cmd->text)) {
                *err_ << "script: line " << line_number_ << ": cannot write " << cmd->text << '\n';
            }
            break;
        // Without indentation the dump stays on one line, invalid UTF-8 is replaced instead of
        // throwing, and endl flushes so that a program reading the output gets it at once.
        case Kind::kDump:
            *out_ << engine_->dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                  << std::endl;
            break;
        case Kind::kResize:
            if (!host_->resize(static_cast<int>(n[0]), static_cast<int>(n[1]))) {
                *err_ << "script: line " << line_number_ << ": cannot resize to "
                      << static_cast<int>(n[0]) << "x" << static_cast<int>(n[1]) << '\n';
            }
            break;
        case Kind::kQuit:
            return false;
    }
    return !engine_->exit_requested();
}

bool ScriptRunner::run(std::istream& script) {
    std::string line;
    for (;;) {
        switch (read_script_line(script, line)) {
            case ScriptLineRead::kEnd:
                return true;
            // The overlong line never reached run_line and is not counted yet, hence the 1 added.
            case ScriptLineRead::kTooLong:
                *err_ << "script: line " << line_number_ + 1 << ": longer than "
                      << kMaxScriptLineBytes << " bytes; the script stops here\n";
                return false;
            case ScriptLineRead::kLine:
                if (!run_line(line)) return true;
                break;
        }
    }
}

}  // namespace lumenta
