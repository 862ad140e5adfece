/*
 * Tests a window that turns a flight's points into climb and speed, each value coming out once the
 * points it needs have been pushed. A point at time t is measured over a span from the last point
 * at or before t − 2 s to the first at or after t + 2 s. The search for either end stops 4,096
 * points away, and a span of no time repeats the value before it. Hand-worked logs pin the
 * results, and random logs are checked against Plainly, a direct rescan of the same rule.
 */
#include "conversion/flight/motion_window.h"

#include "conversion/flight/great_circle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using conversion::Motion;
using conversion::MotionPoint;
using conversion::MotionWindow;

constexpr double kStart = 1718447000; // 2024-06-15 10:23:20 UTC
// 0.0001° of latitude: 6371008.8 m × π/180 / 10,000
constexpr double kStepMetres = 11.11950802;
// `steps` such steps over `seconds`, in km/h
constexpr double Kmh(double steps, double seconds) { return steps * kStepMetres / seconds * 3.6; }

struct LogPoint {
    double seconds; // after kStart
    double altitude;
    double steps; // north of 45° N, in 0.0001°
};

// Longitude stays at 7, so the track runs due north or south and each step is kStepMetres of
// distance, whichever way it goes.
MotionPoint At(const LogPoint& p) { return {kStart + p.seconds, 45 + p.steps * 0.0001, 7, p.altitude}; }

// Each flight's points through one window, and the values that come out.
std::vector<Motion> ThroughWindow(const std::vector<std::vector<MotionPoint>>& flights) {
    MotionWindow window;
    std::vector<Motion> values;
    auto take = [&](const Motion& m) { values.push_back(m); };
    for (const auto& flight : flights) {
        // One window serves every flight; EndFlight flushes the values still waiting, so no span
        // reaches into the next flight.
        for (const auto& point : flight) window.Push(point, take);
        window.EndFlight(take);
    }
    return values;
}

std::vector<MotionPoint> Flight(std::initializer_list<LogPoint> points) {
    std::vector<MotionPoint> flight;
    for (const auto& p : points) flight.push_back(At(p));
    return flight;
}

TEST(MotionWindowTest, ClimbAndSpeedOfAShortLogByHand) {
    // For the point at 2.5 s, t − 2 = 0.5 leaves the 0 s point as the back end, and t + 2 = 4.5
    // makes 6 s the front end. Climb is (110 − 100) / 6. Distance is the summed track 1 + 2 + 1 +
    // 2 + 0 = 6 steps, not the net 2.
    const std::vector<std::vector<MotionPoint>> flights = {
        // the span of t: the last point at or before t − 2 s, the first at or after t + 2 s
        Flight({{0, 100, 0}, {1, 102, 1}, {2.5, 105, 3}, {3, 106, 4}, {4, 110, 2}, {6, 110, 2}}),
        Flight({{100, 500, 0}, {100, 500, 0}, {101, 504, 1}}),
        // times going back, as where a short flight joined the one before
        Flight({{200, 0, 0}, {204, 8, 2}, {200, 0, 0}}),
        Flight({{300, 50, 0}}),
    };
    const struct {
        const char* span;
        double climb, speed;
    } expected[] = {
        {"0 s: 0 to 2.5 s", 5 / 2.5, Kmh(3, 2.5)},
        {"1 s: 0 to 3 s", 6 / 3.0, Kmh(4, 3)},
        {"2.5 s: 0 to 6 s, the track back and forth", 10 / 6.0, Kmh(6, 6)},
        {"3 s: 1 to 6 s", 8 / 5.0, Kmh(5, 5)},
        {"4 s: 1 to 6 s, both at their bounds", 8 / 5.0, Kmh(5, 5)},
        {"6 s: 4 s to the flight's last", 0, 0},
        {"100 s: the flight's first to its last", 4, Kmh(1, 1)},
        {"100 s again", 4, Kmh(1, 1)},
        {"101 s", 4, Kmh(1, 1)},
        {"200 s: 200 to 204 s", 2, Kmh(2, 4)},
        {"204 s: 200 s to the last, at 200 s: no time, the predecessor's", 2, Kmh(2, 4)},
        {"200 s: first to last, no time", 2, Kmh(2, 4)},
        {"300 s: a flight of one point", 0, 0},
    };
    const std::vector<Motion> values = ThroughWindow(flights);
    // Exactly one value per point pushed, in push order across all flights.
    ASSERT_EQ(values.size(), std::size(expected));
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i].climb, expected[i].climb, 1e-9) << expected[i].span;
        EXPECT_NEAR(values[i].speed, expected[i].speed, 1e-6) << expected[i].span;
    }
}

TEST(MotionWindowTest, ValuesComeOutOnceTheirSpanEnds) {
    MotionWindow window;
    std::size_t taken = 0;
    auto take = [&](const Motion&) { ++taken; };
    const LogPoint points[] = {{0, 100, 0}, {1, 102, 1}, {2.5, 105, 3},
                               {3, 106, 4}, {4, 110, 2}, {6, 110, 2}};
    // The 0 s value waits for a point at 2 s or later, so it comes out with the 2.5 s point, and
    // the 1 s value with 3 s. After 6 s, the values for 2.5, 3 and 4 s come out together. The 6 s
    // value has no later point, so only EndFlight releases it.
    const std::size_t takenAfter[] = {0, 0, 1, 2, 2, 5};
    for (std::size_t i = 0; i < std::size(points); ++i) {
        window.Push(At(points[i]), take);
        EXPECT_EQ(taken, takenAfter[i]) << "after point " << i;
    }
    window.EndFlight(take);
    EXPECT_EQ(taken, 6u);
}

TEST(MotionWindowTest, AtTenPointsASecondTheSpanIsTwentyEitherWay) {
    // times as a log's decimals give them, 0.1 s apart: thresholds met exactly
    std::vector<MotionPoint> flight;
    // Whole seconds from k / 10 plus a separately computed tenth. Altitude k² / 10 makes climb
    // differ from point to point.
    for (int k = 0; k <= 60; ++k)
        flight.push_back({kStart + k / 10 + (k % 10) / 10.0, 45, 7, static_cast<double>(k * k) / 10});
    const std::vector<Motion> values = ThroughWindow({flight});
    // From k = 20 to 40 both ends, 20 points back and 20 ahead, lie inside the 61 points, so each
    // span is exactly 4 s.
    for (int k = 20; k <= 40; ++k) {
        const double climb = (flight[k + 20].altitude - flight[k - 20].altitude) / 4;
        EXPECT_NEAR(values[k].climb, climb, 1e-6) << k;
    }
}

TEST(MotionWindowTest, TheSearchStopsFourThousandNinetySixPointsAway) {
    struct Probe {
        std::size_t point;
        double climb;
    };
    // ahead: 5,000 points at 0 s and 0 m, then one at 10 s and 100 m
    std::vector<MotionPoint> ahead(5000, At({0, 0, 0}));
    ahead.push_back(At({10, 100, 0}));
    // With 5,000 points at 0 s, point 903 reaches at most index 4,999, where every time is 0 and
    // no value can be formed. Point 904 reaches index 5,000 at 10 s, giving 100 m over 10 s.
    const Probe aheadProbes[] = {
        {0, 0},    // the farthest it looks, 4,096 on, is at 0 s too: no time
        {903, 0},  // 4,999 the farthest
        {904, 10}, // 5,000 in reach
        {5000, 10},
    };
    // behind: one point at 0 s and 0 m, 5,000 at 3 s and 100 m, one at 10 s
    std::vector<MotionPoint> behind = {At({0, 0, 0})};
    behind.insert(behind.end(), 5000, At({3, 100, 0}));
    behind.push_back(At({10, 100, 0}));
    // Point 4,097 can look back only to index 1, which is at 3 s, not at or before 1 s, so the
    // span is 1 to 5,001. That is 100 m to 100 m, a climb of 0.
    const Probe behindProbes[] = {
        {1, 100 / 3.0},              // 0 to 4,097, the farthest ahead
        {904, 100 / 3.0}, {905, 10}, // 0 to 5,001
        {4096, 10},                  // 0 still in reach
        {4097, 0},                   // 1 the farthest behind, at 3 s, to 5,001
        {5001, 0},
    };
    for (const auto& [points, probes] :
         {std::pair{&ahead, std::vector<Probe>(std::begin(aheadProbes), std::end(aheadProbes))},
          std::pair{&behind, std::vector<Probe>(std::begin(behindProbes), std::end(behindProbes))}}) {
        MotionWindow window;
        std::vector<Motion> values;
        std::size_t mostWaiting = 0;
        auto take = [&](const Motion& m) { values.push_back(m); };
        for (std::size_t i = 0; i < points->size(); ++i) {
            window.Push((*points)[i], take);
            // Points pushed but not yet given a value; the bound checks that the window never
            // holds more than the search reach plus the point itself.
            mostWaiting = std::max(mostWaiting, i + 1 - values.size());
        }
        window.EndFlight(take);
        ASSERT_EQ(values.size(), points->size());
        EXPECT_LE(mostWaiting, 4097u);
        for (const auto& probe : probes)
            EXPECT_NEAR(values[probe.point].climb, probe.climb, 1e-9) << probe.point;
    }
}

// The rule the plain way, a flight at a time, to hold the window's shortcuts to.
std::vector<Motion> Plainly(const std::vector<std::vector<MotionPoint>>& flights) {
    std::vector<Motion> values;
    for (const auto& flight : flights) {
        // Cumulative great-circle distance, so the metres between any two points come from one
        // subtraction.
        const auto n = static_cast<std::ptrdiff_t>(flight.size());
        std::vector<double> distance(flight.size(), 0);
        for (std::ptrdiff_t i = 1; i < n; ++i)
            distance[i] = distance[i - 1] +
                          conversion::GreatCircleMetres(flight[i - 1].latitude, flight[i - 1].longitude,
                                                        flight[i].latitude, flight[i].longitude);
        Motion previous;
        for (std::ptrdiff_t j = 0; j < n; ++j) {
            // The search reach in indices, clipped to the flight.
            const std::ptrdiff_t lower = std::max<std::ptrdiff_t>(0, j - 4096);
            const std::ptrdiff_t upper = std::min<std::ptrdiff_t>(n - 1, j + 4096);
            std::ptrdiff_t b = lower, f = upper;
            // If no point meets a threshold, the end falls back to the reach limit, possibly the
            // point itself.
            for (std::ptrdiff_t k = j; k >= lower; --k)
                if (flight[k].time <= flight[j].time - 2) {
                    b = k;
                    break;
                }
            for (std::ptrdiff_t k = j; k <= upper; ++k)
                if (flight[k].time >= flight[j].time + 2) {
                    f = k;
                    break;
                }
            const double seconds = flight[f].time - flight[b].time;
            // With zero or negative seconds, such as where times run back, the previous value is
            // pushed again. It is reset at each flight's start.
            if (seconds > 0)
                previous = {(flight[f].altitude - flight[b].altitude) / seconds,
                            (distance[f] - distance[b]) / seconds * 3.6};
            values.push_back(previous);
        }
    }
    return values;
}

TEST(MotionWindowTest, RandomLogsAsThePlainRuleHasThem) {
    // A fixed seed keeps every run's logs the same, so a failing round and point can be
    // reproduced.
    std::mt19937 random(22);
    for (int round = 0; round < 12; ++round) {
        // dense runs at one time, times going back, gaps, flights of one point
        std::vector<std::vector<MotionPoint>> flights(1 + random() % 4);
        for (auto& flight : flights) {
            double seconds = random() % 1000;
            // A third of the flights have 1–5 points. The rest have 100–6,099, enough to exercise
            // the 4,096-point reach.
            const std::size_t points = random() % 3 == 0 ? 1 + random() % 5 : 100 + random() % 6000;
            const double steps[] = {0, 0.1, 0.25, 1};
            const double step = steps[random() % 4];
            for (std::size_t i = 0; i < points; ++i) {
                // 2 in 100 points step back up to 29 s and 1 in 100 jump ahead up to 59 s. The
                // rest advance by the flight's step, which may be 0.
                const unsigned kind = random() % 100;
                if (kind < 2) {
                    seconds -= random() % 30;
                } else if (kind < 3) {
                    seconds += random() % 60;
                } else {
                    seconds += step;
                }
                flight.push_back(
                    At({seconds, static_cast<double>(random() % 2000), (random() % 200) / 10.0}));
            }
        }
        const std::vector<Motion> values = ThroughWindow(flights), plain = Plainly(flights);
        ASSERT_EQ(values.size(), plain.size()) << round;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Climb must match to within a few units in the last place; speed is allowed 1e-6
            // km/h.
            ASSERT_DOUBLE_EQ(values[i].climb, plain[i].climb) << "round " << round << ", point " << i;
            ASSERT_NEAR(values[i].speed, plain[i].speed, 1e-6) << "round " << round << ", point " << i;
        }
    }
}

} // namespace
