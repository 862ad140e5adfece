#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace conversion {

// A track's point as its motion needs it.
struct MotionPoint {
    double time = 0;                    // seconds, with their fraction (see UtcSeconds)
    double latitude = 0, longitude = 0; // degrees
    double altitude = 0;                // metres: Alt_MSL where the log has it, else the track's
};

// A point's vertical speed in m/s and ground speed in km/h.
struct Motion {
    double climb = 0;
    double speed = 0;
};

// Climb and speed over ±2 s, point by point as a pass reads them. For a point
// at time t, they are taken between the last point at or before t − 2 s and
// the first at or after t + 2 s in its flight, else the flight's first or last
// point: the altitude difference, and the track's length between the two (great
// circles), over the time between them. Where that time is not above 0, the
// point takes its predecessor's values, the flight's first 0.
//
// The search goes at most 4,096 points either way, taking the farthest it
// looked at where it finds none, so that the window holds at most 8,193 points
// however dense the log (a ring of 16,384, 384 KB). A point's values come out
// once the point that ends its span is pushed, or 4,096 more are, or its flight
// ends. While times rise, each search goes on from the last point's; where they
// go back (a short flight joined to the one before) it starts afresh, passing
// over blocks of 64 points whose times are all out of reach.
class MotionWindow {
public:
    static constexpr std::int64_t kMostPointsAway = 4096;
    static constexpr double kHalfSpan = 2; // seconds

    MotionWindow();

    // Takes the next point of the flight under way, or starts one after
    // EndFlight; `take(const Motion&)` is called for every point whose values
    // are known now, in the order they were pushed.
    template <class Take>
    void Push(const MotionPoint& point, Take&& take) {
        Append(point);
        TakeKnown(take);
    }
    // Ends the flight under way: its last points' values are given to `take`.
    template <class Take>
    void EndFlight(Take&& take) {
        flightOpen_ = false;
        TakeKnown(take);
    }

private:
    struct Entry {
        double time, altitude;
        double distance; // the track's metres from its flight's first point
    };
    static constexpr std::int64_t kCapacity = 16384; // a power of two above 2 × 4,096 + 2
    static constexpr std::int64_t kBlock = 64;       // points summed up by their least and greatest time

    template <class Take>
    void TakeKnown(Take& take) {
        Motion motion;
        while (Resolve(motion)) take(motion);
    }
    void Append(const MotionPoint& point);
    // The next point's values, where they can be known yet.
    bool Resolve(Motion& motion);
    std::int64_t FindAhead(std::int64_t point, std::int64_t limit);
    std::int64_t FindBehind(std::int64_t point, std::int64_t lower, bool& found);

    Entry& At(std::int64_t index) { return ring_[static_cast<std::size_t>(index & (kCapacity - 1))]; }
    std::size_t BlockOf(std::int64_t index) const {
        return static_cast<std::size_t>((index & (kCapacity - 1)) / kBlock);
    }

    std::vector<Entry> ring_;
    std::vector<double> blockLeast_, blockGreatest_;
    std::int64_t pushed_ = 0;      // points pushed: the next one's index
    std::int64_t next_ = 0;        // the first point whose values are not known yet
    std::int64_t flightFirst_ = 0; // the index of the flight's first point
    bool flightOpen_ = false;
    double lastLatitude_ = 0, lastLongitude_ = 0;
    std::int64_t lastDrop_ = -1; // the last point whose time is below its predecessor's

    // Where the search for the next point's span stands, and the last point's span.
    std::int64_t scan_ = 0;
    bool scanning_ = false;
    std::int64_t ahead_ = 0, behind_ = 0;
    bool behindFound_ = false;
    Motion previous_;
};

} // namespace conversion
