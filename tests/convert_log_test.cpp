#include "conversion/convert_log.h"
#include "conversion/export_log.h"
#include "conversion/log/log_errors.h"
#include "conversion/output/output_path.h"
#include "expected_track.h"
#include "platform/errors.h"
#include "platform/file/file.h"
#include "platform/text/codepage.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using conversion::ConvertLog;
using conversion::ConvertOptions;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using namespace std::string_literals;

namespace {

// Where the window's track goes: trasolin-convert's default output.
std::string TrackPathFor(const std::string& logPath) {
    return conversion::ExportPathFor({.LogFileName = logPath});
}

std::string Track(const std::string& coordinates, bool flat = true) {
    return testing_support::ExpectedTrack(coordinates, flat);
}

std::string ErrorOf(const ConvertOptions& options) {
    try {
        ConvertLog(options);
    } catch (const platform::Error& e) {
        return e.what();
    }
    return "no error";
}

// The number of the line a failed run's error is about; 0 for an error about no line.
std::uint64_t LineOfError(const ConvertOptions& options) {
    try {
        ConvertLog(options);
    } catch (const conversion::LineError& e) {
        return e.LineNumber();
    } catch (const platform::Error&) {
        return 0;
    }
    ADD_FAILURE() << "no error";
    return 0;
}

class ConvertLogTest : public ::testing::Test {
protected:
    // Writes the log, converts it and returns the track; the run's result in `entries`.
    std::string Convert(const std::string& log, bool flat = true) {
        WriteBytes(logPath, log);
        entries = ConvertLog({logPath, flat});
        return ReadBytes(trackPath);
    }

    TempDir dir;
    std::string logPath = dir.File("LOG00012.CSV");
    std::string trackPath = dir.File("LOG00012.KML");
    std::uint64_t entries = 0;
};

TEST_F(ConvertLogTest, WritesTheTrackOfAFlight) {
    EXPECT_EQ(Convert("Date;Time;Latitude;Longitude;Alt_AGL;Speed\r\n"
                      "2024-06-15;12:00:01;52.1;21.0;120;30\r\n"
                      "2024-06-15;12:00:02;52.2;21.1;130.5;31\r\n"
                      "2024-06-15;12:00:03;52.3;21.2;140;32\r\n"),
              Track("21.0,52.1,120\r\n21.1,52.2,130.5\r\n21.2,52.3,140\r\n"));
    EXPECT_EQ(entries, 4u); // the header line is counted
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"LOG00012.CSV", "LOG00012.KML"}));
}

TEST_F(ConvertLogTest, LinesAndRecords) {
    struct {
        std::string log;
        std::string coordinates;
        std::uint64_t entries;
    } cases[] = {
        {"Time;Latitude;Longitude;Alt_AGL", "", 1},
        {"Time;Latitude;Longitude;Alt_AGL\r\n", "", 1},
        // the same log with LF and with CR LF ends
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n2;53;22;2", "21,52,1\r\n22,53,2\r\n", 3},
        {"T;Latitude;Longitude;Alt_AGL\r\n1;52;21;1\r\n2;53;22;2\r\n", "21,52,1\r\n22,53,2\r\n", 3},
        // empty fields keep their places: no latitude, no fix
        {"T;Latitude;Longitude;Alt_AGL\n1;;52;21;1\n", "", 2},
        {"T;;Latitude;Longitude;;Alt_AGL\n1;;52;21;;1\n;x;53;22;;\n", "21,52,1\r\n22,53\r\n", 3},
        // values go out as they read: blanks and quotes around them dropped, a
        // decimal comma as a point
        {"T;Latitude;Longitude;Alt_AGL\n1;'52,5';\" 21,25\";\t1,5 \n", "21.25,52.5,1.5\r\n", 2},
        // lines without a field are skipped, and counted
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n\n\n2;53;22;2\n\r\n", "21,52,1\r\n22,53,2\r\n", 6},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n\0\0\0\n\0\0"s, "21,52,1\r\n", 4},
        // the last record cut short by a power cut is left out, NULs after it or not
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n2;53;2"s, "21,52,1\r\n", 3},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n2;5\0\0\0\n\0\0\0"s, "21,52,1\r\n", 4},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n2;53;22\n\n", "21,52,1\r\n", 4},
        // no altitude column: two-value tuples
        {"T;Latitude;Longitude\n1;52;21;9\n", "21,52\r\n", 2},
        // Ctrl-Z ends the input, inside a line too
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\x1A;junk\n2;53;22;2\n", "21,52,1\r\n", 2},
        // a repeated header further down is no record
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\nT;Latitude;Longitude;Alt_AGL\n", "21,52,1\r\n", 3},
        // the header is never a record, whatever its column names look like
        {"T;GPS_Latitude;GPS_Longitude;Alt_AGL\n1;52;21;1\n", "21,52,1\r\n", 2},
        // a lone CR is dropped, even where it ends the last field the run needs
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;12\r0\n2;53;22;3\r;x\n", "21,52,120\r\n22,53,3\r\n", 3},
        // lines ended by CR alone are one line, so the log is only a header
        {"T;Latitude;Longitude;Alt_AGL\r1;52;21;1\r2;53;22;2\r", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.log), Track(c.coordinates)) << c.log;
        EXPECT_EQ(entries, c.entries) << c.log;
    }
}

// Values are copied a word at a time; every comma becomes a point, whatever the
// value's length and the comma's place in it.
TEST_F(ConvertLogTest, DecimalCommasInValuesOfEveryLength) {
    const std::string digits = "1234567890123456789012";
    std::string log = "T;Latitude;Longitude;Alt_AGL\n";
    std::string coordinates;
    for (std::size_t n = 1; n <= 20; ++n) {
        for (std::size_t comma = 0; comma <= n; ++comma) {
            // the altitude with a comma at `comma` (none where it is n), the
            // coordinates of the same length within their ranges
            std::string altitude = digits.substr(0, n);
            if (comma < n) altitude[comma] = ',';
            if (altitude == ",") continue; // no digit: no number
            const std::string latitude = n < 2 ? "5" : "5," + digits.substr(0, n - 2);
            const std::string longitude = n < 3 ? digits.substr(0, n) : "17," + digits.substr(0, n - 3);
            log += "1;" + latitude + ";" + longitude + ";" + altitude + "\n";
            auto points = [](std::string v) {
                std::replace(v.begin(), v.end(), ',', '.');
                return v;
            };
            coordinates += points(longitude) + "," + points(latitude) + "," + points(altitude) + "\r\n";
        }
    }
    EXPECT_EQ(Convert(log), Track(coordinates));
}

// A value is drawn only when it reads as a number (and a coordinate in range):
// a damaged one leaves its record out, as a record without fix is, so the track
// stays well-formed and true. What reads as a number goes out as it reads.
TEST_F(ConvertLogTest, ValuesThatAreNotNumbersAreLeftOut) {
    const std::string header = "Time;Latitude;Longitude;Alt_AGL\n";
    struct {
        std::string line, tuple; // no tuple: the record is left out
        bool flat = true;
    } cases[] = {
        {"1;52.1&x;21.0</coordinates><x>;100", ""},
        {"1;50.06&<1600;19.9;1", ""},
        {"1;\"52&1\";21,0;1", ""},
        {"1;52\x80;21;1", ""},
        {"1;52;21\xE2\x82;1", ""},
        {"1;5\x01"
         "2;21;1",
         ""},
        {"1;NaN;21;1", ""},
        {"1;52;inf;1", ""},
        {"1;1e5;21;1", ""},
        {"1;52.1.2;21;1", ""},
        {"1;.;21;1", ""},
        {"1;- 5;21;1", ""},
        {"1;5 2;21;1", ""},
        {"1;'52.1\"';21;1", ""},
        {"1;''52''.1;21;1", ""},
        {"1;52;21;abc", ""},
        {"1;52;21;1,2,3", ""},
        // out of range
        {"1;95.0;21;1", ""},
        {"1;90.0001;21;1", ""},
        {"1;-90.5;21;1", ""},
        {"1;52;180.5;1", ""},
        {"1;52;-181;1", ""},
        {"1;52;0000000000000000000000000190;1", ""},
        // in range, as they read
        {"1;90;180;1", "180,90,1"},
        {"1;-90,000;-180;-5", "-180,-90.000,-5"},
        {"1;+52.;.5;1", ".5,+52.,1"},
        {"1;0090.0;21;1", "21,0090.0,1"},
        {"1; '52.1' ;\"\t19.9 \";' 7 '", "19.9,52.1,7"},
        {"1;52;21;1\x00x;2"s, "21,52,1"}, // a NUL ends the line's text
        {"1;5\r2;21;1", "21,52,1"},       // a lone CR is dropped
        // an empty altitude: on the ground the tuple has two values; above it, left out
        {"1;52;21;", "21,52"},
        {"1;52;21; ", "21,52"},
        {"1;52;21;", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string tuples = c.tuple.empty() ? "" : c.tuple + "\r\n";
        EXPECT_EQ(Convert(header + c.line + "\n" + "2;53;22;2\n", c.flat),
                  Track(tuples + "22,53,2\r\n", c.flat))
            << c.line;
        EXPECT_EQ(entries, 3u);
    }
}

TEST_F(ConvertLogTest, RecordsWithoutAFixAreSkippedButCounted) {
    struct {
        std::string latitude, longitude;
        bool kept;
    } cases[] = {
        {"0.000000", "0.000000", false},
        {"52.1", "0.000000", false},
        {"0.0", "21.0", false},
        {"52.1", "0.", false},
        {"0,000", "21.0", false},
        {"52.1", "0,0", false},
        {"52.1", "0.75", true},
        {"0.000123", "21.0", true},
        {"-0.000000", "21.0", true},
        {"52.1", "0", true},
        {"52.1", "-0.5", true},
        {"0.5", "0.25", true},
        // empty, or both zero however written
        {"", "21.0", false},
        {"52.1", "", false},
        {"0", "0", false},
        {"-0.000000", "-0.000000", false},
        {"+0", "'0,0'", false},
        {"Latitude", "21.0", false},
    };
    for (const auto& c : cases) {
        std::string track =
            Convert("T;Latitude;Longitude;Alt_AGL\n1;" + c.latitude + ";" + c.longitude + ";7\n");
        std::string tuple = c.longitude + "," + c.latitude + ",7\r\n"; // as the kept ones read
        EXPECT_EQ(track, Track(c.kept ? tuple : "")) << c.latitude << " " << c.longitude;
        EXPECT_EQ(entries, 2u);
    }
}

TEST_F(ConvertLogTest, ShortLineStopsWithTheFirstMissingIndexAndLosesNothing) {
    const std::string earlier = "earlier track";
    struct {
        std::string log;
        std::string message;
    } cases[] = {
        // a record cut short before the last stops the run at its first missing field
        {"T;Latitude;Longitude;Alt_AGL\n1;52\n2;53;22;1\n", "List index out of bounds (2)"},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21\n\n2;53;22;1\n", "List index out of bounds (3)"},
        {"T;Longitude;Latitude;Alt_AGL\n1\n2;21;52;1\n", "List index out of bounds (1)"},
        {"T;Latitude;Longitude;Alt_AGL\n1;52\0;21;1\n2;53;22;1\n"s,
         "List index out of bounds (2)"}, // a NUL hides the fields after it
        {"", "Brak kolumny \"Latitude\" w nagłówku"},
        {"T;Lat;Longitude\n", "Brak kolumny \"Latitude\" w nagłówku"},
        {"Date,Time,Latitude,Longitude,Alt_AGL\n", "Brak kolumny \"Longitude\" w nagłówku"},
    };
    for (const auto& c : cases) {
        WriteBytes(trackPath, earlier);
        WriteBytes(logPath, c.log);
        EXPECT_EQ(ErrorOf({logPath, true}), c.message) << c.log;
        EXPECT_EQ(ReadBytes(trackPath), earlier);
        EXPECT_EQ(ReadBytes(logPath), c.log);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"LOG00012.CSV", "LOG00012.KML"}));
    }
    // both files were closed: the log can be written again and the track replaced
    WriteBytes(logPath, "T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n");
    EXPECT_EQ(ConvertLog({logPath, true}), 2u);
}

// A list error tells the line it is about, counted from the header as line 1,
// beside its message (which the window shows as it is).
TEST_F(ConvertLogTest, ListErrorsTellTheirLine) {
    struct {
        std::string log;
        std::uint64_t line;
    } cases[] = {
        {"T;Latitude;Longitude;Alt_AGL\r\n1;52;21;1\r\n2;53\r\n3;54;22;1\r\n", 3},
        {"T;Latitude;Longitude;Alt_AGL\n1;0.0;0.0;0\n2;52;21;1\n3;52;21\n\n\n4;52;21;1\n", 4},
        {"T;Lat;Longitude\n\n", 0}, // the header's errors are about no line
    };
    for (const auto& c : cases) {
        WriteBytes(logPath, c.log);
        EXPECT_EQ(LineOfError({logPath, true}), c.line) << c.log;
    }
    EXPECT_EQ(LineOfError({dir.File("none.csv"), true}), 0u); // nor are the files'
}

TEST_F(ConvertLogTest, ReportsEachLineBeforeReadingIt) {
    WriteBytes(logPath, "T;Latitude;Longitude;Alt_AGL\n1;0.0;0.0;1\n2;52;21;1\n3;53;22;2");
    std::vector<std::uint64_t> reported;
    auto count = ConvertLog({logPath, true}, [&](std::uint64_t n) { reported.push_back(n); });
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(reported, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(ConvertLogErrorsTest, FilesThatCannotBeUsed) {
    TempDir dir;
    const std::string log = "T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n";

    // a log that does not exist, and one in a folder that does not exist
    EXPECT_EQ(ErrorOf({dir.File("none.csv"), true}), "File not found");
    EXPECT_EQ(ErrorOf({dir.File("none/x.csv"), true}), "Invalid filename");

    // a log named like its own track: the log is open for reading when the track
    // would be created, so that fails with a sharing violation and the log stays
    WriteBytes(dir.File("flight.KML"), log);
    EXPECT_EQ(ErrorOf({dir.File("flight.KML"), true}), "I/O error 32");
    EXPECT_EQ(ReadBytes(dir.File("flight.KML")), log);

    // an earlier track that is read-only
    WriteBytes(dir.File("ro.csv"), log);
    WriteBytes(dir.File("ro.KML"), "kept");
    std::filesystem::permissions(dir.File("ro.KML"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    EXPECT_EQ(ErrorOf({dir.File("ro.csv"), true}), "File access denied");
    EXPECT_EQ(ReadBytes(dir.File("ro.KML")), "kept");

    // an earlier track held open for writing by someone else
    WriteBytes(dir.File("held.csv"), log);
    {
        platform::OutputFile held(dir.File("held.KML"), platform::OutputFile::Mode::CreateOrReplace);
        held.Write("held", 4);
        EXPECT_EQ(ErrorOf({dir.File("held.csv"), true}), "I/O error 32");
    }
    EXPECT_EQ(ReadBytes(dir.File("held.KML")), "held");

    // a log held open for writing by someone else
    {
        platform::OutputFile writing(dir.File("busy.csv"), platform::OutputFile::Mode::CreateOrReplace);
        EXPECT_EQ(ErrorOf({dir.File("busy.csv"), true}), "I/O error 32");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("busy.KML")));

    std::vector<std::string> expected = {"flight.KML", "held.KML", "held.csv",
                                         "ro.KML",     "ro.csv",   "busy.csv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected) << "no temporary file is left behind";
}

// The length of the longest file name that the system takes in `dir`, found by
// trying (Linux: a file name's 255 bytes; Windows: a path's MAX_PATH); 0 when
// names of 4095 bytes pass.
std::size_t LongestNameIn(const TempDir& dir) {
    auto takes = [&](std::size_t length) {
        const std::string path = dir.File(std::string(length, 'x'));
        if (testing_support::IoCodeOf(
                [&] { platform::OutputFile f(path, platform::OutputFile::Mode::CreateNew); }) != 0)
            return false;
        std::filesystem::remove(path);
        return true;
    };
    std::size_t good = 8, bad = 4096; // good is taken, bad is not
    if (takes(bad - 1)) return 0;
    while (bad - good > 1) {
        const std::size_t middle = (good + bad) / 2;
        (takes(middle) ? good : bad) = middle;
    }
    return good;
}

TEST(ConvertLogErrorsTest, TrackAsLongAsTheSystemTakes) {
    // The track's new file in the making must not need a longer path than the
    // track: a log whose path is as long as the system takes still converts.
    TempDir dir;
    const std::size_t longest = LongestNameIn(dir);
    if (longest == 0) GTEST_SKIP() << "no limit to find here";
    const std::string log = dir.File(std::string(longest - 4, 'x') + ".csv");
    WriteBytes(log, "Time;Latitude;Longitude;Alt_AGL\r\n12:00:01;52.1;21.0;120\r\n");
    EXPECT_EQ(ErrorOf({log, true}), "no error");
    EXPECT_EQ(ReadBytes(TrackPathFor(log)), Track("21.0,52.1,120\r\n"));
    EXPECT_EQ(dir.Names().size(), 2u);
}

// Every output is named by one rule: the track's, with its own extension.
TEST(TrackPathTest, LastThreeCharactersOfTheFileNameBecomeTheExtension) {
    struct {
        std::string log, track;
        std::string extension = "KML";
    } cases[] = {
        {"/logs/LOG00012.CSV", "/logs/LOG00012.KML"},
        {"/logs/flight.csv", "/logs/flight.KML"},
        {"/logs/track.xlsx", "/logs/track.xKML"},
        {"logs/abcd", "logs/aKML"},
        // a name of three characters or fewer keeps them: the cut never reaches the folder
        {"ab/c", "ab/c.KML"},
        {"/logs/abc", "/logs/abc.KML"},
        {"/logs/a", "/logs/a.KML"},
        {"abc", "abc.KML"},
        {"a", "a.KML"},
        {"", ".KML"},
        {"/logs/", "/logs/.KML"},
        {"/lo.gs/x", "/lo.gs/x.KML"},
        {"/logs/LOG00012.CSV", "/logs/LOG00012.KMZ", "KMZ"},
        {"ab/c", "ab/c.GPX", "GPX"},
        {"F.CSV", "F.GPX", "GPX"},
        {"lot.txt", "lot.GPX", "GPX"},
#if defined(_WIN32)
        {"C:\\logs\\LOG00012.CSV", "C:\\logs\\LOG00012.KML"},
        {"C:\\logs\\track.xlsx", "C:\\logs\\track.xKML"},
        {"C:\\logs\\ab", "C:\\logs\\ab.KML"},
        {"C:a", "C:a.KML"},
        {"C:abcd", "C:aKML"},
        {"logs/sub\\ab", "logs/sub\\ab.KML"},
        {"\\\\server\\share\\log", "\\\\server\\share\\log.KML"},
#else
        // elsewhere "\\" and ":" are bytes of the name
        {"/logs/C:ab", "/logs/CKML"},
        {"/logs/x\\ab", "/logs/xKML"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(conversion::OutputPathFor(c.log, c.extension), c.track) << c.log;
        if (c.extension == "KML") {
            EXPECT_EQ(TrackPathFor(c.log), c.track) << c.log;
        }
    }
}

TEST(TrackPathTest, LastThreeCharactersOfTheCodePageInUse) {
    // "Lot gęś", no extension: "g", "ę", "ś" in UTF-8; Latin-2's bytes elsewhere
    const std::string log = "/logs/Lot g\xC4\x99\xC5\x9B";
    const bool utf8 = platform::CodePageInUse() == platform::CodePageKind::Utf8;
    EXPECT_EQ(TrackPathFor(log), utf8 ? "/logs/Lot KML" : "/logs/Lot g\xC4KML");
    // a name that ends in three single bytes keeps its bytes' track
    EXPECT_EQ(TrackPathFor("/logs/\xC4\x99\xC5\x9B.csv"), "/logs/\xC4\x99\xC5\x9B.KML");
    // "ęś" and "gęś" are names of two and three characters, not of four or six bytes
    if (utf8) {
        EXPECT_EQ(TrackPathFor("/logs/\xC4\x99\xC5\x9B"), "/logs/\xC4\x99\xC5\x9B.KML");
        EXPECT_EQ(TrackPathFor("/logs/g\xC4\x99\xC5\x9B"), "/logs/g\xC4\x99\xC5\x9B.KML");
        EXPECT_EQ(TrackPathFor("/\xC4\x99/\xC5\x9B"), "/\xC4\x99/\xC5\x9B.KML");
    }
}

} // namespace
