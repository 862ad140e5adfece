#include "conversion/log/log_date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The UTC text of a date and time in one column, taken from a log whose clock
// runs an hour ahead of UTC where the value has no zone; "invalid" where it is
// not read.
std::string Utc(std::string_view text) {
    conversion::LogTime time;
    std::optional<int> zone = 12345; // overwritten, or left where the text is rejected
    if (!conversion::ParseLogDateTime(text, time, zone)) {
        EXPECT_EQ(zone, 12345) << text;
        return "invalid";
    }
    char out[64];
    const char* end = conversion::FormatUtc(out, time, zone.value_or(60));
    return end ? std::string(out, static_cast<std::size_t>(end - out)) : "out of range";
}

TEST(LogDateTimeTest, FormsAndZones) {
    const std::pair<const char*, const char*> cases[] = {
        // without a zone the log's offset applies
        {"2024-06-15T10:23:45", "2024-06-15T09:23:45Z"},
        {"2024-06-15 10:23:45", "2024-06-15T09:23:45Z"},
        {"2024-06-15T10:23:45.250", "2024-06-15T09:23:45.250Z"},
        {"2024-06-15T10:23:45,5", "2024-06-15T09:23:45.5Z"}, // as a Time column may have it
        {"2024-01-01T00:30:00", "2023-12-31T23:30:00Z"},
        // with one, the zone's
        {"2024-06-15T10:23:45Z", "2024-06-15T10:23:45Z"},
        {"2024-06-15T10:23:45.5Z", "2024-06-15T10:23:45.5Z"},
        {"2024-06-15T10:23:45+00:00", "2024-06-15T10:23:45Z"},
        {"2024-06-15T10:23:45-00:00", "2024-06-15T10:23:45Z"},
        {"2024-06-15T10:23:45+02:00", "2024-06-15T08:23:45Z"},
        {"2024-06-15 10:23:45+0200", "2024-06-15T08:23:45Z"},
        {"2024-06-15T10:23:45.75-0330", "2024-06-15T13:53:45.75Z"},
        {"2024-06-15T10:23:45+05:45", "2024-06-15T04:38:45Z"},
        {"2024-06-15T10:23:45+14:00", "2024-06-14T20:23:45Z"},
        {"2024-06-15T10:23:45-14:00", "2024-06-16T00:23:45Z"},
        {"2024-12-31T23:59:60Z", "2025-01-01T00:00:00Z"}, // a leap second
        {"2024-12-31T23:59:60.5+01:00", "2024-12-31T23:00:00.5Z"},
        {"0001-01-01T00:30:00+01:00", "out of range"},
        // out of range as a Date or Time column would be
        {"2023-02-29T10:23:45Z", "invalid"},
        {"2024-13-01T10:23:45Z", "invalid"},
        {"2024-06-15T24:00:00Z", "invalid"},
        {"2024-06-15T10:60:00", "invalid"},
        {"2024-06-15T10:23:61", "invalid"},
        // other forms
        {"2024/06/15T10:23:45", "invalid"},
        {"15.06.2024 10:23:45", "invalid"},
        {"2024-06-15_10:23:45", "invalid"},
        {"2024-06-15  10:23:45", "invalid"},
        {"2024-06-15T10:23", "invalid"},
        {"2024-06-15T10:23Z", "invalid"},
        {"2024-06-15", "invalid"},
        {"2024-06-15T10:23:45.", "invalid"},
        {"2024-06-15T10:23:45.Z", "invalid"},
        {"2024-06-15T10:23:45 Z", "invalid"},
        {"2024-06-15T10:23:45z", "invalid"},
        {"2024-06-15T10:23:45ZZ", "invalid"},
        {"2024-06-15T10:23:45+2", "invalid"},
        {"2024-06-15T10:23:45+02", "invalid"},
        {"2024-06-15T10:23:45+2:00", "invalid"},
        {"2024-06-15T10:23:45+02:0", "invalid"},
        {"2024-06-15T10:23:45+02-00", "invalid"},
        {"2024-06-15T10:23:45+020", "invalid"},
        {"2024-06-15T10:23:45+02:00:00", "invalid"},
        {"2024-06-15T10:23:45+02:60", "invalid"},
        {"2024-06-15T10:23:45+14:01", "invalid"},
        {"2024-06-15T10:23:45-15:00", "invalid"},
        {"2024-06-15T10:23:45+0a:00", "invalid"},
        {" 2024-06-15T10:23:45", "invalid"},
        {"2024-06-15T10:23:45 ", "invalid"},
        {"", "invalid"},
    };
    for (const auto& [text, utc] : cases) EXPECT_EQ(Utc(text), utc) << text;
}

} // namespace
