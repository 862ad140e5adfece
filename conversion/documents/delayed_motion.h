#pragma once

#include "conversion/flight/motion_window.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace conversion {

// Climb and speed point by point (see MotionWindow), each handed back with
// what the caller kept of its point: a point's values are known only once the
// points after it that end its span are pushed, so what it needs till then
// waits here, at most MotionWindow::kMostPointsAway + 1 points.
template <class Kept>
class DelayedMotion {
public:
    DelayedMotion() : waiting_(kCapacity) {}

    // Where to keep what the next point pushed needs.
    Kept& Next() { return waiting_[(first_ + count_) & (kCapacity - 1)]; }
    // Takes the next point, kept in Next(); `take(Kept&, const Motion&)` is
    // called for every point whose values are known now, in their order.
    template <class Take>
    void Push(const MotionPoint& point, Take&& take) {
        if (count_ == kCapacity) throw std::logic_error("more points wait for their motion than can");
        ++count_;
        window_.Push(point, [&](const Motion& motion) { Hand(motion, take); });
    }
    // Ends the flight under way, handing on its last points.
    template <class Take>
    void EndFlight(Take&& take) {
        window_.EndFlight([&](const Motion& motion) { Hand(motion, take); });
    }

private:
    static constexpr std::size_t kCapacity = 8192; // a power of two above 4,096 + 1

    template <class Take>
    void Hand(const Motion& motion, Take& take) {
        Kept& kept = waiting_[first_];
        first_ = (first_ + 1) & (kCapacity - 1);
        --count_;
        take(kept, motion);
    }

    MotionWindow window_;
    std::vector<Kept> waiting_; // a ring
    std::size_t first_ = 0, count_ = 0;
};

} // namespace conversion
