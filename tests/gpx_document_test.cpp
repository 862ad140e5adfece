#include "export_fixture.h"

#include <gtest/gtest.h>

using namespace export_test;

namespace {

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
        "52.4;21.3;5;123456789012345678901234.5;12345678901234567890;5.\r\n"
        "52.5;21.4;5;1234567890123456.78;123456789012345678;1234567890123456789\r\n"
        "52.123456789012345678901;-021.0000000000000000000009;5;;;\r\n",
        {.format = OutputFormat::Gpx});
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.1\" lon=\"21.0\">\r\n    <hdop>1.5</hdop>\r\n   </trkpt>\r\n"),
              std::string::npos);
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.2\" lon=\"21.1\">\r\n    <ele>-12.5</ele>\r\n    <sat>+7</sat>\r\n"
                       "   </trkpt>\r\n"),
              std::string::npos);
    // a short record: what it lacks is left out
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.3\" lon=\"21.2\">\r\n    <ele>100</ele>\r\n   </trkpt>\r\n"),
              std::string::npos);
    // numbers of up to 18 digits, as every reader of XML Schema's decimals takes
    // them; longer ones are left out, and a longer coordinate is cut
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.4\" lon=\"21.3\">\r\n    <hdop>5.</hdop>\r\n   </trkpt>\r\n"),
              std::string::npos);
    EXPECT_NE(gpx.find("   <trkpt lat=\"52.5\" lon=\"21.4\">\r\n    <ele>1234567890123456.78</ele>\r\n"
                       "    <sat>123456789012345678</sat>\r\n   </trkpt>\r\n"),
              std::string::npos);
    EXPECT_NE(
        gpx.find("   <trkpt lat=\"52.1234567890123456\" lon=\"-21.0000000000000000\">\r\n   </trkpt>\r\n"),
        std::string::npos)
        << gpx;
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

} // namespace
