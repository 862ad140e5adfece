/*
 * Checks the conversion of a logged date and time of day into seconds since 1970 in UTC, and back
 * into date and time fields. Seconds parses both parts into one LogTime and hands it to UtcSeconds
 * with an offset in minutes. UtcFieldsOf goes the other way and drops the fraction of a second.
 */
#include "conversion/flight/utc_seconds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using conversion::LogTime;

// A parse failure is reported through EXPECT_TRUE, but the function still returns UtcSeconds of
// whatever t holds, so the case's own expectation fails as well.
double Seconds(std::string_view date, std::string_view time, int offsetMinutes = 0) {
    LogTime t;
    EXPECT_TRUE(conversion::ParseLogDate(date, t) && conversion::ParseLogTimeOfDay(time, t))
        << date << " " << time;
    return conversion::UtcSeconds(t, offsetMinutes);
}

// The offset is subtracted: 00:30 on 16 June with an offset of 60 is 23:30 on 15 June, which is
// midnight (1718496000) minus 1800.
TEST(UtcSecondsTest, LoggedMomentsAsSecondsSince1970) {
    struct {
        const char *date, *time;
        int offset;
        double seconds;
    } cases[] = {
        {"2024-06-15", "10:23:45", 0, 1718447025},
        {"15.06.2024", "10:23:45.5", 0, 1718447025.5},
        {"2024/06/15", "10:23:45,250", 0, 1718447025.25},
        {"2024-06-15", "12:23:45", 120, 1718447025}, // a clock two hours ahead
        {"2024-06-16", "00:30:00", 60, 1718496000 - 1800},
        {"2024-06-15", "23:59:60", 0, 1718496000}, // a leap second: the next minute's 0
        {"1969-12-31", "23:59:59", 0, -1},
        {"2000-02-29", "12:00:00.000000001", 0, 951825600.000000001},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Seconds(c.date, c.time, c.offset), c.seconds) << c.date << " " << c.time;
    // Subtracting two readings of the same day keeps the fractions: 45.1 minus 43.6 is exactly
    // 1.5.
    EXPECT_DOUBLE_EQ(Seconds("2024-06-15", "10:23:45.1") - Seconds("2024-06-15", "10:23:43.6"), 1.5);
}

// The fraction is cut toward the earlier second, so -0.5 falls in 23:59:59 of 1969-12-31 and not
// in 1970.
TEST(UtcSecondsTest, FieldsWithTheFractionCut) {
    const std::tuple<double, std::string, std::string> cases[] = {
        {1718447025.0, "2024-06-15", "10:23:45"}, {1718447025.9, "2024-06-15", "10:23:45"},
        {1718495999.5, "2024-06-15", "23:59:59"}, {1718496000.0, "2024-06-16", "00:00:00"},
        {-0.5, "1969-12-31", "23:59:59"},         {951825600.0, "2000-02-29", "12:00:00"},
    };
    for (const auto& [seconds, date, time] : cases) {
        const conversion::UtcFields fields = conversion::UtcFieldsOf(seconds);
        EXPECT_EQ(fields.Date(), date) << seconds;
        EXPECT_EQ(fields.Time(), time) << seconds;
        // Minute is the time's first five characters, HH:MM.
        EXPECT_EQ(fields.Minute(), time.substr(0, 5)) << seconds;
    }
}

} // namespace
