#include "export_fixture.h"

#include <gtest/gtest.h>

#include <regex>

using namespace export_test;

namespace {

const std::string kPlainLog =
    "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Sats;HDOP\r\n"
    "2024-06-15;10:23:44;0.000000;0.000000;0.0;0.0;3;99.9\r\n"
    "2024-06-15;10:23:45;50.0615;19.9376;0.1;219.1;13;1.2\r\n"
    "2024-06-15;10:23:46.5;50.0616;19.9377;1.5;220.5;14;1.1\r\n";

// A log with its fields cut at `separator` in place of ";".
std::string CutAt(const std::string& log, char separator) {
    std::string cut = log;
    for (char& c : cut)
        if (c == ';') c = separator;
    return cut;
}

// The same records cut at a TAB or a comma make the same documents, whether the
// header tells the separator or the user does.
TEST_F(ExportLogTest, TabAndCommaLogsWriteWhatTheSemicolonLogWrites) {
    // (a KMZ would differ by its log's time stamp where a second ticks between two runs)
    for (const Options& options : {Options{}, Options{.timed = true}, Options{.format = OutputFormat::Gpx},
                                   Options{.altitude = AltitudeSource::Msl}}) {
        const std::string expected = Export(kPlainLog, options);
        for (const char separator : {'\t', ','}) {
            SCOPED_TRACE(std::string("separator ") + separator);
            EXPECT_EQ(Export(CutAt(kPlainLog, separator), options), expected);
            Options told = options;
            told.separator = separator;
            EXPECT_EQ(Export(CutAt(kPlainLog, separator), told), expected);
        }
    }
    // a separator given cuts the header as it says, whatever it holds
    EXPECT_EQ(ErrorOf(CutAt(kPlainLog, ','), {.separator = ';'}), "Brak kolumny \"Longitude\" w nagłówku");
}

// Where commas cut the fields, a comma in a quoted value is no decimal point:
// the record is damaged, a time with it is no time, a data value keeps it.
TEST_F(ExportLogTest, InACommaLogACommaIsNeverAPoint) {
    const std::string header = "Date,Time,Latitude,Longitude,Alt_AGL,Speed\r\n";
    const std::string good = "2024-06-15,10:00:00,52.1,21.0,100,\"2,5\"\r\n";
    struct {
        std::string record;
        Options options;
        std::string firstReason;
    } cases[] = {
        {"x,x,\"50,06\",19.9,1,1\r\n", {}, "latitude \"\"50,06\"\" is not a number"},
        {"x,x,50.06,19.9,\"1,5\",1\r\n",
         {.altitude = AltitudeSource::Agl},
         "altitude \"\"1,5\"\" is not a number"},
        {"2024-06-15,\"10:00:01,5\",50.06,19.9,1,1\r\n",
         {.timed = true},
         "time \"\"10:00:01,5\"\" is not a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        Export(header + good + c.record, c.options);
        EXPECT_EQ(result.Damaged.count, 1u);
        EXPECT_EQ(result.Damaged.firstReason, c.firstReason);
    }
    // a data column with a comma in a value is text, written as logged
    const std::string track = Export(header + good, {.timed = true});
    EXPECT_NE(track.find("<gx:SimpleArrayData name=\"Speed\">"), std::string::npos);
    EXPECT_NE(track.find("<gx:value>\"2,5\"</gx:value>"), std::string::npos) << track;
    // nor a value to colour by
    const conversion::ColourMode bySpeed{.source = conversion::ColourMode::Source::Column, .column = "Speed"};
    EXPECT_NE(Export(header + good, {.colourBy = {bySpeed}}).find("no values"), std::string::npos);
}

// Columns named for their roles take them in place of the usual names; a name
// the header lacks is a missing column, named as the user named it.
TEST_F(ExportLogTest, NamedColumnsTakeTheirRoles) {
    const std::string log =
        "D;T;Lat;Lon;GAlt;Alt(m);Latitude;Longitude\r\n"
        "2024-06-15;10:23:45;50.1;19.1;12.5;230.5;1;2\r\n"
        "2024-06-15;10:23:46;50.2;19.2;13.5;231.5;1;2\r\n";
    conversion::ColumnNames names;
    names.latitude = "Lat";
    names.longitude = "Lon";
    names.agl = "GAlt";
    names.msl = "Alt(m)";
    names.date = "D";
    names.time = "T";
    EXPECT_NE(Export(log, {.altitude = AltitudeSource::Agl, .columns = names}).find("19.1,50.1,12.5\r\n"),
              std::string::npos);
    EXPECT_NE(Export(log, {.format = OutputFormat::Gpx, .columns = names}).find("<ele>230.5</ele>"),
              std::string::npos);
    const std::string track = Export(log, {.altitude = AltitudeSource::Msl, .timed = true, .columns = names});
    EXPECT_NE(track.find("<when>2024-06-15T10:23:46Z</when>"), std::string::npos);
    EXPECT_NE(track.find("<gx:coord>19.2 50.2 231.5</gx:coord>"), std::string::npos);
    EXPECT_NE(Export(log, {.altitude = AltitudeSource::Msl, .format = OutputFormat::Kmz, .columns = names})
                  .find("doc.kml"),
              std::string::npos);
    const conversion::ColourMode byAltitude;
    const std::string coloured =
        Export(log, {.altitude = AltitudeSource::Agl, .columns = names, .colourBy = {byAltitude}});
    EXPECT_NE(coloured.find("<name>12.5–12.6 m</name>"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("19.2,50.2,13.5"), std::string::npos);
    // no role's column is a data column; the rest are
    EXPECT_EQ(track.find("name=\"GAlt\""), std::string::npos);
    EXPECT_NE(track.find("name=\"Latitude\""), std::string::npos);

    conversion::ColumnNames missing;
    missing.latitude = "GPS_Lat";
    EXPECT_EQ(ErrorOf(log, {.columns = missing}), "Brak kolumny \"GPS_Lat\" w nagłówku");
    missing = names;
    missing.time = "Clock";
    EXPECT_EQ(ErrorOf(log, {.timed = true, .columns = missing}), "Brak kolumny \"Clock\" w nagłówku");
}

// A position in one column: two numbers by the value rule, latitude first; none
// or both zero is no fix; anything else that is not two numbers in range is
// damaged, and its header's name a header line.
TEST_F(ExportLogTest, APositionInOneColumn) {
    const std::string header = "Time,GPS,GAlt\r\n";
    const std::string good = "10:00:00,52.1 21.1,100\r\n";
    struct {
        std::string record;
        std::uint64_t damaged;
        std::string firstReason;
    } cases[] = {
        {"10:00:01,\" 52.2\t21.2 \",101\r\n", 0, ""},
        {"10:00:01,,101\r\n", 0, ""},
        {"10:00:01,0.000 0.0,101\r\n", 0, ""},
        {"10:00:01,GPS,GAlt\r\n", 0, ""},
        {"10:00:01,52.2,101\r\n", 1, "position \"52.2\" is not two numbers"},
        {"10:00:01,52.2 21.2 3,101\r\n", 1, "position \"52.2 21.2 3\" is not two numbers"},
        {"10:00:01,95 21,101\r\n", 1, "position \"95 21\" has its latitude out of range"},
        {"10:00:01,52 -181,101\r\n", 1, "position \"52 -181\" has its longitude out of range"},
        {"10:00:01,\"52,2 21,2\",101\r\n", 1, "position \"\"52,2 21,2\"\" is not two numbers"},
    };
    conversion::ColumnNames names;
    names.position = "GPS";
    names.agl = "GAlt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string track =
            Export(header + good + c.record, {.altitude = AltitudeSource::Agl, .columns = names});
        EXPECT_NE(track.find("21.1,52.1,100\r\n"), std::string::npos);
        EXPECT_EQ(track.find("21.2,52.2,101\r\n") != std::string::npos,
                  c.record.find("\" 52.2") != std::string::npos);
        EXPECT_EQ(result.Damaged.count, c.damaged);
        EXPECT_EQ(result.Damaged.firstReason, c.firstReason);
    }
}

// A date and time in one column, with its zone where it has one; the log's
// offset applies to the others alone.
TEST_F(ExportLogTest, ADateAndTimeInOneColumn) {
    struct {
        std::string value;
        std::string when; // none for a damaged record
    } cases[] = {
        {"2024-06-15T10:23:45", "2024-06-15T08:23:45Z"},
        {"2024-06-15 10:23:45.25", "2024-06-15T08:23:45.25Z"},
        {"2024-06-15T10:23:45Z", "2024-06-15T10:23:45Z"},
        {"2024-06-15T10:23:45-03:30", "2024-06-15T13:53:45Z"},
        {"2024-06-16T00:23:45+0100", "2024-06-15T23:23:45Z"},
        {"2024-06-15T10:23", ""},
        {"15.06.2024 10:23:45", ""},
    };
    conversion::ColumnNames names;
    names.datetime = "When";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string log =
            "When;Latitude;Longitude\r\n2024-06-15T00:00:00Z;50;19\r\n" + c.value + ";51;20\r\n";
        const std::string track = Export(log, {.timed = true, .utcOffsetMinutes = 120, .columns = names});
        EXPECT_NE(track.find("<when>2024-06-15T00:00:00Z</when>"), std::string::npos);
        if (c.when.empty()) {
            EXPECT_EQ(result.Damaged.firstReason, "datetime \"" + c.value + "\" is not a date and time");
        } else {
            EXPECT_NE(track.find("<when>" + c.when + "</when>"), std::string::npos);
            EXPECT_EQ(result.Damaged.count, 0u);
        }
        EXPECT_EQ(track.find("name=\"When\""), std::string::npos); // no data column
    }
}

} // namespace
