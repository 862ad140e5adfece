/*
 * Sums a flight's points into its figures and turns those figures into labelled rows of text. Add
 * takes points in track order. The first point seeds take-off, the highest point and the motion
 * extremes. Each later point adds the great-circle metres from the point before it, held meanwhile
 * as the landing, and widens the extremes. The highest point with an Alt_MSL is tracked apart and,
 * once any point has one, Figures puts it in place of the highest by track altitude. FigureRows
 * then formats UTC clocks, fixed decimals and U+2212 minus signs.
 */
#include "conversion/flight/flight_figures.h"

#include "conversion/flight/flight_names.h"
#include "conversion/flight/great_circle.h"
#include "conversion/flight/utc_seconds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace conversion {

void FlightFiguresAccumulator::Add(const FlightPoint& point, const Motion& motion) {
    FlightFigures& f = figures_;
    // The count is tested before it rises, so the first point seeds every extreme rather than
    // comparing against zeros: a flight that only sinks would otherwise show a best climb of 0.
    if (f.points++ == 0) {
        f.takeOff = f.highest = point;
        f.bestClimb = f.worstSink = motion.climb;
        f.topSpeed = motion.speed;
    } else {
        // Landing still holds the previous point here, as it is overwritten only after this, so
        // the metres sum each leg between consecutive points.
        f.metres +=
            GreatCircleMetres(f.landing.latitude, f.landing.longitude, point.latitude, point.longitude);
        // A strict comparison keeps the first of equal heights.
        if (point.altitude > f.highest.altitude) f.highest = point;
        f.bestClimb = std::max(f.bestClimb, motion.climb);
        f.worstSink = std::min(f.worstSink, motion.climb);
        f.topSpeed = std::max(f.topSpeed, motion.speed);
    }
    f.landing = point;
    // The stored point always has an Alt_MSL, so reading it is sound; a strict comparison again
    // keeps the first of equals.
    if (point.altitudeMsl && (!highestMsl_ || *point.altitudeMsl > *highestMsl_->altitudeMsl))
        highestMsl_ = point;
}

FlightFigures FlightFiguresAccumulator::Figures() const {
    FlightFigures figures = figures_;
    if (highestMsl_) figures.highest = *highestMsl_;
    return figures;
}

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

// One decimal, with its sign, a minus sign U+2212; none for what reads as 0.
std::string Signed(double value) {
    const std::string magnitude = Fixed(std::fabs(value), 1);
    // Compared as rounded text, so −0.04 gives "0.0" with no sign, while −2.1 gives "−2.1".
    if (magnitude == "0.0") return magnitude;
    return (value < 0 ? "\u2212" : "+") + magnitude;
}

std::string Clock(double seconds) {
    const UtcFields fields = UtcFieldsOf(seconds);
    return fields.Date() + " " + fields.Time() + " UTC";
}

// H:MM:SS between two times as their clocks read, seconds cut.
std::string Duration(double start, double end) {
    // Each time is floored before the subtraction, so 10:00:00.9 to 10:00:01.1 counts as 1 s, as
    // the clocks shown read; an end before the start gives 0.
    const auto seconds = std::max(0.0, std::floor(end) - std::floor(start));
    const auto whole = static_cast<long long>(seconds);
    char text[32];
    // For example, 1637 s gives "0:27:17"; hours do not wrap at 24.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

std::string Heights(const FlightPoint& point) {
    // Without MSL, the AGL height is shown with " AGL" where it exists; otherwise the track
    // altitude is shown bare.
    if (!point.altitudeMsl)
        return HeightText(point.altitudeAgl.value_or(point.altitude)) + (point.altitudeAgl ? " AGL" : "");
    std::string text = HeightText(*point.altitudeMsl) + " MSL";
    if (point.altitudeAgl) text += ", " + HeightText(*point.altitudeAgl) + " AGL";
    return text;
}

} // namespace

std::vector<FigureRow> FigureRows(const FlightFigures& figures) {
    return {
        {"Start", Clock(figures.takeOff.time)},
        {"Landing", Clock(figures.landing.time)},
        {"Duration", Duration(figures.takeOff.time, figures.landing.time)},
        {"Distance", Fixed(figures.metres / 1000, 1) + " km"},
        {"Highest point", Heights(figures.highest)},
        {"Best climb", Signed(figures.bestClimb) + " m/s"},
        {"Worst sink", Signed(figures.worstSink) + " m/s"},
        {"Top speed", Fixed(figures.topSpeed, 0) + " km/h"},
    };
}

} // namespace conversion
