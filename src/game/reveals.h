#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "engine/app/screen_context.h"
#include "game/top_strip.h"
#include "helpers/globals.h"
#include "puzzle/board_view.h"
#include "services/app_events.h"

namespace lumenta {

// The reveal controls of the top strip and the reveal itself: showing where one of the words
// still to find lies, with a grey line that does not count as found.
//
// A reveal is bought with one use of the inventory item "reveal", confirmed by the backend
// ("consumableSink"), or, when the player has none, earned by watching a rewarded video. The
// count shows "x N" on entry and the bare number after the account tells a new stock; whether
// the video icon stands in its place is decided on entry only.
//
// Event thread only. REQUIRES: everything in `Deps` outlives this.
class Reveals final {
  public:
    struct Deps {
        Globals& utils;
        ScreenContext screen;
        BoardView& board;
        TopStrip& strip;
        Random& random;
        // The scene's list of words (the record's, in order); read at each reveal.
        const std::vector<std::string>& wordList;
        // Called after a word was marked (its line is the board's last).
        std::function<void()> on_revealed;
    };

    explicit Reveals(Deps deps);
    Reveals(const Reveals&) = delete;
    Reveals& operator=(const Reveals&) = delete;

    // On every entry of the game scene: the count reads "x " and the stock; the video icon
    // replaces it when a video is ready and the stock is below 1.
    void enter();
    // A finger went down on the reveal controls: without a connection the no-connection box;
    // with a stock, one use is spent (the reveal follows its confirmation); else the video
    // offer when a video is ready, or the box that says there is none.
    void touch();
    // A "util" event: a new stock is shown for "accountDetail" and "consumableSink", and a
    // reveal follows "consumableSink" and the reward of a video.
    void on_util(const AppEvent& event);
    // The action "showRewarded_reveal": a video shown with that tag.
    void showRewarded();
    // Draws entries of the word list, each equally likely, until one is still to find on the
    // board, and marks it with a grey line. False (and nothing drawn) when every word is found.
    bool reveal();

    // The stock as the account tells it now.
    std::int64_t stock() const;

  private:
    Deps deps_;
};

}  // namespace lumenta
