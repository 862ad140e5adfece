#pragma once

#include "conversion/log/log_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Seconds since 1970-01-01 00:00:00 UTC of a log's moment taken on a clock
// `utcOffsetMinutes` ahead of UTC, its fraction kept to the nanosecond; a leap
// second is the next minute's 0, as FormatUtc writes it.
double UtcSeconds(const LogTime& time, int utcOffsetMinutes);

// Seconds of a time as FormatUtc writes it ("2024-06-15T10:23:45.5Z"); none
// for another text.
std::optional<double> UtcTextSeconds(std::string_view text);

// A moment's UTC calendar and clock, its fraction of a second cut.
struct UtcFields {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    std::string Date() const;   // "2024-06-15"
    std::string Minute() const; // "10:23"
    std::string Time() const;   // "10:23:45"
};
UtcFields UtcFieldsOf(double seconds);

} // namespace conversion
