#include "conversion/convert_log.h"
#include "conversion/errors.h"
#include "conversion/export_log.h"
#include "conversion/output_path.h"
#include "conversion/zip_sink.h"
#include "platform/errors.h"
#include "expected_track.h"
#include "test_support.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using conversion::AltitudeSource;
using conversion::ExportLog;
using conversion::ExportOptions;
using conversion::OutputFormat;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using namespace std::string_literals;

namespace {

const std::string kLog =
    "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Speed;Sats;HDOP\r\n"
    "2024-06-15;10:23:44;0.000000;0.000000;0.0;0.0;0.0;3;99.9\r\n"
    "2024-06-15;10:23:45;50,0615;19,9376;0.1;219.1;28.8;13;1.2\r\n"
    "2024-06-15;10:23:46.5;50.0616;19.9377;1.5;220.5;29.0;14;1.1\r\n";

struct Options {
    AltitudeSource altitude = AltitudeSource::Ground;
    bool extrude = false, timed = false;
    int utcOffsetMinutes = 0;
    OutputFormat format = OutputFormat::Kml;
    bool skipBadLines = false;
};

class ExportLogTest : public ::testing::Test {
protected:
    // Writes the log, exports it and returns the output.
    std::string Export(const std::string& log, const Options& o = {}) {
        WriteBytes(logPath, log);
        result = ExportLog(OptionsFor(o));
        return ReadBytes(OutputPath(o.format));
    }
    // The run's error message, the log written first; after its line's number
    // where it is about a line, as trasolin-convert shows it.
    std::string ErrorOf(const std::string& log, const Options& o = {}) {
        WriteBytes(logPath, log);
        try {
            ExportLog(OptionsFor(o));
        } catch (const conversion::LineError& e) {
            return "line " + std::to_string(e.LineNumber()) + ": " + e.what();
        } catch (const platform::Error& e) {
            return e.what();
        }
        return "no error";
    }
    ExportOptions OptionsFor(const Options& o) const {
        ExportOptions options;
        options.LogFileName = logPath;
        options.Altitude = o.altitude;
        options.Extrude = o.extrude;
        options.Timed = o.timed;
        options.UtcOffsetMinutes = o.utcOffsetMinutes;
        options.Format = o.format;
        options.SkipBadLines = o.skipBadLines;
        return options;
    }
    std::string OutputPath(OutputFormat format) const {
        return dir.File(format == OutputFormat::Kml   ? "FLIGHT.KML"
                        : format == OutputFormat::Kmz ? "FLIGHT.KMZ"
                                                      : "FLIGHT.GPX");
    }

    TempDir dir;
    std::string logPath = dir.File("FLIGHT.CSV");
    conversion::ExportResult result;
};

// The altitude the options choose: the window's own document on the ground and
// at Alt_AGL, which the window's ConvertLog writes alike; the OGC's namespace for
// the rest, with its altitude mode, extrude and coordinates.
TEST_F(ExportLogTest, AltitudeChoosesTheDocument) {
    const std::string agl = "19.9376,50.0615,0.1\r\n19.9377,50.0616,1.5\r\n";
    const std::string msl = "19.9376,50.0615,219.1\r\n19.9377,50.0616,220.5\r\n";
    const std::string ogc = "xmlns=\"http://www.opengis.net/kml/2.2\"";
    const std::string placemark =
        "  <Placemark>\r\n"
        "   <name>Flight</name>\r\n"
        "   <styleUrl>#brelquin</styleUrl>\r\n"
        "   <LineString>\r\n";
    const std::string tail =
        "            </coordinates>\r\n"
        "   </LineString>\r\n"
        "  </Placemark>\r\n"
        " </Document>\r\n"
        "</kml>\r\n";
    struct {
        Options options;
        bool window; // the window's document
        std::string mode, coordinates;
    } cases[] = {
        {{.altitude = AltitudeSource::Ground}, true, "clampToGround", agl},
        {{.altitude = AltitudeSource::Agl}, true, "relativeToGround", agl},
        {{.altitude = AltitudeSource::Msl}, false, "absolute", msl},
        {{.altitude = AltitudeSource::Msl, .extrude = true}, false, "absolute", msl},
        {{.altitude = AltitudeSource::Agl, .extrude = true}, false, "relativeToGround", agl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + (c.options.extrude ? " extruded" : ""));
        const bool flat = c.mode == "clampToGround";
        const std::string expected =
            c.window ? testing_support::ExpectedTrack(c.coordinates, flat)
                     : testing_support::ExpectedDocumentStart(ogc, c.options.extrude) + placemark +
                           (c.options.extrude ? "   <extrude>1</extrude>\r\n" : "") +
                           "   <tessellate>1</tessellate>\r\n   <altitudeMode>" + c.mode +
                           "</altitudeMode>\r\n    <coordinates>\r\n" + c.coordinates + tail;
        EXPECT_EQ(Export(kLog, c.options), expected);
        EXPECT_EQ(result.EntryCount, 4u);
        if (!c.window) continue;
        EXPECT_EQ(conversion::ConvertLog({logPath, flat}), 4u);
        EXPECT_EQ(ReadBytes(OutputPath(OutputFormat::Kml)), expected);
    }
    // and a log without Alt_AGL gets the window's two-value tuples
    EXPECT_EQ(Export("Latitude;Longitude\r\n52.1;21.0\r\n"), testing_support::ExpectedTrack("21.0,52.1\r\n"));
}

const std::string kTimedTrack = testing_support::ExpectedDocumentStart(
                                    "xmlns=\"http://www.opengis.net/kml/2.2\" "
                                    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"") +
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
                                "   <name>Flight</name>\r\n"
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

TEST_F(ExportLogTest, TimedTrackInFull) {
    EXPECT_EQ(Export(kLog, {.timed = true}), kTimedTrack);
    EXPECT_EQ(result.EntryCount, 4u);
    EXPECT_EQ(result.ShortRecords, 0u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"FLIGHT.CSV", "FLIGHT.KML"})); // no section left behind
}

TEST_F(ExportLogTest, TimedTrackTakesItsAltitudeAndLeavesTheOtherAsData) {
    const std::string track = Export(kLog, {.altitude = AltitudeSource::Msl, .extrude = true, .timed = true});
    EXPECT_NE(track.find("   <extrude>1</extrude>\r\n   <tessellate>1</tessellate>\r\n"
                         "   <altitudeMode>absolute</altitudeMode>\r\n    <when>"),
              std::string::npos);
    EXPECT_NE(track.find("<gx:coord>19.9376 50.0615 219.1</gx:coord>"), std::string::npos);
    EXPECT_NE(track.find("<gx:SimpleArrayData name=\"Alt_AGL\">\r\n       <gx:value>0.1</gx:value>"),
              std::string::npos);
    EXPECT_EQ(track.find("name=\"Alt_MSL\""), std::string::npos);
    // ground without Alt_AGL: the coordinates' altitude is 0
    const std::string noAltitude = Export(
        "Time;Date;Longitude;Latitude;Odd & <column>\r\n"
        "10:00:00;01.02.2024;21,5;52,5;a&b\r\n",
        {.timed = true});
    EXPECT_NE(noAltitude.find("<when>2024-02-01T10:00:00Z</when>\r\n    <gx:coord>21.5 52.5 0</gx:coord>"),
              std::string::npos);
    // any other column, its name and values escaped
    EXPECT_NE(noAltitude.find("<gx:SimpleArrayField name=\"Odd &amp; &lt;column&gt;\" type=\"string\">\r\n"
                              "     <displayName>Odd &amp; &lt;column&gt;</displayName>"),
              std::string::npos);
    EXPECT_NE(noAltitude.find("<gx:value>a&amp;b</gx:value>"), std::string::npos);
}

TEST_F(ExportLogTest, ARecordWithAnEmptyFieldGetsEmptyDataValues) {
    // an empty field keeps its place; a record that ends early keeps the values it has
    const std::string track = Export(
        "Date;Time;Latitude;Longitude;Alt_AGL;Speed;Sats;;\r\n"
        "2024-06-15;10:00:00;52.1;21.0;100;30;9\r\n"
        "2024-06-15;10:00:01;52.2;21.1;110;;8\r\n"
        "2024-06-15;10:00:02;52.3;21.2;120;32\r\n",
        {.timed = true});
    EXPECT_NE(track.find("      <gx:SimpleArrayData name=\"Speed\">\r\n"
                         "       <gx:value>30</gx:value>\r\n"
                         "       <gx:value/>\r\n"
                         "       <gx:value>32</gx:value>\r\n"),
              std::string::npos);
    EXPECT_NE(track.find("      <gx:SimpleArrayData name=\"Sats\">\r\n"
                         "       <gx:value>9</gx:value>\r\n"
                         "       <gx:value>8</gx:value>\r\n"
                         "       <gx:value/>\r\n"),
              std::string::npos);
    EXPECT_EQ(result.ShortRecords, 1u); // the empty names at the header's end count for nothing
}

// A timed track reads the log twice, measuring each section and then writing
// it at its place: values that escaping grows, and ones longer than a section's
// block, must fill their places exactly.
// A data column of numbers (or empty values) is a float array, its values as
// read; any other is a string array, its values as they stand, commas kept.
TEST_F(ExportLogTest, TimedDataColumnsAreNumbersOrText) {
    const std::string track = Export(
        "Date;Time;Latitude;Longitude;Speed;Note;Sats\r\n"
        "2024-06-15;10:00:00;52.1;21.0;5,5;a,b;\r\n"
        "2024-06-15;10:00:01;52.2;21.1;;<x>;\r\n"
        "2024-06-15;10:00:02;52.3;21.2;' 6 ';7;\r\n",
        {.timed = true});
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
    const std::string longValue(300 * 1024, '&');
    std::string log = "Date;Time;Latitude;Longitude;Note\r\n";
    for (int i = 0; i < 3000; ++i) {
        char record[64];
        std::snprintf(record, sizeof record, "2024-06-15;10:%02d:%02d;52,1;21.%d;", 10 + i / 60, 10 + i % 50,
                      i);
        char note[16];
        std::snprintf(note, sizeof note, i % 2 ? "<%d>" : "x", i);
        log += record + (i == 1500 ? longValue : note) + "\r\n";
    }
    std::vector<std::uint64_t> reports;
    WriteBytes(logPath, log);
    ExportLog(OptionsFor({.timed = true}), [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 2 * log.size());
        reports.push_back(done);
    });
    const std::string track = ReadBytes(OutputPath(OutputFormat::Kml));
    std::string escaped;
    for (std::size_t i = 0; i < longValue.size(); ++i) escaped += "&amp;";
    EXPECT_NE(track.find("       <gx:value>&lt;1501&gt;</gx:value>\r\n       <gx:value>x</gx:value>"),
              std::string::npos);
    EXPECT_NE(track.find("<gx:value>" + escaped + "</gx:value>"), std::string::npos);
    EXPECT_NE(track.find("<gx:coord>21.2999 52.1 0</gx:coord>\r\n    <ExtendedData>"), std::string::npos);
    EXPECT_TRUE(
        track.ends_with("      </gx:SimpleArrayData>\r\n     </SchemaData>\r\n"
                        "    </ExtendedData>\r\n   </gx:Track>\r\n  </Placemark>\r\n"
                        " </Document>\r\n</kml>\r\n"));
    // the log read twice, the bar going forward only
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 2 * log.size());
}

// A timed KMZ's run in its phases, each with its share of the bar by its bytes:
// the log measured, the log written, the staged document packed into the zip.
TEST_F(ExportLogTest, ATimedKmzsPhasesShareTheBarByTheirBytes) {
    std::string log = "Date;Time;Latitude;Longitude;Alt_AGL;Speed\r\n";
    for (int i = 0; i < 20000; ++i) {
        char record[96];
        std::snprintf(record, sizeof record, "2024-06-15;%02d:%02d:%02d;52.%06d;21.%06d;120;%d\r\n", i / 3600,
                      i / 60 % 60, i % 60, i, i, i % 90);
        log += record;
    }
    WriteBytes(logPath, log);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    ExportLog(OptionsFor({.timed = true, .format = OutputFormat::Kmz}),
              [&](std::uint64_t done, std::uint64_t total) { reports.emplace_back(done, total); });
    const std::uint64_t document =
        testing_support::ReadOnlyZipEntry(ReadBytes(OutputPath(OutputFormat::Kmz))).data.size();

    ASSERT_FALSE(reports.empty());
    // once the log is measured, the total is the log twice and the document's
    // points; the document's head and end are a few hundred bytes
    const std::uint64_t total = reports.back().second;
    EXPECT_LE(total, 2 * log.size() + document);
    EXPECT_GE(total + 1000, 2 * log.size() + document);
    EXPECT_EQ(reports.back().first, total);
    double before = 0;
    std::size_t packing = 0;
    for (const auto& [done, reportTotal] : reports) {
        const double share = static_cast<double>(done) / reportTotal;
        // a total reckoned while measuring moves it back a little at most
        EXPECT_GE(share + 0.01, before) << done << " of " << reportTotal;
        before = std::max(before, share);
        if (done > 2 * log.size()) {
            EXPECT_EQ(reportTotal, total);
            ++packing;
        }
    }
    // the packing has its steps, after the log's passes left room for it
    EXPECT_GE(packing, 2u);
    const auto written = std::find_if(reports.begin(), reports.end(),
                                      [&](const auto& report) { return report.first == 2 * log.size(); });
    ASSERT_NE(written, reports.end());
    EXPECT_LT(written->first * 100 / written->second, 80u);
}

TEST_F(ExportLogTest, ALogChangedBetweenATimedTracksPassesFailsAndKeepsTheEarlierTrack) {
#ifdef _WIN32
    GTEST_SKIP() << "the log's share mode keeps every other writer out";
#endif
    WriteBytes(logPath, kLog);
    WriteBytes(OutputPath(OutputFormat::Kml), "earlier track");
    try {
        ExportLog(OptionsFor({.timed = true}), [&](std::uint64_t done, std::uint64_t) {
            // another program changes a value, once the first pass has read it
            std::string changed = kLog;
            changed.replace(changed.find("28.8"), 4, "2<.8");
            if (done == kLog.size()) WriteBytes(logPath, changed);
        });
        ADD_FAILURE() << "the run went through a changed log";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "The log changed while it was read");
    }
    EXPECT_EQ(ReadBytes(OutputPath(OutputFormat::Kml)), "earlier track");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"FLIGHT.CSV", "FLIGHT.KML"}));
}

TEST_F(ExportLogTest, DamagedValuesGoOutAsWellFormedXml) {
    const std::string track = Export(
        "Date;Time;Latitude;Longitude;Note\"x\r\n"
        "2024-06-15;10:00:00;52,1;21.0;a\x01"
        "b\xFF\r\n",
        {.timed = true});
    EXPECT_NE(track.find("<gx:coord>21.0 52.1 0</gx:coord>"), std::string::npos);
    EXPECT_NE(track.find("<gx:value>a\xEF\xBF\xBD"
                         "b\xEF\xBF\xBD</gx:value>"),
              std::string::npos);
    // a quote in a column's name, inside an attribute's quotes
    EXPECT_NE(track.find("<gx:SimpleArrayData name=\"Note&quot;x\">"), std::string::npos);
    // a TAB in a column's name as a reference there, which a reader reads back as a
    // TAB (one written as it stands reads as a space); as it stands in the text
    const std::string tabbed = Export(
        "Date;Time;Latitude;Longitude;Sat\tUsed\r\n"
        "2024-06-15;10:00:00;52,1;21.0;7\r\n",
        {.timed = true});
    EXPECT_NE(tabbed.find("<gx:SimpleArrayField name=\"Sat&#9;Used\" type=\"float\">\r\n"
                          "     <displayName>Sat\tUsed</displayName>"),
              std::string::npos);
    EXPECT_NE(tabbed.find("<gx:SimpleArrayData name=\"Sat&#9;Used\">"), std::string::npos);
}

// The output goes where the naming rule says (its table is TrackPathTest's),
// and a GPX's track bears the log's name.
TEST_F(ExportLogTest, OutputsAreNamedAsTheTrackIs) {
    for (const std::string log : {"F.CSV", "ab", "lot.txt"}) {
        WriteBytes(dir.File(log), "Latitude;Longitude\r\n52.1;21.0\r\n");
        ExportOptions options;
        options.LogFileName = dir.File(log);
        options.Format = OutputFormat::Gpx;
        ExportLog(options);
        const std::string output = conversion::OutputPathFor(options.LogFileName, "GPX");
        EXPECT_TRUE(std::filesystem::exists(output)) << output;
        EXPECT_NE(ReadBytes(output).find("<name>" + log + "</name>"), std::string::npos);
    }
}

TEST_F(ExportLogTest, UtcOffsetAcrossMidnightAndAYearEnd) {
    const std::string log =
        "Date;Time;Latitude;Longitude\r\n"
        "2024-01-01;01:30:00;52.1;21.0\r\n"
        "2024/01/01;02:30:00;52.1;21.0\r\n";
    const std::string track = Export(log, {.timed = true, .utcOffsetMinutes = 120});
    EXPECT_NE(track.find("<begin>2023-12-31T23:30:00Z</begin>\r\n    <end>2024-01-01T00:30:00Z</end>"),
              std::string::npos);
    EXPECT_NE(track.find("<when>2023-12-31T23:30:00Z</when>\r\n    <when>2024-01-01T00:30:00Z</when>"),
              std::string::npos);
    const std::string gpx = Export(log, {.utcOffsetMinutes = -60, .format = OutputFormat::Gpx});
    EXPECT_NE(gpx.find("<time>2024-01-01T02:30:00Z</time>"), std::string::npos);
}

TEST_F(ExportLogTest, MissingColumnsFailAsAMissingLatitudeDoes) {
    struct {
        std::string header;
        Options options;
        std::string message;
    } cases[] = {
        {"Date;Time;Latitude;Longitude;Alt_AGL",
         {.altitude = AltitudeSource::Msl},
         "Brak kolumny \"Alt_MSL\" w nagłówku"},
        {"Time;Latitude;Longitude;Alt_AGL", {.timed = true}, "Brak kolumny \"Date\" w nagłówku"},
        {"Date;Latitude;Longitude;Alt_AGL", {.timed = true}, "Brak kolumny \"Time\" w nagłówku"},
        // Date and Time are those exact names
        {"DateTime;GPSTime;Latitude;Longitude", {.timed = true}, "Brak kolumny \"Date\" w nagłówku"},
        {"Date;GPSTime;Latitude;Longitude", {.timed = true}, "Brak kolumny \"Time\" w nagłówku"},
        {"Date;Time;Lat;Longitude", {.timed = true}, "Brak kolumny \"Latitude\" w nagłówku"},
        {"Date;Time;Latitude;Longitude", {.format = OutputFormat::Gpx}, "no error"},
        {"Date;GPSTime;Latitude;Longitude", {.format = OutputFormat::Gpx}, "no error"}, // a GPX without times
        {"Date;GPSTime;Latitude;Longitude", {.timed = true, .format = OutputFormat::Gpx}, "no error"},
        {"Date;Time;Latitude;Longitude", {.altitude = AltitudeSource::Agl, .extrude = true}, "no error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::filesystem::remove(OutputPath(c.options.format));
        EXPECT_EQ(ErrorOf(c.header + "\r\n2024-06-15;10:00:00;52.1;21.0;100\r\n", c.options), c.message);
        EXPECT_EQ(std::filesystem::exists(OutputPath(c.options.format)), c.message == "no error");
    }
}

// A record whose values cannot be drawn is left out of every output and counted,
// with the first one's line and the reason, naming its first failing field as
// the log has it; one without fix is left out silently.
TEST_F(ExportLogTest, DamagedRecordsAreLeftOutAndCounted) {
    const std::string header = "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL\r\n";
    const std::string good = "2024-06-15;10:00:00;52.1;21.0;100;300\r\n";
    struct {
        std::string records;
        Options options;
        std::uint64_t count;
        std::uint64_t firstLine;
        std::string firstReason;
    } cases[] = {
        {"x;x;50.06&<1600;19.9;1;1\r\nx;x;95;19.9;1;1\r\n",
         {},
         2,
         3,
         "latitude \"50.06&<1600\" is not a number"},
        {"x;x;0;0;1;1\r\nx;x;;19.9;1;1\r\nx;x;NaN;inf;1;1\r\n",
         {},
         1,
         5,
         "longitude \"inf\" is not a number"},
        {"x;x;52;181;1;1\r\n", {.format = OutputFormat::Kmz}, 1, 3, "longitude \"181\" is out of range"},
        {"x;x;52;21;' ';1\r\n", {.altitude = AltitudeSource::Agl}, 1, 3, "altitude \"' '\" is empty"},
        {"x;x;52;21;1;1 m\r\n", {.altitude = AltitudeSource::Msl}, 1, 3, "altitude \"1 m\" is not a number"},
        {"x;x;52;21;1;1 m\r\n", {.format = OutputFormat::Gpx}, 1, 3, "altitude \"1 m\" is not a number"},
        {"2024-13-01;10:00:00;52;21;1;1\r\n", {.timed = true}, 1, 3, "date \"2024-13-01\" is not a date"},
        {"2024-06-15;10h00;52;21;1;1\r\n",
         {.format = OutputFormat::Gpx},
         1,
         3,
         "time \"10h00\" is not a time"},
        {"2024-06-15;\x1B[2J;52;21;1;1\r\n", {.timed = true}, 1, 3, "time \"\x1B[2J\" is not a time"},
        // a record cut short stops the run unless it is the last, or the user asks to go on
        {"x;x;52\r\n\r\n\0\0\0"s, {}, 1, 3, "longitude is missing: the record is cut short"},
        {"x;x;52;21\r\nx;x;53;22;1;1\r\n",
         {.altitude = AltitudeSource::Agl, .skipBadLines = true},
         1,
         3,
         "altitude is missing: the record is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        const std::string output = Export(header + good + c.records, c.options);
        EXPECT_EQ(result.Damaged.count, c.count);
        EXPECT_EQ(result.Damaged.firstLine, c.firstLine);
        EXPECT_EQ(result.Damaged.firstReason, c.firstReason);
        if (c.options.format == OutputFormat::Kml) {
            EXPECT_EQ(output.find("19.9"), std::string::npos);
        }
    }
    // a record cut short before the last stops the run, as the window's does
    EXPECT_EQ(ErrorOf(header + good + "x;x;52;21\r\n" + good, {.altitude = AltitudeSource::Agl}),
              "line 3: List index out of bounds (4)");
}

TEST_F(ExportLogTest, GpxInFull) {
    EXPECT_EQ(Export(kLog, {.utcOffsetMinutes = 120, .format = OutputFormat::Gpx}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<gpx version=\"1.1\" creator=\"Trasolin " TRASOLIN_VERSION
              "\" "
              "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
              " <trk>\r\n"
              "  <name>FLIGHT.CSV</name>\r\n"
              "  <trkseg>\r\n"
              "   <trkpt lat=\"50.0615\" lon=\"19.9376\">\r\n"
              "    <ele>219.1</ele>\r\n"
              "    <time>2024-06-15T08:23:45Z</time>\r\n"
              "    <sat>13</sat>\r\n"
              "    <hdop>1.2</hdop>\r\n"
              "   </trkpt>\r\n"
              "   <trkpt lat=\"50.0616\" lon=\"19.9377\">\r\n"
              "    <ele>220.5</ele>\r\n"
              "    <time>2024-06-15T08:23:46.5Z</time>\r\n"
              "    <sat>14</sat>\r\n"
              "    <hdop>1.1</hdop>\r\n"
              "   </trkpt>\r\n"
              "  </trkseg>\r\n"
              " </trk>\r\n"
              "</gpx>\r\n");
}

TEST_F(ExportLogTest, TimedChangesNothingInAGpx) {
    const std::string gpx = Export(kLog, {.format = OutputFormat::Gpx});
    EXPECT_EQ(Export(kLog, {.timed = true, .format = OutputFormat::Gpx}), gpx);
}

TEST_F(ExportLogTest, GpxLeavesOutWhatItsTypesCannotTake) {
    const std::string gpx = Export(
        "Latitude;Longitude;Alt_AGL;Alt_MSL;Sats;HDOP\r\n"
        "52.1;21.0;5;;-1;' 1,5'\r\n"
        "52.2;21.1;5;-12,5;+7;x\r\n"
        "52.3;21.2;5;100\r\n"
        "52.4;21.3;5;123456789012345678901234.5;12345678901234567890;5.\r\n",
        {.format = OutputFormat::Gpx});
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.1\" lon=\"21.0\">\r\n    <hdop>1.5</hdop>\r\n   </trkpt>\r\n"),
              std::string::npos);
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.2\" lon=\"21.1\">\r\n    <ele>-12.5</ele>\r\n    <sat>+7</sat>\r\n"
                       "   </trkpt>\r\n"),
              std::string::npos);
    // a short record: what it lacks is left out
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.3\" lon=\"21.2\">\r\n    <ele>100</ele>\r\n   </trkpt>\r\n"),
              std::string::npos);
    // decimals of any size; a satellite count of any size, as the schema's nonNegativeInteger
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.4\" lon=\"21.3\">\r\n    <ele>123456789012345678901234.5</ele>\r\n"
                       "    <sat>12345678901234567890</sat>\r\n    <hdop>5.</hdop>\r\n   </trkpt>\r\n"),
              std::string::npos);
    EXPECT_EQ(gpx.find("Alt_AGL"), std::string::npos);
}

// GPX takes its coordinates as every output does; 180 is written as -180, which
// its schema takes, and records without fix between two points break the segment.
TEST_F(ExportLogTest, GpxLongitudesAndSegments) {
    const std::string gpx = Export(
        "Latitude;Longitude;Alt_MSL\r\n"
        "52.1;180;1\r\n"
        "0.0;0.0;0\r\n"
        "0;0;0\r\n"
        "52.2;+180.000;2\r\n"
        "Latitude;Longitude;Alt_MSL\r\n"
        "95;21;1\r\n"
        "\r\n"
        "52.3;-180;3\r\n",
        {.format = OutputFormat::Gpx});
    EXPECT_NE(gpx.find("  <trkseg>\r\n"
                       "   <trkpt lat=\"52.1\" lon=\"-180\">\r\n    <ele>1</ele>\r\n   </trkpt>\r\n"
                       "  </trkseg>\r\n"
                       "  <trkseg>\r\n"
                       "   <trkpt lat=\"52.2\" lon=\"-180.000\">\r\n    <ele>2</ele>\r\n   </trkpt>\r\n"
                       "   <trkpt lat=\"52.3\" lon=\"-180\">\r\n    <ele>3</ele>\r\n   </trkpt>\r\n"
                       "  </trkseg>\r\n"),
              std::string::npos)
        << gpx;
    EXPECT_EQ(result.Damaged.count, 1u);
    // no fix before the first point opens no empty segment
    const std::string first =
        Export("Latitude;Longitude\r\n0.0;0.0\r\n52.1;21\r\n", {.format = OutputFormat::Gpx});
    EXPECT_EQ(first.find("<trkseg>"), first.rfind("<trkseg>"));
    // no Date and Time: the points carry no time, and the result says so
    EXPECT_TRUE(result.Untimed);
    Export(kLog, {.format = OutputFormat::Gpx});
    EXPECT_FALSE(result.Untimed);
}

TEST_F(ExportLogTest, KmzHoldsTheKmlAsItsOnlyEntry) {
    for (const Options& options :
         {Options{}, Options{.altitude = AltitudeSource::Msl, .extrude = true}, Options{.timed = true}}) {
        Options kmz = options;
        kmz.format = OutputFormat::Kmz;
        const std::string kml = Export(kLog, options);
        const testing_support::ZipEntry entry = testing_support::ReadOnlyZipEntry(Export(kLog, kmz));
        EXPECT_EQ(entry.name, "doc.kml");
        EXPECT_EQ(entry.data, kml);
        EXPECT_FALSE(entry.zip64); // a small log cannot pass 4 GiB
    }
}

TEST(ZipSinkTest, Zip64AndTheTimeStamp) {
    class StringSink : public conversion::ByteSink {
    public:
        void Write(const char* data, std::size_t size) override { bytes.append(data, size); }
        void Close() override { closed = true; }
        std::string bytes;
        bool closed = false;
    };
    std::string document;
    for (int i = 0; i < 100000; ++i) document += std::to_string(i * 7919 % 100003) + ",";
    for (bool zip64 : {false, true}) {
        StringSink out;
        // 2024-02-29 13:45:58 UTC
        conversion::ZipSink zip(out, "doc.kml", 1709214358, zip64);
        zip.Write(document.data(), 1000);
        zip.Write(document.data() + 1000, document.size() - 1000);
        zip.Close();
        EXPECT_TRUE(out.closed);
        const testing_support::ZipEntry entry = testing_support::ReadOnlyZipEntry(out.bytes);
        EXPECT_EQ(entry.zip64, zip64);
        EXPECT_EQ(entry.data, document);
        EXPECT_EQ(entry.dosDate, (2024 - 1980) << 9 | 2 << 5 | 29);
        EXPECT_EQ(entry.dosTime, 13 << 11 | 45 << 5 | 58 / 2);
    }
    EXPECT_FALSE(conversion::ZipSink::NeedsZip64(4000000000u));
    EXPECT_TRUE(conversion::ZipSink::NeedsZip64(4294967295u));
}

} // namespace
