#include "export_fixture.h"

#include <gtest/gtest.h>

using namespace export_test;

namespace {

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
                     : testing_support::ExpectedDocumentStart(ogc, c.options.extrude, "FLIGHT.CSV") +
                           placemark + (c.options.extrude ? "   <extrude>1</extrude>\r\n" : "") +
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

// The window's own document keeps its names; any other is named after its log,
// and a track whose points carry time by its day and span in UTC.
TEST_F(ExportLogTest, DocumentsAreNamedAfterTheirLogAndFlight) {
    const std::string midnight =
        "Date;Time;Latitude;Longitude;Alt_AGL\r\n"
        "2024-06-15;23:50:59.9;52.1;21.0;5\r\n"
        "2024-06-16;00:20:00;52.2;21.1;6\r\n";
    const std::vector<conversion::ColourMode> altitude(1);
    struct {
        std::string log;
        Options options;
        std::string document, track;
    } cases[] = {
        {kLog, {}, "Tarnlevik", "Flight"},
        {kLog, {.altitude = AltitudeSource::Agl}, "Tarnlevik", "Flight"},
        {kLog, {.altitude = AltitudeSource::Msl}, "FLIGHT.CSV", "Flight"},
        {kLog, {.altitude = AltitudeSource::Agl, .extrude = true}, "FLIGHT.CSV", "Flight"},
        {kLog, {.format = OutputFormat::Kmz}, "FLIGHT.CSV", "Flight"},
        {kLog, {.timed = true}, "FLIGHT.CSV", "Flight 2024-06-15 10:23–10:23 UTC"},
        {kLog,
         {.timed = true, .format = OutputFormat::Kmz},
         "FLIGHT.CSV",
         "Flight 2024-06-15 10:23–10:23 UTC"},
        {midnight, {.timed = true}, "FLIGHT.CSV", "Flight 2024-06-15 23:50 – 2024-06-16 00:20 UTC"},
        {midnight,
         {.timed = true, .utcOffsetMinutes = 60},
         "FLIGHT.CSV",
         "Flight 2024-06-15 22:50–23:20 UTC"},
        {midnight, {.colourBy = altitude}, "FLIGHT.CSV", "5–5.1 m"}, // a run by its band
        {midnight, {.format = OutputFormat::Gpx}, "FLIGHT.CSV", ""},
    };
    for (const auto& c : cases) {
        std::string document = Export(c.log, c.options);
        if (c.options.format == OutputFormat::Kmz)
            document = testing_support::ReadOnlyZipEntry(document).data;
        SCOPED_TRACE(document.substr(0, 300));
        auto nameAfter = [&](const std::string& element) -> std::string {
            const std::size_t at = document.find(element);
            if (at == std::string::npos) return "";
            const std::size_t start = document.find("<name>", at) + 6;
            return document.substr(start, document.find("</name>", start) - start);
        };
        EXPECT_EQ(nameAfter(c.options.format == OutputFormat::Gpx ? "<trk>" : "<Document>"), c.document);
        EXPECT_EQ(nameAfter("<Placemark>"), c.track);
    }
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

// A point longer than a block goes a run at a time: whole, its commas as
// points, escaped or not, in each document.
TEST_F(ExportLogTest, AValueLongerThanABlockGoesWholeIntoEveryDocument) {
    const std::string digits(300 * 1024, '7');
    const std::string value = digits + ",5", written = digits + ".5";
    const std::string heights = value + ";" + value;
    // the second record has a value XML text changes, so it is escaped
    const std::string log = "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Note\r\n"s +
                            "2024-06-15;10:00:00;52.1;180;" + heights + ";x\r\n" +
                            "2024-06-15;10:00:01;52.2;21.1;" + heights + ";a&b\r\n" + "2024-06-15;10:00:02." +
                            digits + ";52.3;21.2;1;1;y\r\n";
    struct {
        const char* what;
        Options options;
        std::vector<std::string> pieces;
    } cases[] = {
        {"line string",
         {.altitude = AltitudeSource::Agl},
         {"180,52.1," + written + "\r\n21.1,52.2," + written + "\r\n"}},
        // a GPX leaves out a height of more digits than readers take, and
        // writes a time of any length
        {"GPX",
         {.format = OutputFormat::Gpx},
         {"   <trkpt lat=\"52.1\" lon=\"-180\">\r\n    <time>2024-06-15T10:00:00Z</time>\r\n   </trkpt>\r\n",
          "   <trkpt lat=\"52.3\" lon=\"21.2\">\r\n    <ele>1</ele>\r\n    <time>2024-06-15T10:00:02." +
              digits + "Z</time>\r\n   </trkpt>\r\n"}},
        {"timed track",
         {.altitude = AltitudeSource::Agl, .timed = true},
         {"    <gx:coord>180 52.1 " + written + "</gx:coord>\r\n    <gx:coord>21.1 52.2 " + written +
              "</gx:coord>\r\n",
          "       <gx:value>" + written + "</gx:value>\r\n       <gx:value>" + written + "</gx:value>\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string document = Export(log, c.options);
        for (const std::string& piece : c.pieces)
            EXPECT_NE(document.find(piece), std::string::npos) << piece.substr(0, 40);
    }
}

// The output goes where the naming rule says (its table is TrackPathTest's),
// and a GPX's track bears the log's name.
TEST_F(ExportLogTest, OutputsAreNamedAsTheTrackIs) {
    for (const std::string log : {"F.CSV", "ab", "lot.txt"}) {
        WriteBytes(dir.File(log), "Latitude;Longitude\r\n52.1;21.0\r\n");
        ExportOptions options = OptionsFor({.format = OutputFormat::Gpx});
        options.LogFileName = dir.File(log);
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

} // namespace
