/*
 * Feeds hand-made points, each paired with its motion, through FlightFiguresAccumulator one by
 * one, then checks both the summed figures and the label and value rows that FigureRows renders
 * from them. Sum drives the accumulator and reads Figures once at the end, and Values flattens the
 * rows into "label: value" strings so a whole table compares in one assertion.
 */
#include "conversion/flight/flight_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using conversion::FigureRow;
using conversion::FlightFigures;
using conversion::FlightFiguresAccumulator;
using conversion::FlightPoint;
using conversion::Motion;

constexpr double kTakeOff = 1718447025; // 2024-06-15 10:23:45 UTC
// 0.01° of latitude: 6371008.8 m × π/180 / 100
constexpr double kHundredthMetres = 1111.950802;

// A point and the motion Add takes with it, so a flight reads as one list.
struct Fed {
    FlightPoint point;
    Motion motion;
};

// Points go in list order: the first point fed becomes the take-off and the last the landing.
FlightFigures Sum(const std::vector<Fed>& points) {
    FlightFiguresAccumulator accumulator;
    for (const auto& [point, motion] : points) accumulator.Add(point, motion);
    return accumulator.Figures();
}

std::vector<std::string> Values(const FlightFigures& figures) {
    std::vector<std::string> values;
    for (const FigureRow& row : conversion::FigureRows(figures))
        values.push_back(row.label + ": " + row.value);
    return values;
}

TEST(FlightFiguresTest, AHandMadeFlight) {
    // north 0.05°, 0.06°, 0, south 0.01°: 0.12° in all
    const std::vector<Fed> flight = {
        {{kTakeOff, 45.00, 7, 1000, 1000, 50}, {0.5, 10}},
        {{kTakeOff + 60, 45.05, 7, 1200, 1200, 300}, {3.24, 41.6}},
        {{kTakeOff + 600, 45.11, 7, 1234.4, 1234.4, 1102}, {-2.06, 54.4}},
        {{kTakeOff + 900, 45.11, 7, 1234.4, 1234.4, 900}, {-0.7, 30}},   // as high, later
        {{kTakeOff + 1637.9, 45.10, 7, 3000, std::nullopt, 50}, {0, 0}}, // no Alt_MSL: not in the running
    };
    // Each point is time, latitude, longitude, track altitude, optional Alt_MSL, optional Alt_AGL;
    // the motion is climb in m/s, then speed in km/h.
    const FlightFigures figures = Sum(flight);
    EXPECT_EQ(figures.points, 5u);
    EXPECT_EQ(figures.takeOff.time, kTakeOff);
    EXPECT_EQ(figures.landing.time, kTakeOff + 1637.9);
    EXPECT_EQ(figures.highest.time, kTakeOff + 600);
    // 12 hundredths of a degree, 13343 m, print as "13.3 km"; 1637.9 s prints as 0:27:17, the
    // fraction cut.
    EXPECT_NEAR(figures.metres, 12 * kHundredthMetres, 1e-3);
    EXPECT_EQ(figures.bestClimb, 3.24);
    EXPECT_EQ(figures.worstSink, -2.06);
    EXPECT_EQ(figures.topSpeed, 54.4);
    EXPECT_EQ(Values(figures), (std::vector<std::string>{
                                   "Start: 2024-06-15 10:23:45 UTC",
                                   "Landing: 2024-06-15 10:51:02 UTC",
                                   "Duration: 0:27:17",
                                   "Distance: 13.3 km",
                                   "Highest point: 1234 m MSL, 1102 m AGL",
                                   "Best climb: +3.2 m/s",
                                   "Worst sink: −2.1 m/s",
                                   "Top speed: 54 km/h",
                               }));
}

// Rows come in a fixed order: start, landing, duration, distance, highest, best climb, worst sink,
// top speed, so the indexes below pick them by place.
TEST(FlightFiguresTest, WhatTheLogHasAndEdges) {
    const struct {
        const char* what;
        std::vector<Fed> flight;
        std::string highest, duration, bestClimb, worstSink;
        double highestAt;
    } cases[] = {
        {"no Alt_MSL: the track's altitude, Alt_AGL here",
         {{{kTakeOff, 45, 7, 100, std::nullopt, 100}, {-0.3, 5}},
          {{kTakeOff + 30, 45, 7, 300, std::nullopt, 300}, {-1.26, 5}},
          {{kTakeOff + 90, 45, 7, 300, std::nullopt, 300}, {-0.31, 5}}},
         "300 m AGL",
         "0:01:30",
         "−0.3 m/s",
         "−1.3 m/s",
         kTakeOff + 30}, // the first of equals
        {"neither column: the track's altitude",
         {{{kTakeOff, 45, 7, -12.6, std::nullopt, std::nullopt}, {0.04, 0}},
          {{kTakeOff + 93784, 45, 7, -20, std::nullopt, std::nullopt}, {-0.04, 0}}},
         "−13 m",
         "26:03:04",
         "0.0 m/s",
         "0.0 m/s",
         kTakeOff},
        {"one point",
         {{{kTakeOff + 0.5, 45, 7, 812, 812, std::nullopt}, {0, 0}}},
         "812 m MSL",
         "0:00:00",
         "0.0 m/s",
         "0.0 m/s",
         kTakeOff + 0.5},
    };
    // Hours are not folded into days, so 93784 s is 26:03:04. Climbs of ±0.04 both print as "0.0",
    // with neither sign. When every climb is negative, the best climb is the least negative, −0.3
    // here.
    for (const auto& c : cases) {
        const FlightFigures figures = Sum(c.flight);
        EXPECT_EQ(figures.highest.time, c.highestAt) << c.what;
        const std::vector<FigureRow> rows = conversion::FigureRows(figures);
        EXPECT_EQ(rows[4].value, c.highest) << c.what;
        EXPECT_EQ(rows[2].value, c.duration) << c.what;
        EXPECT_EQ(rows[5].value, c.bestClimb) << c.what;
        EXPECT_EQ(rows[6].value, c.worstSink) << c.what;
    }
}

} // namespace
