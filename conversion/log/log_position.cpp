/*
 * Reads a position held in one column. It takes the field's value, cuts it at the first blank into
 * latitude and longitude, and reads each as ReadNumber reads a number. The result is a fix, no
 * fix, or damaged with its reason.
 */
#include "conversion/log/log_position.h"

#include "conversion/log/log_value.h"

namespace conversion {
namespace {

constexpr std::string_view kBlanks = " \t";

Position Damaged(std::string_view problem) { return {Position::Kind::Damaged, {}, {}, problem}; }

} // namespace

Position ReadPosition(std::string_view field, bool commaIsPoint) {
    const std::string_view value = ValueOf(field);
    if (value.empty()) return {};
    const std::size_t gap = value.find_first_of(kBlanks);
    if (gap == std::string_view::npos) return Damaged("is not two numbers");
    const std::string_view latitude = value.substr(0, gap);
    const std::string_view longitude = value.substr(value.find_first_not_of(kBlanks, gap));
    Number north, east;
    if (!ReadNumber(latitude, north, commaIsPoint) || !ReadNumber(longitude, east, commaIsPoint))
        return Damaged("is not two numbers");
    // Both numbers being zero means no fix, and this is checked before either range, so "0 0" is
    // not a fix.
    if (north.IsZero() && east.IsZero()) return {};
    if (!north.AtMost("90")) return Damaged("has its latitude out of range");
    if (!east.AtMost("180")) return Damaged("has its longitude out of range");
    return {Position::Kind::Fix, latitude, longitude, {}};
}

} // namespace conversion
