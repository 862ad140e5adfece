#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace conversion {

// A record's moment as the log gives it: Date as YYYY-MM-DD, YYYY/MM/DD or
// DD.MM.YYYY, Time as HH:MM:SS with any fraction of a second after a point or
// a comma.
struct LogTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0;
    int second = 0;            // 60 for a leap second, which FormatUtc writes as 0 of the next minute
    std::string_view fraction; // the digits after the point or comma, as logged
};

// False for another form or a value out of range (a 13th month, a 31st of
// April, second 61); `time`'s date part is set only by ParseLogDate and its time
// of day only by ParseLogTimeOfDay.
bool ParseLogDate(std::string_view text, LogTime& time);
bool ParseLogTimeOfDay(std::string_view text, LogTime& time);

// The longest text FormatUtc writes, less the fraction's digits.
constexpr std::size_t kUtcTextSize = 21;

// Writes `time`, taken on a clock `utcOffsetMinutes` ahead of UTC, as UTC in
// XML Schema's form ("2024-06-15T10:23:45.5Z"), the fraction kept as logged
// after a point, and a leap second as second 0 of the next minute (XML Schema
// has no second 60);
// returns the end of what it wrote, or nullptr where UTC's year leaves 1 to
// 9999, which the form cannot carry. The date crosses day, month and year ends by
// the Gregorian calendar alone, whatever the machine's time zone.
char* FormatUtc(char* out, const LogTime& time, int utcOffsetMinutes);

// Turns records' Date and Time into FormatUtc's text, remembering the last
// minute it turned: a record in the same minute as the one before, as most of
// a log's are, costs a comparison and a copy. A leap second is turned afresh
// and not remembered, as its text lies in the next minute.
class UtcClock {
public:
    explicit UtcClock(int utcOffsetMinutes) : offset_(utcOffsetMinutes) {}
    // Writes the UTC text of `date` and `time` at `out`, which has room for
    // kUtcTextSize bytes and the fraction's digits; returns its end, or nullptr
    // where ParseLogDate, ParseLogTimeOfDay or FormatUtc would fail.
    char* Format(std::string_view date, std::string_view time, char* out);
    // Which of the two the last Format that failed rejected: the time where
    // the date is one and the time of day is not, else the date.
    enum class Part { Date, Time };
    Part Rejected() const { return rejected_; }

private:
    static constexpr std::size_t kMinuteSize = 5;  // "HH:MM"
    static constexpr std::size_t kPrefixSize = 17; // "YYYY-MM-DDTHH:MM:"

    const int offset_;
    Part rejected_ = Part::Date;
    bool known_ = false;
    char date_[10] = {};
    char minute_[kMinuteSize] = {};
    char prefix_[kPrefixSize] = {};
};

// Days since 1970-01-01 of a Gregorian date, and back.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int& year, int& month, int& day);

} // namespace conversion
