/*
 * Reads a log's text points as numbers for flight figures and motion, and closes the survey's time
 * pass. Text that can't be read keeps the value from the point before: the time, the altitude and,
 * for motion, the last Alt_MSL. A missing Alt_MSL or Alt_AGL is left empty on the point itself.
 */
#include "conversion/documents/flight_survey.h"

#include "conversion/flight/exact_decimal.h"
#include "conversion/flight/utc_seconds.h"
#include "conversion/log/log_value.h"

namespace conversion {
namespace {

std::optional<double> NumberIn(std::string_view value, bool commaIsPoint) {
    Number number;
    // Text that isn't a number gives nullopt, so the callers can fall back on a value read
    // earlier.
    if (!ReadNumber(value, number, commaIsPoint)) return std::nullopt;
    return NumberValue(number);
}

std::optional<double> FieldNumber(const TrackPoint& point, std::optional<std::size_t> field,
                                  bool commaIsPoint) {
    const std::optional<std::string_view> value = PointValue(point, field);
    // Nullopt covers both a field the point lacks and text that isn't a number.
    return value ? NumberIn(*value, commaIsPoint) : std::nullopt;
}

} // namespace

// the pass checked the time and the coordinates; a height may be missing
double FlightPointReader::TimeOf(const TrackPoint& point) const {
    return UtcTextSeconds(point.time).value_or(point_.time);
}

const FlightPoint& FlightPointReader::Read(const TrackPoint& point) {
    point_.time = TimeOf(point);
    point_.latitude = NumberIn(point.latitude, true).value_or(0);
    point_.longitude = NumberIn(point.longitude, true).value_or(0);
    if (point.altitude)
        point_.altitude = NumberIn(*point.altitude, columns_.commaIsPoint).value_or(point_.altitude);
    point_.altitudeMsl = FieldNumber(point, columns_.msl, columns_.commaIsPoint);
    point_.altitudeAgl = FieldNumber(point, columns_.agl, columns_.commaIsPoint);
    if (point_.altitudeMsl) msl_ = *point_.altitudeMsl;
    return point_;
}

MotionPoint FlightPointReader::Motion() const {
    // With an Alt_MSL column, a point without one moves at the last height read, so it neither
    // climbs nor falls.
    return {point_.time, point_.latitude, point_.longitude, columns_.msl ? msl_ : point_.altitude};
}

void FlightSurvey::EndTimes() {
    // The order matters. Boundaries come first. The reader is then restarted so that the second
    // pass takes no time or height left over from the first pass's last point. Last, a follower is
    // made over the boundaries just set.
    boundaries_ = splitter_.Finish();
    reader_.Restart();
    flights_.emplace(boundaries_);
}

} // namespace conversion
