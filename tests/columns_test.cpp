#include "conversion/log/byte_source.h"
#include "conversion/log/columns.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The columns as the window finds them, its lines cut at ";".
conversion::Columns FindColumns(const std::string& log) {
    conversion::MemorySource source(log);
    return conversion::ReadHeader(source, ';').columns;
}

TEST(FindColumnsTest, PlacesAmongTheHeaderFields) {
    struct {
        std::string header;
        std::size_t latitude, longitude;
        std::optional<std::size_t> altitude;
    } cases[] = {
        {"Time;Latitude;Longitude;Alt_AGL", 1, 2, 3},
        {"Date;Time;Latitude;Longitude;Alt_AGL", 2, 3, 4},
        {"Latitude;Longitude;Alt_AGL", 0, 1, 2},
        {"Time;Latitude;Longitude", 1, 2, std::nullopt},
        {"Time; Latitude;Longitude;Alt_AGL", 1, 2, 3},
        {"Time;  Latitude;Longitude;Alt_AGL", 1, 2, 3},
        {"a;;b;Latitude;Longitude;Alt_AGL", 3, 4, 5}, // empty fields keep their places
        {";Latitude;Longitude;;Alt_AGL", 1, 2, 4},
        {"\xEF\xBB\xBFLatitude;Longitude;Alt_AGL", 0, 1, 2}, // a byte-order mark is no field's
        {"'x;y';Latitude;Longitude;Alt_AGL", 1, 2, 3},       // nor is a quoted semicolon a separator
        {"GPS_Latitude;GPS_Longitude;Alt_AGL_m", 0, 1, 2},
        {"Alt_AGL;Longitude;Latitude", 2, 1, 0},
        {"Latitude;Latitude;Longitude", 0, 2, std::nullopt}, // the first occurrence counts
        {"Time;Latitude;Longitude;Alt_AGL", 1, 2, 3},
        {"Date,Time,Latitude;Longitude;Alt_AGL", 0, 1, 2},
        {"Latitude;Longitude Alt_AGL", 0, 1, std::nullopt},           // shares the longitude's field
        {"Time;Lati\rtude;Longitude\r\nAlt_AGL", 1, 2, std::nullopt}, // the first line's text only
        {"Time;Latitude;Longitude\0;Alt_AGL"s, 1, 2, std::nullopt},   // no field past a NUL
    };
    for (const auto& c : cases) {
        auto columns = FindColumns(c.header);
        EXPECT_EQ(columns.latitude, c.latitude) << c.header;
        EXPECT_EQ(columns.longitude, c.longitude) << c.header;
        EXPECT_EQ(columns.altitude, c.altitude) << c.header;
    }
}

// A header longer than the reader's block, its names far into it.
TEST(FindColumnsTest, HeaderOfAnyLength) {
    const std::string filler(3 << 20, 'x');
    auto columns = FindColumns("Time;" + filler + ";;Latitude;" + filler + "Longitude;Alt_AGL" + filler +
                               "\r\n1;2;3;4\r\n");
    EXPECT_EQ(columns.latitude, 3u);
    EXPECT_EQ(columns.longitude, 4u);
    EXPECT_EQ(columns.altitude, 5u);
}

// Names matched exactly are read as values are: blanks and one pair of quotes
// around them go, as does a byte-order mark before the header; an empty one
// names nothing, and empty fields at the end do not widen the header.
TEST(ReadHeaderTest, NamesAsValuesRead) {
    struct {
        std::string header;
        std::vector<std::string> names;
        std::size_t width;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "Date;\"Time\"; Sats\t;' HDOP ';Latitude;Longitude",
         {"Date", "Time", "Sats", "HDOP", "Latitude", "Longitude"},
         6},
        {"Date;;Latitude;Longitude;;\t;", {"Date", "", "Latitude", "Longitude", "", "", ""}, 4},
        {"\xEF\xBB"
         "Date;Latitude;Longitude",
         {"\xEF\xBB"
          "Date",
          "Latitude", "Longitude"},
         3},                                                                     // no mark
        {"Latitude;Longitude;'Time\"", {"Latitude", "Longitude", "'Time\""}, 3}, // quotes unmatched
    };
    for (const auto& c : cases) {
        const std::string log = c.header + "\r\n1;2\r\n";
        conversion::MemorySource source(log);
        const conversion::Header header = conversion::ReadHeader(source);
        EXPECT_EQ(header.names, c.names) << c.header;
        EXPECT_EQ(header.width, c.width) << c.header;
        EXPECT_EQ(header.Named(""), std::nullopt) << c.header;
    }
    const std::string log =
        "\xEF\xBB\xBF"
        "Date;Time;\"Sats\";Latitude;Longitude\n";
    conversion::MemorySource source(log);
    const conversion::Header header = conversion::ReadHeader(source);
    EXPECT_EQ(header.Named("Date"), 0u);
    EXPECT_EQ(header.Named("Sats"), 2u);
}

TEST(FindColumnsTest, MissingLatitudeOrLongitudeStops) {
    struct {
        std::string header;
        std::string message;
    } cases[] = {
        {"", "Brak kolumny \"Latitude\" w nagłówku"},
        {"Time;Longitude;Alt_AGL", "Brak kolumny \"Latitude\" w nagłówku"},
        {"Time;latitude;longitude", "Brak kolumny \"Latitude\" w nagłówku"}, // case counts
        {"Time;Latitude;Alt_AGL", "Brak kolumny \"Longitude\" w nagłówku"},
        {"Date,Time,Latitude,Longitude,Alt_AGL", "Brak kolumny \"Longitude\" w nagłówku"},
        {"Time;Latitude\0;Longitude"s, "Brak kolumny \"Longitude\" w nagłówku"},
        {"Time;'Latitude;Longitude';Alt_AGL", "Brak kolumny \"Longitude\" w nagłówku"}, // one field
    };
    for (const auto& c : cases) {
        try {
            FindColumns(c.header);
            ADD_FAILURE() << "no error for " << c.header;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.what(), c.message) << c.header;
        }
    }
}

// Where no separator is given, the header's first of ";", TAB and "," outside
// quotes cuts it; the columns' places follow.
TEST(ReadHeaderTest, TheSeparatorIsTheFirstTheHeaderHoldsOutsideQuotes) {
    struct {
        std::string header;
        char separator;
        std::size_t latitude, longitude;
    } cases[] = {
        {"Date;Time;Latitude;Longitude", ';', 2, 3},
        {"Date\tTime\tLatitude\tLongitude", '\t', 2, 3},
        {"Date,Time,Latitude,Longitude", ',', 2, 3},
        {"\"a;b\",Latitude,Longitude", ',', 1, 2}, // a quoted ";" before the ","
        {"'x\ty',Latitude,Longitude", ',', 1, 2},
        {"Latitude,x;Longitude", ';', 0, 1},
        {"Latitude\tLongitude;", ';', 0, 0},
        {"Latitude,Longitude\tAlt_AGL", '\t', 0, 0},
        {"\xEF\xBB\xBFLatitude,Longitude", ',', 0, 1},
    };
    for (const auto& c : cases) {
        const std::string log = c.header + "\n1;2\n";
        conversion::MemorySource source(log);
        try {
            const conversion::Header header = conversion::ReadHeader(source);
            EXPECT_EQ(header.separator, c.separator) << c.header;
            EXPECT_EQ(header.columns.latitude, c.latitude) << c.header;
            EXPECT_EQ(header.columns.longitude, c.longitude) << c.header;
        } catch (const platform::Error& e) {
            // Latitude and Longitude in one field: the second counts as absent
            EXPECT_EQ(c.latitude, c.longitude) << c.header;
            EXPECT_STREQ(e.what(), "Brak kolumny \"Longitude\" w nagłówku") << c.header;
        }
    }
}

TEST(ReadHeaderTest, AGivenSeparatorCutsTheHeaderWhateverItHolds) {
    const std::string log = "Date;Time,Latitude,Longitude\n";
    conversion::MemorySource source(log);
    const conversion::Header header = conversion::ReadHeader(source, ',');
    EXPECT_EQ(header.separator, ',');
    EXPECT_EQ(header.Named("Date;Time"), 0u);
    EXPECT_EQ(header.columns.longitude, 2u);
}

} // namespace
