#include "conversion/convert_log.h"
#include "conversion/errors.h"
#include "conversion/kml_track_writer.h"
#include "conversion/output_path.h"
#include "platform/text/codepage.h"
#include "platform/errors.h"
#include "platform/file/file.h"
#include "expected_track.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using conversion::ConvertLog;
using conversion::ConvertOptions;
using conversion::KmlTrackWriter;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using namespace std::string_literals;

namespace {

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

TEST_F(ConvertLogTest, FlatFlagChoosesTheAltitudeMode) {
    const std::string log = "Time;Latitude;Longitude;Alt_AGL\n1;52.1;21.0;120\n";
    EXPECT_EQ(Convert(log, true), Track("21.0,52.1,120\r\n", true));
    EXPECT_EQ(Convert(log, false), Track("21.0,52.1,120\r\n", false)); // and replaces the first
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
        // empty fields are not fields, so later ones move down
        {"T;Latitude;Longitude;Alt_AGL\n1;;52;21;1\n", "21,52,1\r\n", 2},
        // values go out as read, except that a decimal comma becomes a point
        {"T;Latitude;Longitude;Alt_AGL\n1;'52,5';\"21,25\";1,5\n", "\"21.25\",'52.5',1.5\r\n", 2},
        // no altitude column: two-value tuples
        {"T;Latitude;Longitude\n1;52;21;9\n", "21,52\r\n", 2},
        // Ctrl-Z ends the input, inside a line too
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\x1A;junk\n2;53;22;2\n", "21,52,1\r\n", 2},
        // a repeated header further down is no record
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\nT;Latitude;Longitude;Alt_AGL\n", "21,52,1\r\n", 3},
        // the header is never a record, whatever its column names look like
        {"T;GPS_Latitude;GPS_Longitude;Alt_AGL\n1;52;21;1\n", "21,52,1\r\n", 2},
        // a lone CR is dropped, even where it ends the last field the run needs
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;12\r0\n2;53;22;3\r;x\n",
         "21,52,120\r\n22,53,3\r\n", 3},
        // lines ended by CR alone are one line, so the log is only a header
        {"T;Latitude;Longitude;Alt_AGL\r1;52;21;1\r2;53;22;2\r", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.log), Track(c.coordinates)) << c.log;
        EXPECT_EQ(entries, c.entries) << c.log;
    }
}

// Values are copied a word at a time; every comma becomes a point, whatever the
// value's length and the bytes around the comma, and nothing else changes but
// the bytes XML cannot carry: in plain values, and in values with such bytes.
TEST_F(ConvertLogTest, DecimalCommasInValuesOfEveryLength) {
    const std::string plainBytes = "-,+, ,\x2D\x2C\x2B,\x7F,~,0,9";
    const std::string rawBytes = "-,+,\xAC,\x2D\x2C\x2B,\xFF,\x01,0,9";
    for (const std::string& bytes : {plainBytes, rawBytes}) {
        std::string log = "T;Latitude;Longitude;Alt_AGL\n";
        std::string coordinates;
        for (std::size_t n = 1; n <= 20; ++n) {
            for (std::size_t shift = 0; shift < 3; ++shift) {
                std::string value, mended;
                for (std::size_t i = 0; i < n; ++i) {
                    const char b = bytes[(i + shift * 5) % bytes.size()];
                    value += b;
                    if (b == ',') mended += '.';
                    else if (b == '\xAC' || b == '\xFF' || b == '\x01') mended += "\xEF\xBF\xBD";
                    else mended += b;
                }
                log += "1;" + value + ";" + value + "x;" + value + "\n";
                coordinates += mended + "x," + mended + "," + mended + "\r\n";
            }
        }
        EXPECT_EQ(Convert(log), Track(coordinates)) << log;
    }
}

// A damaged or crafted log still gives a well-formed track: markup goes as
// entities, and each byte XML cannot carry as U+FFFD, on the fast path and on
// lines the general rules take alike.
TEST_F(ConvertLogTest, ValuesAreWrittenAsXmlText) {
    const std::string header = "Time;Latitude;Longitude;Alt_AGL\n";
    const std::string fffd = "\xEF\xBF\xBD";
    struct {
        std::string line, tuple;
    } cases[] = {
        {"1;52.1&x;21.0</coordinates><x>;100", "21.0&lt;/coordinates&gt;&lt;x&gt;,52.1&amp;x,100"},
        {"1;\"52&1\";21,0;1", "21.0,\"52&amp;1\",1"}, // a quoted value: the general rules' path
        // bytes that are not UTF-8, one U+FFFD each: stray, cut-off, overlong, surrogate, past U+10FFFF
        {"1;52\x80;21\xE2\x82;1\xC0\xAF", "21" + fffd + fffd + ",52" + fffd + ",1" + fffd + fffd},
        {"1;\xED\xA0\x80;\xF4\x90\x80\x80;\xFF", fffd + fffd + fffd + fffd + "," + fffd + fffd + fffd + "," + fffd},
        // control bytes but TAB; U+FFFE and U+FFFF as one U+FFFD each
        {"1;5\x01\x1F" "2;2\t1\x7F;\xEF\xBF\xBE\xEF\xBF\xBF", "2\t1\x7F,5" + fffd + fffd + "2," + fffd + fffd},
        // a NUL ends the line's text, a lone CR is dropped: neither reaches the track
        {"1;52\r1;21;1\x00x;2"s, "21,521,1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert(header + c.line + "\n"), Track(c.tuple + "\r\n")) << c.line;
}

// What XML takes as it stands goes out byte for byte, so clean logs keep their tracks.
TEST_F(ConvertLogTest, ValuesXmlTakesAsTheyStandAreUnchanged) {
    std::string value = "\t\x7F\xC4\x99\xE2\x82\xAC\xF0\x9D\x84\x9E\xEF\xBF\xBD\xC2\x85";
    for (char c = ' '; c < 0x7F; ++c)
        if (c != ';' && c != ',' && c != '"' && c != '\'' && c != '&' && c != '<' && c != '>') value += c;
    EXPECT_EQ(Convert("Time;Latitude;Longitude\n1;" + value + ";" + value + "\n"),
              Track(value + "," + value + "\r\n"));
}

TEST_F(ConvertLogTest, RecordsWithoutAFixAreSkippedButCounted) {
    struct {
        std::string latitude, longitude;
        bool kept;
    } cases[] = {
        {"0.000000", "0.000000", false}, {"52.1", "0.000000", false}, {"0.0", "21.0", false},
        {"52.1", "0.", false},           {"0,000", "21.0", false},    {"52.1", "0,0", false},
        {"52.1", "0.75", true},          {"0.000123", "21.0", true},  {"-0.000000", "21.0", true},
        {"52.1", "0", true},             {"52.1", "-0.5", true},      {"0.5", "0.25", true},
    };
    for (const auto& c : cases) {
        std::string track = Convert("T;Latitude;Longitude;Alt_AGL\n1;" + c.latitude + ";" +
                                    c.longitude + ";7\n");
        std::string tuple = c.longitude + "," + c.latitude + ",7\r\n";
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
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n\n", "List index out of bounds (2)"},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n\r", "List index out of bounds (2)"},
        {"T;Latitude;Longitude;Alt_AGL\n1;52\n", "List index out of bounds (2)"},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21\n", "List index out of bounds (3)"},
        {"T;Longitude;Latitude;Alt_AGL\n1\n", "List index out of bounds (1)"},
        {"T;Latitude;Longitude;Alt_AGL\n1;52\0;21;1\n"s,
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
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n\n", 3}, // a blank line after the last record
        {"T;Latitude;Longitude;Alt_AGL\r\n1;52;21;1\r\n2;53\r\n3;54;22;1\r\n", 3},
        {"T;Latitude;Longitude;Alt_AGL\n1;0.0;0.0;0\n2;52;21;1\n3;52;21\n", 4},
        {"T;Latitude;Longitude;Alt_AGL\n1;52;21;1\n2;53;22;1\n\r", 4}, // a CR after the last line end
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

    std::vector<std::string> expected = {"flight.KML", "held.KML", "held.csv", "ro.KML", "ro.csv",
                                         "busy.csv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected) << "no temporary file is left behind";
}

// The length of the longest file name that the system takes in `dir`, found by
// trying (Linux: a file name's 255 bytes; Windows: a path's MAX_PATH); 0 when
// names of 4095 bytes pass.
std::size_t LongestNameIn(const TempDir& dir) {
    auto takes = [&](std::size_t length) {
        const std::string path = dir.File(std::string(length, 'x'));
        if (testing_support::IoCodeOf([&] {
                platform::OutputFile f(path, platform::OutputFile::Mode::CreateNew);
            }) != 0)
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
    EXPECT_EQ(ReadBytes(KmlTrackWriter::TrackPathFor(log)), Track("21.0,52.1,120\r\n"));
    EXPECT_EQ(dir.Names().size(), 2u);
}

TEST(TrackPathTest, LastThreeCharactersOfTheFileNameBecomeKml) {
    struct {
        std::string log, track;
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
    for (const auto& c : cases) EXPECT_EQ(KmlTrackWriter::TrackPathFor(c.log), c.track) << c.log;
}

TEST(TrackPathTest, EveryOutputIsNamedByTheSameRule) {
    EXPECT_EQ(conversion::OutputPathFor("/logs/LOG00012.CSV", "KMZ"), "/logs/LOG00012.KMZ");
    EXPECT_EQ(conversion::OutputPathFor("ab/c", "GPX"), "ab/c.GPX");
}

TEST(TrackPathTest, LastThreeCharactersOfTheCodePageInUse) {
    // "Lot gęś", no extension: "g", "ę", "ś" in UTF-8; Latin-2's bytes elsewhere
    const std::string log = "/logs/Lot g\xC4\x99\xC5\x9B";
    const bool utf8 = platform::CodePageInUse() == platform::CodePageKind::Utf8;
    EXPECT_EQ(KmlTrackWriter::TrackPathFor(log), utf8 ? "/logs/Lot KML" : "/logs/Lot g\xC4KML");
    // a name that ends in three single bytes keeps its bytes' track
    EXPECT_EQ(KmlTrackWriter::TrackPathFor("/logs/\xC4\x99\xC5\x9B.csv"), "/logs/\xC4\x99\xC5\x9B.KML");
    // "ęś" and "gęś" are names of two and three characters, not of four or six bytes
    if (utf8) {
        EXPECT_EQ(KmlTrackWriter::TrackPathFor("/logs/\xC4\x99\xC5\x9B"), "/logs/\xC4\x99\xC5\x9B.KML");
        EXPECT_EQ(KmlTrackWriter::TrackPathFor("/logs/g\xC4\x99\xC5\x9B"), "/logs/g\xC4\x99\xC5\x9B.KML");
        EXPECT_EQ(KmlTrackWriter::TrackPathFor("/\xC4\x99/\xC5\x9B"), "/\xC4\x99/\xC5\x9B.KML");
    }
}

} // namespace
