#pragma once

#include "conversion/flight/motion_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace conversion {

// A flight's point as its figures and marks need it.
struct FlightPoint {
    double time = 0;                    // seconds (see UtcSeconds)
    double latitude = 0, longitude = 0; // degrees
    double altitude = 0;                // the track's, in metres
    std::optional<double> altitudeMsl;  // Alt_MSL and Alt_AGL where the log has them
    std::optional<double> altitudeAgl;
};

struct FlightFigures {
    FlightPoint takeOff; // the first point
    FlightPoint landing; // the last
    // The highest Alt_MSL where the log has it, else the highest of the
    // track's altitude; the first of equals.
    FlightPoint highest;
    double metres = 0;                   // the track's length
    double bestClimb = 0, worstSink = 0; // in m/s, over ±2 s
    double topSpeed = 0;                 // in km/h
    std::uint64_t points = 0;
};

// Sums a flight up as its points come, in track order, each with its motion;
// a few points' worth of memory, however long the flight.
class FlightFiguresAccumulator {
public:
    void Add(const FlightPoint& point, const Motion& motion);
    bool Empty() const { return figures_.points == 0; }
    // The figures of the points added, once there is one.
    FlightFigures Figures() const;

private:
    FlightFigures figures_;                 // its highest by the track's altitude
    std::optional<FlightPoint> highestMsl_; // of the points with an Alt_MSL
};

// The figures as a table's rows, each a label and its value:
//   Start          2024-06-15 10:23:45 UTC
//   Landing        2024-06-15 10:51:02 UTC
//   Duration       0:27:17 (between the two times as written)
//   Distance       12.3 km
//   Highest point  1234 m MSL, 1102 m AGL (those the log has)
//   Best climb     +3.2 m/s
//   Worst sink     −2.1 m/s
//   Top speed      54 km/h
struct FigureRow {
    std::string label, value;
};
std::vector<FigureRow> FigureRows(const FlightFigures& figures);

} // namespace conversion
