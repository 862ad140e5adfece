/*
 * Checks how a log's date and time of day are read and then written as UTC text. Utc chains
 * ParseLogDate, ParseLogTimeOfDay and FormatUtc. It is the reference both for tables of single
 * values and for UtcClock, which formats records one after another and must give the same text.
 * The last test holds DaysFromCivil and CivilFromDays against the std::chrono calendar.
 */
#include "conversion/log/log_time.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>

namespace {

using conversion::LogTime;

// The UTC text of a log's date and time, or "invalid date"/"invalid time".
std::string Utc(std::string_view date, std::string_view time, int offsetMinutes = 0) {
    LogTime t;
    // The date is read first, so a record that is bad in both parts is reported as an invalid
    // date.
    if (!conversion::ParseLogDate(date, t)) return "invalid date";
    if (!conversion::ParseLogTimeOfDay(time, t)) return "invalid time";
    char out[64];
    // The offset is the log clock's lead over UTC in minutes and is taken off: "2024-01-01
    // 01:30:00" at 120 gives "2023-12-31T23:30:00Z". A null end means the moment falls before year
    // 0001 or after 9999, as the cases at the year ends show.
    const char* end = conversion::FormatUtc(out, t, offsetMinutes);
    return end ? std::string(out, static_cast<std::size_t>(end - out)) : "out of range";
}

TEST(LogTimeTest, ThreeDateFormsAndTheirRanges) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-06-15", "2024-06-15T10:23:45Z"},
        {"2024/06/15", "2024-06-15T10:23:45Z"},
        {"15.06.2024", "2024-06-15T10:23:45Z"},
        {"2024-02-29", "2024-02-29T10:23:45Z"}, // a leap year
        {"2000-02-29", "2000-02-29T10:23:45Z"}, // every 400 years
        {"1900-02-29", "invalid date"},
        {"2023-02-29", "invalid date"},
        {"2024-04-31", "invalid date"},
        {"2024-13-01", "invalid date"},
        {"2024-00-10", "invalid date"},
        {"2024-06-00", "invalid date"},
        {"0000-06-15", "invalid date"},
        {"2024-06/15", "invalid date"},
        {"2024.06.15", "invalid date"},
        {"15-06-2024", "invalid date"},
        {"2024-6-15", "invalid date"},
        {"2024-06-15 ", "invalid date"},
        {"20240615", "invalid date"},
        {"2024-0a-15", "invalid date"},
        {"", "invalid date"},
    };
    // The time and a zero offset are fixed, so only the date part of the text can differ.
    for (const auto& [date, utc] : cases) EXPECT_EQ(Utc(date, "10:23:45"), utc) << date;
}

TEST(LogTimeTest, TimesKeepTheirFractions) {
    const std::pair<const char*, const char*> cases[] = {
        {"00:00:00", "2024-06-15T00:00:00Z"},
        {"23:59:59", "2024-06-15T23:59:59Z"},
        {"10:23:45.5", "2024-06-15T10:23:45.5Z"},
        {"10:23:45.250", "2024-06-15T10:23:45.250Z"},
        {"10:23:45,5", "2024-06-15T10:23:45.5Z"}, // a decimal comma
        {"10:23:45,250", "2024-06-15T10:23:45.250Z"},
        {"10:23:60", "2024-06-15T10:24:00Z"}, // a leap second: 0 of the next minute
        {"10:23:60.5", "2024-06-15T10:24:00.5Z"},
        {"10:23:60,25", "2024-06-15T10:24:00.25Z"},
        {"10:59:60", "2024-06-15T11:00:00Z"},
        {"10:23:61", "invalid time"},
        {"10:23:99", "invalid time"},
        {"24:00:00", "invalid time"},
        {"10:60:00", "invalid time"},
        {"10:23:45.", "invalid time"},
        {"10:23:45,", "invalid time"},
        {"10:23:45;5", "invalid time"},
        {"10:23:45.5,5", "invalid time"},
        {"10:23", "invalid time"},
        {"1:23:45", "invalid time"},
        {"10:23:4x", "invalid time"},
        {"10-23-45", "invalid time"},
    };
    // The date and a zero offset are fixed, so only the time part can differ.
    for (const auto& [time, utc] : cases) EXPECT_EQ(Utc("2024-06-15", time), utc) << time;
}

TEST(LogTimeTest, AnOffsetCrossesDaysMonthsAndYears) {
    // At -840 a leap second rolls to 2017-01-01 00:00:00 local, and fourteen hours on gives
    // 14:00:00 UTC; "0001-01-01 00:00:00" at +60 would land in year 0, so it is out of range.
    struct {
        const char *date, *time;
        int offset;
        const char* utc;
    } cases[] = {
        {"2024-01-01", "01:30:00", 120, "2023-12-31T23:30:00Z"},
        {"2024-12-31", "23:30:00.75", -60, "2025-01-01T00:30:00.75Z"},
        {"2024-03-01", "00:30:00", 60, "2024-02-29T23:30:00Z"},
        {"2023-03-01", "00:30:00", 60, "2023-02-28T23:30:00Z"},
        {"2024-02-28", "23:00:00", -90, "2024-02-29T00:30:00Z"},
        {"2024-06-30", "20:00:00", -840, "2024-07-01T10:00:00Z"},
        {"2024-06-15", "12:00:00", 840, "2024-06-14T22:00:00Z"},
        {"2024-06-15", "12:00:00", 330, "2024-06-15T06:30:00Z"},
        // a leap second rolls its minute, hour, day, month and year
        {"2024-12-31", "23:59:60.5", 0, "2025-01-01T00:00:00.5Z"},
        {"2016-12-31", "23:59:60", -840, "2017-01-01T14:00:00Z"},
        {"2017-01-01", "01:59:60", 120, "2017-01-01T00:00:00Z"},
        {"2024-06-30", "23:59:60", 60, "2024-06-30T23:00:00Z"},
        {"9999-12-31", "23:59:60", 0, "out of range"},
        {"0001-01-01", "00:00:00", 60, "out of range"},
        {"9999-12-31", "23:30:00", -60, "out of range"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utc(c.date, c.time, c.offset), c.utc) << c.date << " " << c.time;
}

// A clock remembers the last minute it turned: a record in that minute must be
// checked as strictly as any, and one in another minute turned afresh.
TEST(LogTimeTest, ClockAgreesWithTheCheckedPathRecordAfterRecord) {
    // The order matters: "2024/06/16" follows "2024-06-16" in the same minute, and "2024-02-30"
    // comes right after a valid minute, so a clock that reuses its minute must still reject a date
    // it has not checked.
    const std::pair<const char*, const char*> records[] = {
        {"2024-06-15", "10:23:45"},
        {"2024-06-15", "10:23:46.25"},
        {"2024-06-15", "10:23:60"},
        {"2024-06-15", "10:23:4x"},
        {"2024-06-15", "10:23:45."},
        {"2024-06-15", "10:23:45,5"},
        {"2024-06-15", "10:23-45"},
        {"2024-06-15", "10:23"},
        {"2024-02-30", "10:23:47"},
        {"2024-02-30", "10:23:4x"},
        {"2024-06-15", "10:24:00"},
        {"2024-06-16", "10:24:01"},
        {"2024/06/16", "10:24:02"},
        {"2024-06-16", "10:24:03"},
        {"2024-06-1x", "10:24:04"},
        {"2024-06-16 ", "10:24:05"},
        {"2024-06-16", "10:24:59.999"},
        {"2024-01-01", "00:59:59"},
        {"2024-01-01", "00:59:58"},
        {"0001-01-01", "00:00:00"},
        {"0001-01-01", "00:00:01"},
        {"0001-01-01", "01:00:00"},
        // a leap second in a remembered minute lies in the next one, and leaves
        // the minute remembered as it was
        {"2024-12-31", "23:59:59"},
        {"2024-12-31", "23:59:60.5"},
        {"2024-12-31", "23:59:59,5"},
        {"2024-12-31", "23:59:60,5"},
        {"2024-12-31", "23:59:61"},
        {"2024-12-31", "23:59:59.75"},
        {"2024-06-30", "23:59:60"},
        {"2024-06-30", "23:59:60"},
        {"2024-06-30", "23:59:58"},
    };
    // The "0001-01-01" records fall differently per offset: at 60 "00:00:00" is out of range, at
    // -90 it is not, so the clock is tried on both sides of the edge.
    for (int offset : {0, 60, -90}) {
        conversion::UtcClock clock(offset);
        for (const auto& [date, time] : records) {
            char out[64];
            const char* end = clock.Format(date, time, out);
            const std::string expected = Utc(date, time, offset);
            const std::string got = end ? std::string(out, static_cast<std::size_t>(end - out)) : "";
            // An expected text without "Z" is one of the failures. The clock must then give no
            // text, and its Rejected part must be Time exactly when the time was refused, so an
            // invalid date or an out-of-range moment never points at the time.
            if (expected.find('Z') == std::string::npos) {
                EXPECT_EQ(end, nullptr) << date << " " << time << " " << offset;
                const bool timeRejected = expected == "invalid time";
                EXPECT_EQ(clock.Rejected() == conversion::UtcClock::Part::Time, timeRejected)
                    << date << " " << offset;
            } else {
                EXPECT_EQ(got, expected) << date << " " << time << " " << offset;
            }
        }
    }
}

// Against the standard library's calendar, every day of four centuries.
TEST(LogTimeTest, DaysAndDatesAgreeOverFourCenturies) {
    using namespace std::chrono;
    // 1800 to 2199 is one full 400-year leap cycle, crossing 1900 (no leap day) and 2000 (with
    // one).
    for (int y = 1800; y < 2200; ++y)
        for (unsigned m = 1; m <= 12; ++m) {
            const unsigned last = unsigned(year_month_day_last(year(y), month_day_last(month(m))).day());
            for (unsigned d = 1; d <= last; ++d) {
                // sys_days counts days from 1970-01-01, so DaysFromCivil must share that epoch.
                const long long day = sys_days(year_month_day(year(y), month(m), std::chrono::day(d)))
                                          .time_since_epoch()
                                          .count();
                // ASSERT ends the test at the first disagreement instead of reporting every day
                // after it.
                ASSERT_EQ(conversion::DaysFromCivil(y, int(m), int(d)), day);
                int back[3];
                conversion::CivilFromDays(day, back[0], back[1], back[2]);
                // Packing the date as yyyymmdd compares all three parts at once and prints
                // readably, e.g. 2024-06-15 as 20240615.
                ASSERT_EQ(back[0] * 10000 + back[1] * 100 + back[2], y * 10000 + int(m) * 100 + int(d));
            }
        }
}

} // namespace
