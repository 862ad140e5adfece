/*
 * Parses a log record's date (in one of three forms) and time of day, and writes the moment as UTC
 * text in XML Schema's form. The parsers fill a LogTime piece by piece. FormatUtc subtracts the
 * clock's offset in minutes, and when that crosses midnight it moves the date by one day through a
 * day count. UtcClock::Format remembers the last minute's date, "HH:MM" text and written prefix,
 * so a later record in that minute only has its seconds parsed and written.
 */
#include "conversion/log/log_time.h"

namespace conversion {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of `count` digits at `text[at]`, or -1 where one is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    // Bounds are not checked here: the caller must make sure `text` holds `at + count` bytes.
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must already be 1 to 12. ParseLogDate checks that before it calls this.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

char* PutDigits(char* out, int value, int count) {
    // Fills from the last digit backwards and keeps the low `count` digits, so 7 with count 2
    // gives "07".
    for (int i = count - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
    return out + count;
}

// The seconds and their fraction, from the third field of "HH:MM:SS".
bool ParseSeconds(std::string_view text, LogTime& time) {
    const int second = Digits(text, 6, 2);
    // 60 is let through as a leap second.
    if (second < 0 || second > 60) return false;
    std::string_view fraction;
    if (text.size() > 8) {
        // Text of exactly 9 bytes, such as "10:23:45,", gives an empty fraction and is rejected
        // below.
        fraction = text.substr(9);
        // loggers set to a decimal comma write one here
        if ((text[8] != '.' && text[8] != ',') || fraction.empty()) return false;
        for (char c : fraction)
            if (!IsDigit(c)) return false;
    }
    time.second = second;
    time.fraction = fraction;
    return true;
}

char* PutSeconds(char* out, const LogTime& time) {
    // A leap second's minute was already advanced by FormatUtc, so 60 is written as 00.
    out = PutDigits(out, time.second % 60, 2);
    if (!time.fraction.empty()) {
        *out++ = '.';
        // The fraction is written after a point even where the log used a comma.
        out += time.fraction.copy(out, time.fraction.size());
    }
    *out++ = 'Z';
    return out;
}

} // namespace

bool ParseLogDate(std::string_view text, LogTime& time) {
    if (text.size() != 10) return false;
    int year, month, day;
    // Both separators must match, so "2024-06/15" is rejected.
    if ((text[4] == '-' || text[4] == '/') && text[7] == text[4]) {
        year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    } else if (text[2] == '.' && text[5] == '.') {
        day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
    } else {
        return false;
    }
    // year 0 has no place in XML Schema's dates
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    time.year = year, time.month = month, time.day = day;
    return true;
}

bool ParseLogTimeOfDay(std::string_view text, LogTime& time) {
    if (text.size() < 8 || text[2] != ':' || text[5] != ':') return false;
    const int hour = Digits(text, 0, 2), minute = Digits(text, 3, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    // Parsed into a temporary so that `time` is left untouched when the seconds fail.
    LogTime seconds;
    if (!ParseSeconds(text, seconds)) return false;
    time.hour = hour, time.minute = minute, time.second = seconds.second;
    time.fraction = seconds.fraction;
    return true;
}

// After Howard Hinnant's days_from_civil: the year taken to start in March, so
// that a leap day is the last of its year.
long long DaysFromCivil(int year, int month, int day) {
    // Jan and Feb count in the previous year. For 1970-01-01: y=1969, era=4, dayOfYear=306,
    // dayOfEra=135080, and 584388+135080-719468 gives 0.
    const long long y = year - (month <= 2);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

char* FormatUtc(char* out, const LogTime& time, int utcOffsetMinutes) {
    int year = time.year, month = time.month, day = time.day;
    // second/60 is 1 only for a leap second. For 00:30 at offset +60, minutes is -30, which
    // becomes 1410, that is 23:30 of the day before.
    int minutes = time.hour * 60 + time.minute + time.second / 60 - utcOffsetMinutes;
    if (minutes < 0 || minutes >= 24 * 60) {
        const int dayShift = minutes < 0 ? -1 : 1;
        minutes -= dayShift * 24 * 60;
        CivilFromDays(DaysFromCivil(year, month, day) + dayShift, year, month, day);
        // Only a day shift can leave 1 to 9999, because the parsed year has four digits and is at
        // least 1.
        if (year < 1 || year > 9999) return nullptr;
    }
    out = PutDigits(out, year, 4);
    *out++ = '-';
    out = PutDigits(out, month, 2);
    *out++ = '-';
    out = PutDigits(out, day, 2);
    *out++ = 'T';
    out = PutDigits(out, minutes / 60, 2);
    *out++ = ':';
    out = PutDigits(out, minutes % 60, 2);
    *out++ = ':';
    return PutSeconds(out, time);
}

char* UtcClock::Format(std::string_view date, std::string_view time, char* out) {
    LogTime t;
    // Checking size and `time[5]` first keeps the memcmp and ParseSeconds within `time`.
    if (known_ && date.size() == sizeof date_ && time.size() >= 8 && time[5] == ':' &&
        std::memcmp(date.data(), date_, sizeof date_) == 0 &&
        std::memcmp(time.data(), minute_, kMinuteSize) == 0) {
        // the minute's date and hour have been checked and turned before
        if (!ParseSeconds(time, t)) return rejected_ = Part::Time, nullptr;
        // A leap second is left to the full path, which writes it into the next minute.
        if (t.second < 60) {
            std::memcpy(out, prefix_, kPrefixSize);
            return PutSeconds(out + kPrefixSize, t);
        }
    }
    if (!ParseLogDate(date, t)) return rejected_ = Part::Date, nullptr;
    if (!ParseLogTimeOfDay(time, t)) return rejected_ = Part::Time, nullptr;
    char* const end = FormatUtc(out, t, offset_);
    // FormatUtc fails only when the year leaves its range, so this is reported as the date.
    if (!end) return rejected_ = Part::Date, nullptr;
    if (t.second == 60) return end; // its prefix is the next minute's
    known_ = true;
    std::memcpy(date_, date.data(), sizeof date_);
    std::memcpy(minute_, time.data(), kMinuteSize);
    // The first 17 bytes just written are "YYYY-MM-DDTHH:MM:", reused while date and minute match.
    std::memcpy(prefix_, out, kPrefixSize);
    return end;
}

} // namespace conversion
