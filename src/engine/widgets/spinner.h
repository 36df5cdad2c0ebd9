#pragma once

#include "engine/display/group.h"
#include "engine/time/scheduler.h"

namespace lumenta {

// A busy indicator: a ring of dots of which one is bright and the ones behind it fade, the
// bright one moving on round the ring while it spins. Its origin (x, y) is its centre; `size`
// is its width and height. It takes no touches. The scheduler must outlive it.
class Spinner final : public Group {
  public:
    static constexpr int kDots = 12;
    static constexpr double kStepMs = 1000.0 / kDots;

    Spinner(Scheduler& scheduler, float size, Color color = Color::grey(0.5F));
    ~Spinner() override;

    void start();
    void stop();
    bool spinning() const { return spinning_; }
    // Which dot is the bright one (0 at the top, counting clockwise).
    int head() const { return head_; }

  private:
    void paint();
    void schedule();

    Scheduler* scheduler_;
    Color color_;
    std::vector<Node*> dots_;
    int head_ = 0;
    bool spinning_ = false;
    TimerId timer_{};
};

}  // namespace lumenta
