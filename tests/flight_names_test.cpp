/*
 * Checks the names built for whole flights and for the marks on them, from UTC times in seconds. A
 * span keeps the date once when both ends fall on the same day and writes both dates, spaced
 * around the dash, when it crosses midnight; the numbered form only puts "Flight N:" before the
 * span.
 */
#include "conversion/flight/flight_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kNoon = 1718452800; // 2024-06-15 12:00:00 UTC

TEST(FlightNamesTest, FlightsByTheirDayAndSpan) {
    const struct {
        double start, end;
        std::string name, numbered;
    } cases[] = {
        {kNoon - 5797, kNoon - 5205.5, "Flight 2024-06-15 10:23–10:33 UTC",
         "Flight 3: 2024-06-15 10:23–10:33 UTC"},
        {kNoon - 5760.1, kNoon - 5700, "Flight 2024-06-15 10:23–10:25 UTC",
         "Flight 3: 2024-06-15 10:23–10:25 UTC"}, // minutes cut, not rounded
        {kNoon + 42600, kNoon + 44400, "Flight 2024-06-15 23:50 – 2024-06-16 00:20 UTC",
         "Flight 3: 2024-06-15 23:50 – 2024-06-16 00:20 UTC"},
        {kNoon + 42600, kNoon + 43199.9, "Flight 2024-06-15 23:50–23:59 UTC",
         "Flight 3: 2024-06-15 23:50–23:59 UTC"},
        {1704067140, 1704067260, "Flight 2023-12-31 23:59 – 2024-01-01 00:01 UTC",
         "Flight 3: 2023-12-31 23:59 – 2024-01-01 00:01 UTC"},
    };
    // kNoon − 5797 is 10:23:23 and kNoon − 5205.5 is 10:33:14.5, shown as 10:23–10:33. kNoon +
    // 43199.9 stays short of midnight, so its end keeps the same day.
    for (const auto& c : cases) {
        EXPECT_EQ(conversion::FlightName(c.start, c.end), c.name);
        EXPECT_EQ(conversion::NumberedFlightName(3, c.start, c.end), c.numbered);
    }
    EXPECT_EQ(conversion::NumberedFlightName(12, kNoon, kNoon + 60), "Flight 12: 2024-06-15 12:00–12:01 UTC");
}

TEST(FlightNamesTest, MarksByTheirTimeAndHeight) {
    EXPECT_EQ(conversion::TakeOffName(kNoon - 5775), "Take-off 10:23:45 UTC");
    // kNoon − 5774.1 is 10:23:45.9, which still names second 45.
    EXPECT_EQ(conversion::TakeOffName(kNoon - 5774.1), "Take-off 10:23:45 UTC"); // seconds cut
    EXPECT_EQ(conversion::LandingName(kNoon - 4138), "Landing 10:51:02 UTC");
    // Heights round half away from zero, 1234.5 up and −12.5 down, and −0.4 prints as "0 m", never
    // "−0 m".
    const std::pair<double, std::string> heights[] = {
        {1234, "Highest 1234 m"}, {1234.4, "Highest 1234 m"}, {1234.5, "Highest 1235 m"},
        {0.3, "Highest 0 m"},     {-12.5, "Highest −13 m"},   {-0.4, "Highest 0 m"},
    };
    for (const auto& [metres, name] : heights) EXPECT_EQ(conversion::HighestName(metres), name) << metres;
}

} // namespace
