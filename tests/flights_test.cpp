// Flights apart and the track coloured by motion, as whole documents: the
// passes that find the flights and their figures wired to what is written.

#include "conversion/documents/scratch_store.h"
#include "conversion/flight/flight_figures.h"
#include "conversion/documents/track_parts.h"
#include "export_fixture.h"

#include <gtest/gtest.h>

using namespace export_test;

namespace {

using conversion::ColourMode;

// The names of the document's Placemarks and Folders, in order.
std::vector<std::string> Names(const std::string& document, const std::string& element) {
    std::vector<std::string> names;
    const std::string open = "<" + element + ">\r\n", name = "<name>";
    for (std::size_t at = 0; (at = document.find(open, at)) != std::string::npos; ++at) {
        const std::size_t from = document.find(name, at) + name.size();
        names.push_back(document.substr(from, document.find("</name>", from) - from));
    }
    return names;
}

// Each Placemark's coordinates, lines joined by spaces.
std::vector<std::string> Coordinates(const std::string& document) {
    std::vector<std::string> lines;
    const std::string open = "<coordinates>", close = "</coordinates>";
    for (std::size_t at = 0; (at = document.find(open, at)) != std::string::npos; ++at) {
        const std::size_t from = at + open.size();
        std::string text = document.substr(from, document.find(close, from) - from);
        std::string joined;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\r') continue;
            else if (text[i] == '\n') joined += joined.empty() || i + 1 == text.size() ? "" : " ";
            else joined += text[i];
        lines.push_back(joined.substr(0, joined.find_last_not_of(' ') + 1));
    }
    return lines;
}

// Climb from Alt_MSL, not from the track's Alt_AGL, over ±2 s: 0, 8/3, 4,
// 16/3 and 8 m/s, in bands of 1 from −8 to 8. Each run starts at the last
// point of the one before; the run begun at the last point is that point alone
// and is left out.
TEST_F(ExportLogTest, ClimbWorkedOutByHand) {
    const std::string log =
        "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL\r\n"
        "2024-06-15;10:00:00;50.0;20.0;0;0\r\n"
        "2024-06-15;10:00:01;50.1;20.0;0;0\r\n"
        "2024-06-15;10:00:02;50.2;20.0;0;0\r\n"
        "2024-06-15;10:00:03;50.3;20.0;0;8\r\n"
        "2024-06-15;10:00:04;50.4;20.0;0;16\r\n";
    const std::string track = Export(log, {.colourBy = {ColourMode{.source = ColourMode::Source::Climb}}});
    EXPECT_EQ(Names(track, "Placemark"),
              (std::vector<std::string>{"0–1 m/s", "2–3 m/s", "4–5 m/s", "5–6 m/s"}));
    EXPECT_EQ(Coordinates(track),
              (std::vector<std::string>{"20.0,50.0,0 20.0,50.1,0", "20.0,50.1,0 20.0,50.2,0",
                                        "20.0,50.2,0 20.0,50.3,0", "20.0,50.3,0 20.0,50.4,0"}));
    EXPECT_NE(track.find("<name>Climb (m/s)</name>"), std::string::npos);
    // the diverging ramp's 16 bands, −8 to 8, its darkest red at the top
    EXPECT_NE(track.find("&lt;td&gt;7–8 m/s&lt;/td&gt;"), std::string::npos);
    EXPECT_NE(track.find("&lt;td&gt;−8 to −7 m/s&lt;/td&gt;"), std::string::npos);
}

// 0.0001° of latitude a second is 11.1195 m/s on a sphere of 6371.0088 km:
// 40.03 km/h, one band, however the last digits of the sums fall.
TEST_F(ExportLogTest, SpeedWorkedOutByHand) {
    const std::string log =
        "Date;Time;Latitude;Longitude\r\n"
        "2024-06-15;10:00:00;50.0000;20.0\r\n"
        "2024-06-15;10:00:01;50.0001;20.0\r\n"
        "2024-06-15;10:00:02;50.0002;20.0\r\n"
        "2024-06-15;10:00:03;50.0003;20.0\r\n";
    const std::string track = Export(log, {.colourBy = {ColourMode{.source = ColourMode::Source::Speed}}});
    EXPECT_EQ(Names(track, "Placemark"), std::vector<std::string>{"40–41 km/h"});
    EXPECT_NE(track.find("<name>Speed (km/h)</name>"), std::string::npos);
}

// Two flights 200 s apart, the second with a hop of one point after it that
// joins it; each in its folder with its figures, runs and marks.
const std::string kTwoFlights =
    "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL\r\n"
    "2024-06-15;10:00:00;50.000;20.0;0;300\r\n"
    "2024-06-15;10:00:10;50.001;20.0;10;310\r\n"
    "2024-06-15;10:00:20;50.002;20.0;5;305\r\n"
    "2024-06-15;10:03:40;51.000;21.0;0;400\r\n"
    "2024-06-15;10:03:50;51.001;21.0;0;400\r\n"
    "2024-06-15;10:04:00;51.002;21.0;0;400\r\n"
    "2024-06-15;10:06:10;51.003;21.0;0;400\r\n";

TEST_F(ExportLogTest, FlightsApartWithTheirFiguresAndMarks) {
    const std::string track =
        Export(kTwoFlights, {.altitude = AltitudeSource::Msl, .colourBy = {ColourMode()}, .flights = true});
    EXPECT_EQ(Names(track, "Folder"),
              (std::vector<std::string>{"Altitude (m)", "Flight 1: 2024-06-15 10:00–10:00 UTC",
                                        "Flight 2: 2024-06-15 10:03–10:06 UTC"}));
    // 300..400 m in bands of 10; runs start afresh in each flight
    EXPECT_EQ(Names(track, "Placemark"),
              (std::vector<std::string>{"300–310 m", "310–320 m", "Take-off 10:00:00 UTC",
                                        "Landing 10:00:20 UTC", "Highest 310 m", "390–400 m",
                                        "Take-off 10:03:40 UTC", "Landing 10:06:10 UTC", "Highest 400 m"}));
    EXPECT_EQ(Coordinates(track),
              (std::vector<std::string>{"20.0,50.000,300 20.0,50.001,310", "20.0,50.001,310 20.0,50.002,305",
                                        "20,50,300", "20,50.002,305", "20,50.001,310",
                                        "21.0,51.000,400 21.0,51.001,400 21.0,51.002,400 21.0,51.003,400",
                                        "21,51,400", "21,51.003,400", "21,51,400"}));
    // the first flight's figures, worked out by hand: climb +1.0 (10 m in
    // 10 s), 0.25 and −0.5 m/s; 111.2 m every 10 s, 40.03 km/h
    const std::string figures =
        "<table><tr><td>Start</td><td>2024-06-15 10:00:00 UTC</td></tr>"
        "<tr><td>Landing</td><td>2024-06-15 10:00:20 UTC</td></tr>"
        "<tr><td>Duration</td><td>0:00:20</td></tr>"
        "<tr><td>Distance</td><td>0.2 km</td></tr>"
        "<tr><td>Highest point</td><td>310 m MSL, 10 m AGL</td></tr>"
        "<tr><td>Best climb</td><td>+1.0 m/s</td></tr>"
        "<tr><td>Worst sink</td><td>−0.5 m/s</td></tr>"
        "<tr><td>Top speed</td><td>40 km/h</td></tr></table>";
    std::string escaped;
    for (const char c : figures) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    EXPECT_NE(track.find("<name>Flight 1: 2024-06-15 10:00–10:00 UTC</name>\r\n    <description>" + escaped +
                         "</description>\r\n"),
              std::string::npos);

    // uncoloured, each flight's track is named by its span; a longer gap makes one flight
    EXPECT_EQ(Names(Export(kTwoFlights, {.flights = true}), "Placemark")[4],
              "Flight 2024-06-15 10:03–10:06 UTC");
    EXPECT_EQ(Names(Export(kTwoFlights, {.flights = true, .flightGap = 200}), "Folder"),
              std::vector<std::string>{"Flight 1: 2024-06-15 10:00–10:06 UTC"});
}

TEST_F(ExportLogTest, GpxFlightsWaypointsFirstThenATrackEach) {
    const std::string gpx = Export(kTwoFlights, {.format = OutputFormat::Gpx, .flights = true});
    const std::size_t firstTrack = gpx.find("<trk>");
    EXPECT_EQ(gpx.rfind("<wpt ", firstTrack), gpx.rfind("<wpt "));
    EXPECT_NE(gpx.find(" <wpt lat=\"51.003\" lon=\"21\">\r\n"
                       "  <ele>400</ele>\r\n"
                       "  <time>2024-06-15T10:06:10Z</time>\r\n"
                       "  <name>Landing 10:06:10 UTC</name>\r\n"
                       " </wpt>\r\n"),
              std::string::npos);
    EXPECT_NE(gpx.find(" <trk>\r\n"
                       "  <name>Flight 2: 2024-06-15 10:03–10:06 UTC</name>\r\n"
                       "  <desc>Start: 2024-06-15 10:03:40 UTC\r\nLanding: 2024-06-15 10:06:10 UTC\r\n"
                       "Duration: 0:02:30\r\n"),
              std::string::npos);
    std::size_t tracks = 0;
    for (std::size_t at = 0; (at = gpx.find("<trk>", at)) != std::string::npos; ++at) ++tracks;
    EXPECT_EQ(tracks, 2u);
}

TEST_F(ExportLogTest, FlightsAndMotionNeedTheTimes) {
    const std::string log = "Latitude;Longitude\r\n50;20\r\n";
    EXPECT_EQ(ErrorOf(log, {.flights = true}), "Brak kolumny \"Date\" w nagłówku");
    EXPECT_EQ(ErrorOf(log, {.colourBy = {ColourMode{.source = ColourMode::Source::Speed}}}),
              "Brak kolumny \"Date\" w nagłówku");
}

// Figures past a block's worth wait in a scratch file and come back in order,
// pass after pass; a few stay in memory. Once the store is gone, the folder is
// empty.
TEST(ScratchStoreTest, EveryFlightsFiguresInOrderEveryPass) {
    constexpr std::size_t block = (64 << 10) / sizeof(conversion::FlightFigures);
    for (const std::size_t flights : {std::size_t{3}, block, 3 * block + 5}) {
        SCOPED_TRACE(flights);
        TempDir dir;
        {
            conversion::ScratchStore<conversion::FlightFigures> store(dir.File("FLIGHT.KML"));
            for (std::size_t i = 0; i < flights; ++i) {
                conversion::FlightFigures figures;
                figures.metres = static_cast<double>(i);
                figures.highest.altitudeMsl = 1000.0 + static_cast<double>(i);
                store.Add(figures);
            }
            for (int pass = 0; pass < 2; ++pass) {
                store.Rewind();
                for (std::size_t i = 0; i < flights; ++i) {
                    const conversion::FlightFigures& figures = store.Next();
                    ASSERT_EQ(figures.metres, static_cast<double>(i));
                    ASSERT_EQ(figures.highest.altitudeMsl, 1000.0 + static_cast<double>(i));
                }
                EXPECT_THROW(store.Next(), std::logic_error);
            }
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

// In time, each run is a gx:Track with its times, coordinates and data; the
// point where two runs join is whole in both.
TEST_F(ExportLogTest, ColouredRunsInTime) {
    const std::string log =
        "Date;Time;Latitude;Longitude;Alt_AGL;Temp\r\n"
        "2024-06-15;10:00:00;50.0;20.0;0;5\r\n"
        "2024-06-15;10:00:01;50.1;20.1;0;6\r\n"
        "2024-06-15;10:00:02;50.2;20.2;10;7\r\n";
    const std::string track = Export(log, {.timed = true, .colourBy = {ColourMode()}});
    EXPECT_NE(
        track.find("   <Schema id=\"trackData\">\r\n    <gx:SimpleArrayField name=\"Temp\" type=\"float\">"),
        std::string::npos);
    const std::string second =
        "   <Placemark>\r\n"
        "    <name>9–10 m</name>\r\n"
        "    <styleUrl>#m1b9</styleUrl>\r\n"
        "    <gx:Track>\r\n"
        "   <tessellate>1</tessellate>\r\n"
        "   <altitudeMode>clampToGround</altitudeMode>\r\n"
        "    <when>2024-06-15T10:00:01Z</when>\r\n"
        "    <when>2024-06-15T10:00:02Z</when>\r\n"
        "    <gx:coord>20.1 50.1 0</gx:coord>\r\n"
        "    <gx:coord>20.2 50.2 10</gx:coord>\r\n"
        "    <ExtendedData>\r\n"
        "     <SchemaData schemaUrl=\"#trackData\">\r\n"
        "      <gx:SimpleArrayData name=\"Temp\">\r\n"
        "       <gx:value>6</gx:value>\r\n"
        "       <gx:value>7</gx:value>\r\n"
        "      </gx:SimpleArrayData>\r\n"
        "     </SchemaData>\r\n"
        "    </ExtendedData>\r\n"
        "    </gx:Track>\r\n"
        "   </Placemark>\r\n"
        "  </Folder>\r\n";
    EXPECT_NE(
        track.find("<gx:value>5</gx:value>\r\n       <gx:value>6</gx:value>\r\n      </gx:SimpleArrayData>"),
        std::string::npos);
    EXPECT_NE(track.find("</Placemark>\r\n" + second), std::string::npos);
}

// A track's parts come back whole and in order, from memory or, past their
// share, from the scratch file, track after track; the folder is left empty.
TEST(TrackPartsTest, EachPartWholeInOrderTrackAfterTrack) {
    TempDir dir;
    {
        conversion::TrackParts parts(1000, dir.File("FLIGHT.KML")); // 4 KB a part in memory
        for (const std::size_t length : {10u, 50000u}) {
            std::vector<std::string> written(1000);
            for (std::size_t piece = 0; piece < length / 10; ++piece)
                for (const std::size_t part : {0u, 500u, 999u}) {
                    const std::string text = std::to_string(part * 100000 + piece);
                    parts.Append(part, text);
                    written[part] += text;
                }
            for (const std::size_t part : {0u, 1u, 500u, 999u}) {
                std::string read;
                parts.HandOn(part, [&](std::string_view text) { read += text; });
                EXPECT_EQ(read, written[part]) << part;
            }
            parts.Restart();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
