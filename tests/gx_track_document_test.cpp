/*
 * Tests the timed track, a KML gx:Track, through the ExportLogTest fixture: `Export` writes a log,
 * converts it and returns the written document, and `result` keeps the run's counts. The tests
 * cover the whole document for `kLog`, which altitude goes into the coordinates and which columns
 * become data arrays, empty and missing fields, and how data columns are typed. They also check
 * that very large escaped values fill their measured sections exactly and that a log changed
 * between the two passes fails without touching the earlier track.
 */
#include "export_fixture.h"

#include <gtest/gtest.h>

using namespace export_test;

namespace {

// The whole expected document for `kLog` with `timed` set and no UTC offset. Every `when` comes
// before every `gx:coord`, and each data column gets one array with one value per point. The
// default altitude is Alt_AGL, so the coordinates carry 0.1 and 1.5 while Alt_MSL (219.1, 220.5)
// appears only as a data column.
const std::string kTimedTrack = testing_support::ExpectedDocumentStart(
                                    "xmlns=\"http://www.opengis.net/kml/2.2\" "
                                    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"",
                                    false, "FLIGHT.CSV") +
                                "   <Schema id=\"trackData\">\r\n"
                                "    <gx:SimpleArrayField name=\"Alt_MSL\" type=\"float\">\r\n"
                                "     <displayName>Alt_MSL</displayName>\r\n"
                                "    </gx:SimpleArrayField>\r\n"
                                "    <gx:SimpleArrayField name=\"Speed\" type=\"float\">\r\n"
                                "     <displayName>Speed</displayName>\r\n"
                                "    </gx:SimpleArrayField>\r\n"
                                "    <gx:SimpleArrayField name=\"Sats\" type=\"float\">\r\n"
                                "     <displayName>Sats</displayName>\r\n"
                                "    </gx:SimpleArrayField>\r\n"
                                "    <gx:SimpleArrayField name=\"HDOP\" type=\"float\">\r\n"
                                "     <displayName>HDOP</displayName>\r\n"
                                "    </gx:SimpleArrayField>\r\n"
                                "   </Schema>\r\n"
                                "  <Placemark>\r\n"
                                "   <name>Flight 2024-06-15 10:23–10:23 UTC</name>\r\n"
                                "   <TimeSpan>\r\n"
                                "    <begin>2024-06-15T10:23:45Z</begin>\r\n"
                                "    <end>2024-06-15T10:23:46.5Z</end>\r\n"
                                "   </TimeSpan>\r\n"
                                "   <styleUrl>#brelquin</styleUrl>\r\n"
                                "   <gx:Track>\r\n"
                                "   <tessellate>1</tessellate>\r\n"
                                "   <altitudeMode>clampToGround</altitudeMode>\r\n"
                                "    <when>2024-06-15T10:23:45Z</when>\r\n"
                                "    <when>2024-06-15T10:23:46.5Z</when>\r\n"
                                "    <gx:coord>19.9376 50.0615 0.1</gx:coord>\r\n"
                                "    <gx:coord>19.9377 50.0616 1.5</gx:coord>\r\n"
                                "    <ExtendedData>\r\n"
                                "     <SchemaData schemaUrl=\"#trackData\">\r\n"
                                "      <gx:SimpleArrayData name=\"Alt_MSL\">\r\n"
                                "       <gx:value>219.1</gx:value>\r\n"
                                "       <gx:value>220.5</gx:value>\r\n"
                                "      </gx:SimpleArrayData>\r\n"
                                "      <gx:SimpleArrayData name=\"Speed\">\r\n"
                                "       <gx:value>28.8</gx:value>\r\n"
                                "       <gx:value>29.0</gx:value>\r\n"
                                "      </gx:SimpleArrayData>\r\n"
                                "      <gx:SimpleArrayData name=\"Sats\">\r\n"
                                "       <gx:value>13</gx:value>\r\n"
                                "       <gx:value>14</gx:value>\r\n"
                                "      </gx:SimpleArrayData>\r\n"
                                "      <gx:SimpleArrayData name=\"HDOP\">\r\n"
                                "       <gx:value>1.2</gx:value>\r\n"
                                "       <gx:value>1.1</gx:value>\r\n"
                                "      </gx:SimpleArrayData>\r\n"
                                "     </SchemaData>\r\n"
                                "    </ExtendedData>\r\n"
                                "   </gx:Track>\r\n"
                                "  </Placemark>\r\n"
                                " </Document>\r\n"
                                "</kml>\r\n";

// Compared byte for byte, CRLF line ends included.
TEST_F(ExportLogTest, TimedTrackInFull) {
    EXPECT_EQ(Export(kLog, {.timed = true}), kTimedTrack);
    EXPECT_EQ(result.EntryCount, 4u);
    EXPECT_EQ(result.ShortRecords, 0u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"FLIGHT.CSV", "FLIGHT.KML"})); // no section left behind
}

TEST_F(ExportLogTest, TimedTrackTakesItsAltitudeAndLeavesTheOtherAsData) {
    // With Alt_MSL chosen and `extrude` set, `extrude` comes before `tessellate`, and the altitude
    // mode changes from clampToGround to absolute.
    const std::string track = Export(kLog, {.altitude = AltitudeSource::Msl, .extrude = true, .timed = true});
    EXPECT_NE(track.find("   <extrude>1</extrude>\r\n   <tessellate>1</tessellate>\r\n"
                         "   <altitudeMode>absolute</altitudeMode>\r\n    <when>"),
              std::string::npos);
    // The coordinate's third value now comes from Alt_MSL.
    EXPECT_NE(track.find("<gx:coord>19.9376 50.0615 219.1</gx:coord>"), std::string::npos);
    // The column not used for altitude becomes a data array in its place.
    EXPECT_NE(track.find("<gx:SimpleArrayData name=\"Alt_AGL\">\r\n       <gx:value>0.1</gx:value>"),
              std::string::npos);
    // Alt_MSL appears neither as a schema field nor as a data array.
    EXPECT_EQ(track.find("name=\"Alt_MSL\""), std::string::npos);
    // ground without Alt_AGL: the coordinates' altitude is 0
    const std::string noAltitude = Export(
        "Time;Date;Longitude;Latitude;Odd & <column>\r\n"
        "10:00:00;01.02.2024;21,5;52,5;a&b\r\n",
        {.timed = true});
    // Comma decimals are written with points, and 01.02.2024 is read as day, month, year, giving
    // 2024-02-01; with no offset the time stays 10:00:00Z.
    EXPECT_NE(noAltitude.find("<when>2024-02-01T10:00:00Z</when>\r\n    <gx:coord>21.5 52.5 0</gx:coord>"),
              std::string::npos);
    // any other column, its name and values escaped
    EXPECT_NE(noAltitude.find("<gx:SimpleArrayField name=\"Odd &amp; &lt;column&gt;\" type=\"string\">\r\n"
                              "     <displayName>Odd &amp; &lt;column&gt;</displayName>"),
              std::string::npos);
    EXPECT_NE(noAltitude.find("<gx:value>a&amp;b</gx:value>"), std::string::npos);
}

// The header ends with two empty names, and its records have 7, 7 and 6 fields.
TEST_F(ExportLogTest, ARecordWithAnEmptyFieldGetsEmptyDataValues) {
    // an empty field keeps its place; a record that ends early keeps the values it has
    const std::string track = Export(
        "Date;Time;Latitude;Longitude;Alt_AGL;Speed;Sats;;\r\n"
        "2024-06-15;10:00:00;52.1;21.0;100;30;9\r\n"
        "2024-06-15;10:00:01;52.2;21.1;110;;8\r\n"
        "2024-06-15;10:00:02;52.3;21.2;120;32\r\n",
        {.timed = true});
    // The second record's empty Speed keeps its place as an empty `gx:value`.
    EXPECT_NE(track.find("      <gx:SimpleArrayData name=\"Speed\">\r\n"
                         "       <gx:value>30</gx:value>\r\n"
                         "       <gx:value/>\r\n"
                         "       <gx:value>32</gx:value>\r\n"),
              std::string::npos);
    // The third record ends after Speed, so its Sats value is empty.
    EXPECT_NE(track.find("      <gx:SimpleArrayData name=\"Sats\">\r\n"
                         "       <gx:value>9</gx:value>\r\n"
                         "       <gx:value>8</gx:value>\r\n"
                         "       <gx:value/>\r\n"),
              std::string::npos);
    // Only the third record counts as short: the first two reach Sats, and the empty names after
    // it are not counted.
    EXPECT_EQ(result.ShortRecords, 1u); // the empty names at the header's end count for nothing
}

// A timed track reads the log twice, measuring each section and then writing
// it at its place: values that escaping grows, and ones longer than a section's
// block, must fill their places exactly.
// A data column of numbers (or empty values) is a float array, its values as
// read; any other is a string array, its values as they stand, commas kept.
TEST_F(ExportLogTest, TimedDataColumnsAreNumbersOrText) {
    // Speed mixes "5,5", an empty field and a quoted " 6 ", and Note holds a comma, markup and a
    // digit. Sats is empty in every record.
    const std::string track = Export(
        "Date;Time;Latitude;Longitude;Speed;Note;Sats\r\n"
        "2024-06-15;10:00:00;52.1;21.0;5,5;a,b;\r\n"
        "2024-06-15;10:00:01;52.2;21.1;;<x>;\r\n"
        "2024-06-15;10:00:02;52.3;21.2;' 6 ';7;\r\n",
        {.timed = true});
    // A column with no values at all still gets type float. A single text value makes the whole
    // column a string array, so "7" stays text there.
    for (const char* expected : {
             "<gx:SimpleArrayField name=\"Speed\" type=\"float\">",
             "<gx:SimpleArrayField name=\"Note\" type=\"string\">",
             "<gx:SimpleArrayField name=\"Sats\" type=\"float\">",
             "<gx:SimpleArrayData name=\"Speed\">\r\n"
             "       <gx:value>5.5</gx:value>\r\n       <gx:value/>\r\n       <gx:value>6</gx:value>\r\n",
             "<gx:SimpleArrayData name=\"Note\">\r\n"
             "       <gx:value>a,b</gx:value>\r\n       <gx:value>&lt;x&gt;</gx:value>\r\n"
             "       <gx:value>7</gx:value>\r\n",
             "<gx:SimpleArrayData name=\"Sats\">\r\n"
             "       <gx:value/>\r\n       <gx:value/>\r\n       <gx:value/>\r\n",
         })
        EXPECT_NE(track.find(expected), std::string::npos) << expected;
}

TEST_F(ExportLogTest, TimedSectionsFillTheirMeasuredPlaces) {
    // Each of the 300 KiB of '&' escapes to the five bytes of "&amp;", about 1.5 MiB in all, which
    // is far more than the measured raw value.
    const std::string longValue(300 * 1024, '&');
    std::string log = "Date;Time;Latitude;Longitude;Note\r\n";
    for (int i = 0; i < 3000; ++i) {
        char record[64];
        std::snprintf(record, sizeof record, "2024-06-15;10:%02d:%02d;52,1;21.%d;", 10 + i / 60, 10 + i % 50,
                      i);
        char note[16];
        // Odd records get "<i>", which escapes and so grows; even ones get a plain "x", because
        // that format ignores the extra argument.
        std::snprintf(note, sizeof note, i % 2 ? "<%d>" : "x", i);
        log += record + (i == 1500 ? longValue : note) + "\r\n";
    }
    std::vector<std::uint64_t> reports;
    WriteBytes(logPath, log);
    ExportLog(OptionsFor({.timed = true}), [&](std::uint64_t done, std::uint64_t total) {
        // The total covers two passes, so it is twice the log's size.
        EXPECT_EQ(total, 2 * log.size());
        reports.push_back(done);
    });
    const std::string track = ReadBytes(OutputPath(OutputFormat::Kml));
    std::string escaped;
    for (std::size_t i = 0; i < longValue.size(); ++i) escaped += "&amp;";
    // Record 1501 is odd, so its "<1501>" is followed by even record 1502's "x", showing values
    // around the long one stay in order.
    EXPECT_NE(track.find("       <gx:value>&lt;1501&gt;</gx:value>\r\n       <gx:value>x</gx:value>"),
              std::string::npos);
    EXPECT_NE(track.find("<gx:value>" + escaped + "</gx:value>"), std::string::npos);
    // The last record, i = 2999, gives longitude 21.2999, and its coordinate directly precedes the
    // data.
    EXPECT_NE(track.find("<gx:coord>21.2999 52.1 0</gx:coord>\r\n    <ExtendedData>"), std::string::npos);
    // The closing tags come at the very end, so no section overran or fell short of its place.
    EXPECT_TRUE(
        track.ends_with("      </gx:SimpleArrayData>\r\n     </SchemaData>\r\n"
                        "    </ExtendedData>\r\n   </gx:Track>\r\n  </Placemark>\r\n"
                        " </Document>\r\n</kml>\r\n"));
    // the log read twice, the bar going forward only
    ASSERT_FALSE(reports.empty());
    // Progress never goes backward across the two passes and ends at exactly twice the log's size.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 2 * log.size());
}

TEST_F(ExportLogTest, ALogChangedBetweenATimedTracksPassesFailsAndKeepsTheEarlierTrack) {
#ifdef _WIN32
    // Skipped on Windows, because the log's share mode keeps every other writer out.
    GTEST_SKIP() << "the log's share mode keeps every other writer out";
#endif
    WriteBytes(logPath, kLog);
    // An earlier track already exists, so the test can check that it survives.
    WriteBytes(OutputPath(OutputFormat::Kml), "earlier track");
    try {
        ExportLog(OptionsFor({.timed = true}), [&](std::uint64_t done, std::uint64_t) {
            // another program changes a value, once the first pass has read it
            std::string changed = kLog;
            // "28.8" becomes "2<.8", which has the same length, so the log's size does not change;
            // only the content does.
            changed.replace(changed.find("28.8"), 4, "2<.8");
            // The log is rewritten at the end of the first pass, after that pass has read it and
            // before the second reads it.
            if (done == kLog.size()) WriteBytes(logPath, changed);
        });
        ADD_FAILURE() << "the run went through a changed log";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "The log changed while it was read");
    }
    // The failed run leaves the earlier track's bytes untouched.
    EXPECT_EQ(ReadBytes(OutputPath(OutputFormat::Kml)), "earlier track");
    // No other file is left in the folder.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"FLIGHT.CSV", "FLIGHT.KML"}));
}

} // namespace
