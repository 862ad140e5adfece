/*
 * Converts log clock times to seconds since the epoch in UTC, and seconds back to UTC calendar
 * fields and their zero-padded text. DaysFromCivil and CivilFromDays do the calendar work.
 */
#include "conversion/flight/utc_seconds.h"

#include <cmath>
#include <cstdio>

namespace conversion {

namespace {

constexpr long long kSecondsPerDay = 86400;

std::string Padded(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

} // namespace

double UtcSeconds(const LogTime& time, int utcOffsetMinutes) {
    // The offset is subtracted, so 12:00 on a clock 120 minutes ahead gives 10:00 UTC; a second of
    // 60 simply carries into the next minute.
    const long long whole = DaysFromCivil(time.year, time.month, time.day) * kSecondsPerDay +
                            time.hour * 3600LL + time.minute * 60LL + time.second - utcOffsetMinutes * 60LL;
    // nine digits are a nanosecond, below what a double keeps of a date today
    long long nanoseconds = 0;
    // Only the first nine fraction digits count, padded with zeros: "5" gives 500000000 ns, and
    // any later digits are dropped.
    for (std::size_t i = 0; i < 9; ++i)
        nanoseconds = nanoseconds * 10 + (i < time.fraction.size() ? time.fraction[i] - '0' : 0);
    return static_cast<double>(whole) + static_cast<double>(nanoseconds) / 1e9;
}

std::optional<double> UtcTextSeconds(std::string_view text) {
    LogTime time;
    // The shortest accepted text is "YYYY-MM-DDTHH:MM:SSZ" at 20 characters; the time of day is
    // whatever lies between the 'T' and the final 'Z'.
    if (text.size() < 20 || text[10] != 'T' || text.back() != 'Z' ||
        !ParseLogDate(text.substr(0, 10), time) ||
        !ParseLogTimeOfDay(text.substr(11, text.size() - 12), time))
        return std::nullopt;
    return UtcSeconds(time, 0);
}

UtcFields UtcFieldsOf(double seconds) {
    const auto whole = static_cast<long long>(std::floor(seconds));
    long long days = whole / kSecondsPerDay;
    long long ofDay = whole % kSecondsPerDay;
    // In C++ the remainder takes the dividend's sign: whole −1 gives days 0 and ofDay −1, which
    // becomes 86399 on day −1.
    if (ofDay < 0) {
        ofDay += kSecondsPerDay;
        --days;
    }
    UtcFields fields;
    CivilFromDays(days, fields.year, fields.month, fields.day);
    fields.hour = static_cast<int>(ofDay / 3600);
    fields.minute = static_cast<int>(ofDay / 60 % 60);
    fields.second = static_cast<int>(ofDay % 60);
    return fields;
}

std::string UtcFields::Date() const {
    return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2);
}

std::string UtcFields::Minute() const { return Padded(hour, 2) + ":" + Padded(minute, 2); }

std::string UtcFields::Time() const { return Minute() + ":" + Padded(second, 2); }

} // namespace conversion
