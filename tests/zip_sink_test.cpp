/*
 * Checks ZipSink in two ways. Through the export fixture, a KMZ must hold exactly the KML the same
 * options produce. Used directly, ZipSink must write a sound archive with and without Zip64, stamp
 * the given time in DOS form and close its inner sink. ReadOnlyZipEntry does the structural
 * checks.
 */
#include "export_fixture.h"

#include <gtest/gtest.h>

using namespace export_test;

namespace {

TEST_F(ExportLogTest, KmzHoldsTheKmlAsItsOnlyEntry) {
    for (const Options& options :
         {Options{}, Options{.altitude = AltitudeSource::Msl, .extrude = true}, Options{.timed = true}}) {
        Options kmz = options;
        kmz.format = OutputFormat::Kmz;
        std::string kml = Export(kLog, options);
        // the window writes no KMZ: one is named after its log
        const std::string windows = "<name>Tarnlevik</name>";
        if (const std::size_t at = kml.find(windows); at != std::string::npos)
            kml.replace(at, windows.size(), "<name>FLIGHT.CSV</name>");
        // Exported as KMZ, the single entry must be named doc.kml and hold the KML byte for byte,
        // after the name swap above.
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
    // About half a megabyte of text, written in two uneven pieces, so the sink has to take its
    // input in more than one Write call.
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
        // The DOS date packs years since 1980 above bit 9, the month in bits 5 to 8 and the day in
        // the low bits: 44<<9 | 2<<5 | 29 = 22621. The time packs hours, minutes and seconds
        // halved: 26624 + 1440 + 29 = 28093.
        EXPECT_EQ(entry.dosDate, (2024 - 1980) << 9 | 2 << 5 | 29);
        EXPECT_EQ(entry.dosTime, 13 << 11 | 45 << 5 | 58 / 2);
    }
    EXPECT_FALSE(conversion::ZipSink::NeedsZip64(4000000000u));
    // 4294967295 is the largest 32-bit value, and it already needs Zip64, while 4000000000 does
    // not.
    EXPECT_TRUE(conversion::ZipSink::NeedsZip64(4294967295u));
}

} // namespace
