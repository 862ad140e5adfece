#pragma once

// Decides, call by call, when a long command lets the windows repaint: "due"
// once `interval` has passed since they last did. Reading the clock costs more
// than a log line's work, so the pacer reads it only every so many calls, as
// many as take between a sixteenth and a quarter of the interval, learnt as the
// command goes: a call may stand for a line or for a block of a megabyte.

#include <chrono>

namespace components {

class RepaintPacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    explicit RepaintPacer(Now now = &Clock::now, Clock::duration interval = std::chrono::milliseconds(50))
        : now_(now), interval_(interval) {}

    // A command begins: how long a call takes is learnt afresh.
    void Begin() {
        calls_ = 0;
        stride_ = 1;
        Repainted();
    }
    // The windows have just repainted: the interval starts again.
    void Repainted() { lastRepaint_ = lastLook_ = now_(); }

    // Called once per unit of work; true when the windows should repaint now,
    // after which the caller says Repainted().
    bool Due() {
        if (++calls_ < stride_) return false;
        calls_ = 0;
        const Clock::time_point now = now_();
        const Clock::duration sinceLook = now - lastLook_;
        lastLook_ = now;
        if (sinceLook < interval_ / 16 && stride_ < kMostCallsPerLook) stride_ *= 2;
        else if (sinceLook > interval_ / 4 && stride_ > 1) stride_ /= 2;
        return now - lastRepaint_ >= interval_;
    }

private:
    static constexpr unsigned kMostCallsPerLook = 4096;

    Now now_;
    Clock::duration interval_;
    Clock::time_point lastRepaint_{}, lastLook_{};
    unsigned calls_ = 0;
    unsigned stride_ = 1;
};

} // namespace components
