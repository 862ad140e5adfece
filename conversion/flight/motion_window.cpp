#include "conversion/flight/motion_window.h"

#include "conversion/flight/great_circle.h"

#include <algorithm>

namespace conversion {

MotionWindow::MotionWindow()
    : ring_(kCapacity), blockLeast_(kCapacity / kBlock), blockGreatest_(kCapacity / kBlock) {}

void MotionWindow::Append(const MotionPoint& point) {
    double distance = 0;
    if (!flightOpen_) {
        flightOpen_ = true;
        flightFirst_ = pushed_;
        previous_ = Motion();
    } else {
        const Entry& last = At(pushed_ - 1);
        distance =
            last.distance + GreatCircleMetres(lastLatitude_, lastLongitude_, point.latitude, point.longitude);
        if (point.time < last.time) lastDrop_ = pushed_;
    }
    At(pushed_) = {point.time, point.altitude, distance};
    lastLatitude_ = point.latitude;
    lastLongitude_ = point.longitude;

    const std::size_t block = BlockOf(pushed_);
    if (pushed_ % kBlock == 0) {
        blockLeast_[block] = blockGreatest_[block] = point.time;
    } else {
        blockLeast_[block] = std::min(blockLeast_[block], point.time);
        blockGreatest_[block] = std::max(blockGreatest_[block], point.time);
    }
    ++pushed_;
}

// The first point from scan_ up to `limit` at or after the point's time + 2 s,
// or limit + 1 where there is none. Whole blocks of earlier times are passed over at once.
std::int64_t MotionWindow::FindAhead(std::int64_t point, std::int64_t limit) {
    const double threshold = At(point).time + kHalfSpan;
    while (scan_ <= limit) {
        if (scan_ % kBlock == 0 && scan_ + kBlock - 1 <= limit &&
            blockGreatest_[BlockOf(scan_)] < threshold) {
            scan_ += kBlock;
            continue;
        }
        if (At(scan_).time >= threshold) return scan_;
        ++scan_;
    }
    return scan_;
}

// The last point from `lower` up to the point at or before its time − 2 s, or
// `lower` where there is none.
std::int64_t MotionWindow::FindBehind(std::int64_t point, std::int64_t lower, bool& found) {
    const double threshold = At(point).time - kHalfSpan;
    const bool timesRose = point > flightFirst_ && At(point).time >= At(point - 1).time;
    if (timesRose && behindFound_ && lastDrop_ <= behind_) {
        // times have not gone back since the last point's: its span's start
        // still counts, and the points after it at or before the threshold
        // come next to it
        std::int64_t at = behind_;
        while (at + 1 < point && At(at + 1).time <= threshold) ++at;
        found = at >= lower;
        return std::max(at, lower);
    }
    std::int64_t at = point - 1;
    while (at >= lower) {
        if (at % kBlock == kBlock - 1 && at - kBlock + 1 >= lower && blockLeast_[BlockOf(at)] > threshold) {
            at -= kBlock;
            continue;
        }
        if (At(at).time <= threshold) break;
        --at;
    }
    found = at >= lower;
    return std::max(at, lower);
}

bool MotionWindow::Resolve(Motion& motion) {
    if (next_ == pushed_) return false;
    const std::int64_t point = next_;
    const std::int64_t last = pushed_ - 1;
    if (!scanning_) {
        // where the last point's span ended, times since then have stayed below
        // this point's threshold as long as they have not gone back
        const bool timesRose = point > flightFirst_ && At(point).time >= At(point - 1).time;
        scan_ = timesRose ? std::max(ahead_, point + 1) : point + 1;
        scanning_ = true;
    }
    const std::int64_t limit = std::min(point + kMostPointsAway, last);
    std::int64_t ahead = FindAhead(point, limit);
    if (ahead > limit) {
        if (limit == point + kMostPointsAway) {
            ahead = limit;
        } else if (!flightOpen_) {
            ahead = last;
        } else {
            return false; // the span's end may be yet to come
        }
    }
    bool found = false;
    const std::int64_t behind = FindBehind(point, std::max(flightFirst_, point - kMostPointsAway), found);

    const Entry &from = At(behind), &to = At(ahead);
    const double seconds = to.time - from.time;
    if (seconds > 0) {
        previous_.climb = (to.altitude - from.altitude) / seconds;
        previous_.speed = (to.distance - from.distance) / seconds * 3.6;
    }
    motion = previous_;
    ahead_ = ahead;
    behind_ = behind;
    behindFound_ = found;
    scanning_ = false;
    ++next_;
    return true;
}

} // namespace conversion
