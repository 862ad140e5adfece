/*
 * Tests the KML that colours a track by bands. Each colour mode writes one Style per band, then a
 * folder holding an HTML legend and one Placemark run for each stretch of points sharing a band.
 * Several modes are gathered into a radio folder, and a named column must be in the header. The
 * fixture's Export and ErrorOf drive a conversion, and LegendHtml is also checked on its own.
 */
#include "conversion/documents/band_text.h"
#include "export_fixture.h"

#include <gtest/gtest.h>

using namespace export_test;

namespace {

using conversion::ColourMode;

// A mode colouring by a named column, with an optional given low and high that make its scale a
// Given one.
ColourMode Column(const std::string& name, std::optional<std::string> low = {},
                  std::optional<std::string> high = {}) {
    ColourMode mode{.source = ColourMode::Source::Column, .column = name};
    if (low) mode.low = conversion::Decimal::Parse(*low);
    if (high) mode.high = conversion::Decimal::Parse(*high);
    return mode;
}

// A log whose Alt_AGL runs 1..16, 15 bands of 1 m, with a point without it.
const std::string kLog3 =
    "Latitude;Longitude;Alt_AGL;Temp\r\n"
    "52.1;21.1;5;x\r\n"
    "52.2;21.2;;7\r\n"
    "52.3;21.3;15;7.5\r\n"
    "52.4;21.4;16;8\r\n"
    "52.5;21.5;1;9\r\n";

// The bands' Styles first, then the mode's folder, its legend and its runs,
// each from the last point of the one before.
TEST_F(ExportLogTest, AColouredTrackInFull) {
    // The default ColourMode colours by altitude.
    const std::string track = Export(kLog3, {.colourBy = {ColourMode()}});
    EXPECT_EQ(result.EntryCount, 6u);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
        " <Document>\r\n"
        "  <name>FLIGHT.CSV</name>\r\n"
        "  <Style id=\"m1b0\">\r\n"
        "   <LineStyle>\r\n"
        "    <color>ff540144</color>\r\n"
        "    <width>4</width>\r\n"
        "   </LineStyle>\r\n"
        "  </Style>\r\n"
        "  <Style id=\"m1b1\">\r\n";
    // Style ids are m<mode>b<band>, starting at the sequential ramp's dark end.
    EXPECT_EQ(track.substr(0, head.size()), head);
    std::size_t styles = 0;
    for (std::size_t at = 0; (at = track.find("<Style id=", at)) != std::string::npos; ++at) ++styles;
    // Alt_AGL runs 1..16 at a width of 1, giving one Style for each of 15 bands.
    EXPECT_EQ(styles, 15u);
    // The legend, escaped into the description, lists the highest band first.
    EXPECT_NE(track.find("  </Style>\r\n"
                         "  <Folder>\r\n"
                         "   <name>Altitude (m)</name>\r\n"
                         "   <description>&lt;table&gt;&lt;tr&gt;&lt;td style=\"background-color:#fde725;"
                         "width:2em\"&gt;&amp;#160;&lt;/td&gt;&lt;td&gt;15–16 m&lt;/td&gt;&lt;/tr&gt;"),
              std::string::npos);

    auto run = [](const char* name, const char* style, const char* coordinates) {
        return std::string(
                   "   <Placemark>\r\n"
                   "    <name>") +
               name +
               "</name>\r\n"
               "    <styleUrl>#" +
               style +
               "</styleUrl>\r\n"
               "    <LineString>\r\n"
               "   <tessellate>1</tessellate>\r\n"
               "   <altitudeMode>clampToGround</altitudeMode>\r\n"
               "     <coordinates>\r\n" +
               coordinates +
               "     </coordinates>\r\n"
               "    </LineString>\r\n"
               "   </Placemark>\r\n";
    };
    // A point without altitude is written with two coordinates and stays in the run it continues.
    // The next run starts from it, as the 16 m run starts from 16 m. 16 falls in the closed last
    // band, 15–16 m, and 1 in band 0.
    const std::string runs = run("5–6 m", "m1b4", "21.1,52.1,5\r\n21.2,52.2\r\n") +
                             run("15–16 m", "m1b14", "21.2,52.2\r\n21.3,52.3,15\r\n21.4,52.4,16\r\n") +
                             run("1–2 m", "m1b0", "21.4,52.4,16\r\n21.5,52.5,1\r\n") +
                             "  </Folder>\r\n"
                             " </Document>\r\n"
                             "</kml>\r\n";
    const std::size_t first = track.find("   <Placemark>");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(track.substr(first), runs);
}

// Several modes: in a radio folder, the first shown; a column by its name, a
// range given, a mode without values.
TEST_F(ExportLogTest, ColouredModesInARadioFolder) {
    // With extrude on, each Style also gets a PolyStyle at alpha 7f. Only the first mode is
    // visible. Temp's given range 8..9 makes 10 bands of 0.1, so 7 and 7.5 fall in the open band
    // "< 8.1". All the latitudes, around 52, exceed 0..1 and so fall in "≥ 0.9".
    const std::string track =
        Export(kLog3, {.altitude = AltitudeSource::Agl,
                       .extrude = true,
                       .colourBy = {ColourMode(), Column("Temp", "8", "9"), Column("Latitude", "0", "1")}});
    const std::string radio =
        "  <Folder>\r\n"
        "   <name>Colour</name>\r\n"
        "   <Style>\r\n"
        "    <ListStyle>\r\n"
        "     <listItemType>radioFolder</listItemType>\r\n"
        "    </ListStyle>\r\n"
        "   </Style>\r\n"
        "  <Folder>\r\n"
        "   <name>Altitude (m)</name>\r\n"
        "   <description>";
    EXPECT_NE(track.find("</Style>\r\n" + radio), std::string::npos);
    EXPECT_NE(track.find("   <PolyStyle>\r\n    <color>7f"), std::string::npos);
    // Temp's values beyond 8..9 in its end bands, "x" in the next value's
    EXPECT_NE(track.find("  <Folder>\r\n   <name>Temp</name>\r\n   <visibility>0</visibility>\r\n"),
              std::string::npos);
    EXPECT_NE(track.find("<name>&lt; 8.1</name>\r\n    <styleUrl>#m2b0</styleUrl>"), std::string::npos);
    EXPECT_NE(track.find("<name>8.9–9</name>\r\n    <styleUrl>#m2b9</styleUrl>"), std::string::npos);
    EXPECT_NE(track.find("<name>≥ 0.9</name>\r\n    <styleUrl>#m3b9</styleUrl>"), std::string::npos);
    EXPECT_NE(track.find("  </Folder>\r\n  </Folder>\r\n </Document>\r\n"), std::string::npos);

    // a mode without values: its legend says so, and it has no run
    const std::string none =
        Export("Latitude;Longitude;Temp\r\n52.1;21.1;\r\n52.2;21.2;-\r\n", {.colourBy = {Column("Temp")}});
    EXPECT_NE(none.find("<description>no values</description>\r\n  </Folder>\r\n"), std::string::npos);
    EXPECT_EQ(none.find("<Placemark>"), std::string::npos);
}

// With no scale the legend says so. A one-value scale at 7 has one band 7–8, and an empty unit
// leaves the label bare.
TEST(BandTextTest, LegendRowsHighestFirst) {
    using conversion::BandScale;
    using conversion::Decimal;
    using conversion::RampKind;
    const auto D = [](const char* text) { return *Decimal::Parse(text); };
    const struct {
        std::optional<BandScale> scale;
        std::string unit, legend;
    } cases[] = {
        {std::nullopt, "m", "no values"},
        {BandScale::Spanning(D("7"), D("7")), "",
         "<table><tr><td style=\"background-color:#1f988b;width:2em\">&#160;</td><td>7–8</td></tr></table>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(conversion::LegendHtml(c.scale ? &*c.scale : nullptr, RampKind::Sequential, c.unit),
                  c.legend);
    }
}

// The message naming the missing column is compared as the program writes it.
TEST_F(ExportLogTest, AColumnToColourByMustBeInTheHeader) {
    EXPECT_EQ(ErrorOf(kLog3, {.colourBy = {Column("Vario")}}), "Brak kolumny \"Vario\" w nagłówku");
}

} // namespace
