/*
 * Builds the names of flights and their marks from UTC seconds through UtcFieldsOf. Spans cut the
 * seconds, while take-off and landing names keep them.
 */
#include "conversion/flight/flight_names.h"

#include "conversion/flight/utc_seconds.h"

#include <cmath>

namespace conversion {

namespace {

// "2024-06-15 10:23–10:33 UTC", or with both dates where they differ.
std::string Span(double start, double end) {
    const UtcFields from = UtcFieldsOf(start), to = UtcFieldsOf(end);
    // When both ends share a UTC date, the date is written once with an en dash between the
    // minutes; otherwise both dates are written, with a spaced dash.
    if (from.Date() == to.Date()) return from.Date() + " " + from.Minute() + "\u2013" + to.Minute() + " UTC";
    return from.Date() + " " + from.Minute() + " \u2013 " + to.Date() + " " + to.Minute() + " UTC";
}

} // namespace

std::string FlightName(double start, double end) { return "Flight " + Span(start, end); }

std::string NumberedFlightName(std::uint64_t number, double start, double end) {
    return "Flight " + std::to_string(number) + ": " + Span(start, end);
}

std::string TakeOffName(double time) { return "Take-off " + UtcFieldsOf(time).Time() + " UTC"; }

std::string LandingName(double time) { return "Landing " + UtcFieldsOf(time).Time() + " UTC"; }

std::string HighestName(double metres) { return "Highest " + HeightText(metres); }

std::string HeightText(double metres) {
    // Halves round away from zero (12.5 to 13, −12.5 to −13), and the minus sign comes from
    // negating the whole number.
    const auto whole = static_cast<long long>(std::round(metres));
    return (whole < 0 ? "\u2212" + std::to_string(-whole) : std::to_string(whole)) + " m";
}

} // namespace conversion
