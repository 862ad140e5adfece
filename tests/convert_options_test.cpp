/*
 * Checks that ParseCommandLine turns an argument vector into a CommandLine: its action, the
 * conversion options (altitude source, extrude, the document chosen and the option that picked it,
 * UTC offset, container, separator, columns, colour modes, flights), recursion, jobs and the list
 * of logs. Accepted lines are table rows whose parsed fields are compared one by one. Refused
 * lines go through ExpectRefused, which requires a tools::CommandLineError with exactly the
 * expected message. Each case parses its own vector, and the tests share no state of their own.
 */
#include "tools/convert_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

using conversion::AltitudeSource;
using conversion::Container;
using tools::CommandLine;
using tools::ParseCommandLine;

// One accepted command line and the values its parsed CommandLine must hold; logs are the
// arguments left over as log paths, in the order typed.
struct Accepted {
    std::vector<std::string> arguments;
    AltitudeSource altitude;
    bool extrude;
    // An empty view stands for the default document, which no option picks.
    std::string_view document; // the option that picks it (see DocumentKind::pickedBy)
    // Minutes from UTC as parsed: "+02:00" gives 120, and "-05:30" gives -(5·60+30) = -330.
    int utcOffsetMinutes;
    // Kmz only for --format kmz; kml, gpx and no --format all give File.
    Container in;
    std::vector<std::string> logs;
};

// Each command line is refused with its message.
template <std::size_t N>
void ExpectRefused(const std::pair<std::vector<std::string>, std::string> (&cases)[N]) {
    // SCOPED_TRACE labels every failure in the loop with the message the row expects.
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        try {
            // If this returns, the line was accepted, which is a failure. Exceptions of any other
            // type are not caught, so they propagate and fail the test.
            ParseCommandLine(arguments);
            ADD_FAILURE() << "accepted";
        } catch (const tools::CommandLineError& e) {
            // e.what() is wrapped in std::string so that EXPECT_EQ compares text, not pointers.
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(ConvertOptionsTest, ReadsEachOptionAndThePairsThatMakeSense) {
    // Short aliases keep each row on one line. G is the source used when no altitude option is
    // given.
    const auto G = AltitudeSource::Ground, A = AltitudeSource::Agl, M = AltitudeSource::Msl;
    // These are pickedBy labels, not arguments: "--format gpx" typed as a single argument is
    // refused as an unknown option.
    const std::string_view line = "", timed = "--timed", gpx = "--format gpx";
    const auto file = Container::File, kmz = Container::Kmz;
    // "--" ends the options, so "--timed" and "-" after it are logs; a lone "-" is always a log.
    const Accepted cases[] = {
        {{"L"}, G, false, line, 0, file, {"L"}},
        {{"--relative", "L"}, A, false, line, 0, file, {"L"}},
        {{"--altitude", "ground", "L"}, G, false, line, 0, file, {"L"}},
        {{"--altitude=agl", "L"}, A, false, line, 0, file, {"L"}},
        {{"--altitude", "msl", "L", "M"}, M, false, line, 0, file, {"L", "M"}},
        // an option given again with the same value, --relative being --altitude agl
        {{"--relative", "--altitude", "agl", "--relative", "L"}, A, false, line, 0, file, {"L"}},
        {{"--format", "kmz", "L", "--format=kmz"}, G, false, line, 0, kmz, {"L"}},
        {{"--timed", "--utc-offset", "+02:00", "--utc-offset=+02:00", "L"},
         G,
         false,
         timed,
         120,
         file,
         {"L"}},
        {{"--extrude", "--extrude", "--altitude=msl", "L"}, M, true, line, 0, file, {"L"}},
        {{"--altitude", "agl", "--extrude", "L"}, A, true, line, 0, file, {"L"}},
        {{"--extrude", "--altitude=msl", "L"}, M, true, line, 0, file, {"L"}},
        {{"--timed", "L"}, G, false, timed, 0, file, {"L"}},
        {{"--timed", "--altitude", "msl", "--extrude", "L"}, M, true, timed, 0, file, {"L"}},
        {{"--timed", "--utc-offset", "+02:00", "L"}, G, false, timed, 120, file, {"L"}},
        {{"--timed", "--format", "kmz", "--utc-offset", "+02:00", "L"}, G, false, timed, 120, kmz, {"L"}},
        // a value starting with "-" is still the option's value
        {{"--timed", "--utc-offset", "-05:30", "L"}, G, false, timed, -330, file, {"L"}},
        {{"--timed", "--utc-offset=-14:00", "L"}, G, false, timed, -840, file, {"L"}},
        {{"--timed", "--utc-offset=+14:00", "L"}, G, false, timed, 840, file, {"L"}},
        {{"--format", "kmz", "L"}, G, false, line, 0, kmz, {"L"}},
        {{"--format=kmz", "--timed", "--relative", "L"}, A, false, timed, 0, kmz, {"L"}},
        {{"--format", "kml", "--timed", "L"}, G, false, timed, 0, file, {"L"}},
        {{"--format", "gpx", "L"}, G, false, gpx, 0, file, {"L"}},
        {{"--format", "gpx", "--utc-offset", "+01:00", "L"}, G, false, gpx, 60, file, {"L"}},
        {{"--format", "gpx", "--timed", "L"}, G, false, gpx, 0, file, {"L"}}, // GPX carries time anyway
        {{"--", "--timed", "-"}, G, false, line, 0, file, {"--timed", "-"}},
        {{"-", "L"}, G, false, line, 0, file, {"-", "L"}},
    };
    // The arguments joined with a trailing space each, e.g. {"--relative","L"} becomes "--relative
    // L ", for the trace.
    for (const Accepted& c : cases) {
        std::string typed;
        for (const std::string& a : c.arguments) typed += a + " ";
        SCOPED_TRACE(typed);
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, CommandLine::Action::Convert);
        EXPECT_EQ(parsed.options.Altitude, c.altitude);
        EXPECT_EQ(parsed.options.Extrude, c.extrude);
        // Document is dereferenced, so every accepted line must come back with a document set.
        EXPECT_EQ(parsed.options.Document->pickedBy, c.document);
        EXPECT_EQ(parsed.options.UtcOffsetMinutes, c.utcOffsetMinutes);
        EXPECT_EQ(parsed.options.In, c.in);
        EXPECT_EQ(parsed.logs, c.logs);
    }
}

// jobs is nullopt when --jobs is absent. "007" reads as 7, and repeating --recursive or the same
// --jobs value is accepted.
TEST(ConvertOptionsTest, ReadsHowLogsAreFoundAndHowManyAtOnce) {
    const struct {
        std::vector<std::string> arguments;
        bool recursive;
        std::optional<unsigned> jobs;
    } cases[] = {
        {{"L"}, false, std::nullopt},       {{"--recursive", "L", "--recursive"}, true, std::nullopt},
        {{"--jobs", "1", "L"}, false, 1},   {{"--jobs=16", "--recursive", "L", "--jobs", "16"}, true, 16},
        {{"--jobs", "007", "L"}, false, 7},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.arguments);
        // front() labels the row; every row here has at least one argument.
        EXPECT_EQ(parsed.recursive, c.recursive) << c.arguments.front();
        EXPECT_EQ(parsed.jobs, c.jobs) << c.arguments.front();
        EXPECT_EQ(parsed.logs, std::vector<std::string>{"L"});
    }
}

TEST(ConvertOptionsTest, RefusesWhatMakesNoSenseSayingWhy) {
    // Each message names the offending options exactly as typed ("--altitude=msl" versus
    // "--altitude msl"), in the order they appear. --utc-offset is refused unless some option
    // makes the output carry time.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no log given"},
        {{"--timed"}, "no log given"},
        {{"--bogus", "L"}, "unknown option --bogus"},
        {{"-x", "L"}, "unknown option -x"},
        {{"--altitude"}, "--altitude needs a value"},
        {{"L", "--format"}, "--format needs a value"},
        {{"--altitude", "high", "L"}, "--altitude takes ground, agl or msl, not \"high\""},
        {{"--altitude=", "L"}, "--altitude takes ground, agl or msl, not \"\""},
        {{"--format", "KML", "L"}, "--format takes kml, kmz or gpx, not \"KML\""},
        {{"--timed=yes", "L"}, "--timed takes no value"},
        {{"--format gpx", "L"}, "unknown option --format gpx"},
        {{"--extrude", "L"}, "--extrude needs a track above the ground: --altitude agl or msl"},
        {{"--extrude", "--altitude", "ground", "L"},
         "--extrude needs a track above the ground: --altitude agl or msl"},
        {{"--format", "gpx", "--altitude", "msl", "L"},
         "--format gpx takes no --altitude or --relative: GPX elevations are always above sea level"},
        {{"--relative", "--format", "gpx", "L"},
         "--format gpx takes no --altitude or --relative: GPX elevations are always above sea level"},
        {{"--format", "gpx", "--extrude", "L"}, "--format gpx takes no --extrude"},
        {{"--utc-offset", "+02:00", "L"},
         "--utc-offset needs an output that carries time: --timed, --format gpx, --flights, --color-by climb "
         "or --color-by speed"},
        {{"--format", "kmz", "--utc-offset", "+02:00", "L"},
         "--utc-offset needs an output that carries time: --timed, --format gpx, --flights, --color-by climb "
         "or --color-by speed"},
        // an option given again with another value, both named as typed, in their order
        {{"--relative", "--altitude", "msl", "L"}, "--relative contradicts --altitude msl"},
        {{"--altitude=msl", "L", "--relative"}, "--altitude=msl contradicts --relative"},
        {{"--altitude", "ground", "--altitude", "agl", "L"}, "--altitude ground contradicts --altitude agl"},
        {{"--format", "kml", "--format=gpx", "L"}, "--format kml contradicts --format=gpx"},
        {{"--timed", "--utc-offset", "+02:00", "--utc-offset", "+01:00", "L"},
         "--utc-offset +02:00 contradicts --utc-offset +01:00"},
        {{"--separator", "pipe", "L"}, "--separator takes semicolon, ;, tab, comma or ,, not \"pipe\""},
        {{"--separator", "tab", "--separator=,", "L"}, "--separator tab contradicts --separator=,"},
        {{"--column", "lat=Lat", "L"},
         "--column takes latitude, longitude, agl, msl, date, time, position or datetime, not \"lat\""},
        {{"--column", "position=GPS", "--column=longitude=Lon", "L"},
         "--column position=GPS takes the place of --column=longitude=Lon"},
        {{"--column", "time=T", "--column", "datetime=DT", "L"},
         "--column datetime=DT takes the place of --column time=T"},
        {{"--column", "latitude", "L"}, "--column takes ROLE=NAME, such as latitude=Lat, not \"latitude\""},
        {{"--column", "agl=A", "--column=agl=B", "L"}, "--column agl=A contradicts --column=agl=B"},
        {{"--recursive=yes", "L"}, "--recursive takes no value"},
        {{"L", "--jobs"}, "--jobs needs a value"},
        {{"--jobs", "0", "L"}, "--jobs takes a number of logs at once, 1 or more, not \"0\""},
        {{"--jobs=-1", "L"}, "--jobs takes a number of logs at once, 1 or more, not \"-1\""},
        {{"--jobs", "+2", "L"}, "--jobs takes a number of logs at once, 1 or more, not \"+2\""},
        {{"--jobs", "2x", "L"}, "--jobs takes a number of logs at once, 1 or more, not \"2x\""},
        {{"--jobs=", "L"}, "--jobs takes a number of logs at once, 1 or more, not \"\""},
        {{"--jobs", "99999999999", "L"},
         "--jobs takes a number of logs at once, 1 or more, not \"99999999999\""},
        {{"--jobs", "2", "--jobs=3", "L"}, "--jobs 2 contradicts --jobs=3"},
    };
    ExpectRefused(cases);
}

// Logs from other recorders: the separator and the columns of their roles.
TEST(ConvertOptionsTest, ReadsTheSeparatorAndTheColumnsNamedForTheirRoles) {
    // A --column value is split at its first "=", so "agl=A=B" names the column "A=B". After
    // "--column=", the split applies to what follows the option's own "=".
    const CommandLine line = ParseCommandLine({"--separator", "tab", "--column", "latitude=GPS Lat",
                                               "--column=time=Clock", "--column", "agl=A=B", "L"});
    EXPECT_EQ(line.options.Separator, '\t');
    EXPECT_EQ(line.options.Columns.latitude, "GPS Lat");
    EXPECT_EQ(line.options.Columns.time, "Clock");
    EXPECT_EQ(line.options.Columns.agl, "A=B");
    // A role not named by any --column stays nullopt.
    EXPECT_EQ(line.options.Columns.longitude, std::nullopt);
    const CommandLine joined = ParseCommandLine({"--column", "position=GPS", "--column=datetime=When", "L"});
    EXPECT_EQ(joined.options.Columns.position, "GPS");
    EXPECT_EQ(joined.options.Columns.datetime, "When");
    EXPECT_EQ(ParseCommandLine({"--separator=;", "L"}).options.Separator, ';');
    // Without --separator the option stays unset rather than taking a default.
    EXPECT_EQ(ParseCommandLine({"L"}).options.Separator, std::nullopt);
}

// --color-by's modes in their order, a mode given again once; --color-range
// sets its mode's ends.
TEST(ConvertOptionsTest, ReadsColourModesAndTheirRanges) {
    using conversion::ColourMode;
    // modes packs each ColourMode as "source:column:low:high". The source letter comes from "alsc"
    // indexed by the enum value: altitude, climb, speed, column.
    const struct {
        std::vector<std::string> arguments;
        std::string modes; // each as "source:column:low:high"
    } cases[] = {
        {{"--color-by", "altitude", "L"}, "a:::"},
        {{"--color-by=column:Vario", "--color-by", "altitude", "--color-by", "column:Vario", "L"},
         "c:Vario:: a:::"},
        {{"--color-by", "column:a=b:c", "--color-range", "column:a=b:c=-2.5:1", "L"}, "c:a=b:c:-2.5:1"},
        {{"--color-by", "altitude", "--color-range", "altitude=-5:1500", "--format", "kmz", "L"},
         "a::-5:1500"},
        {{"--color-range=column:T=0:3,5", "--color-by", "column:T", "--extrude", "--altitude=msl", "L"},
         "c:T:0:3.5"},
        {{"--color-by", "climb", "--color-by=speed", "--color-range", "climb=-4:2", "L"}, "l::-4:2 s:::"},
    };
    // In the second row, column:Vario given twice is kept once, at its first place: "c:Vario::
    // a:::".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modes);
        const CommandLine parsed = ParseCommandLine(c.arguments);
        // Any --color-by picks the "--color-by" document, even with --format kmz.
        EXPECT_EQ(parsed.options.Document->pickedBy, "--color-by");
        std::string modes;
        // An absent range end prints as empty. Text() shows an end with a decimal point, so
        // "0:3,5" yields "0" and "3.5".
        for (const ColourMode& mode : parsed.options.ColourModes)
            modes += std::string(modes.empty() ? "" : " ") + "alsc"[static_cast<int>(mode.source)] + ":"s +
                     mode.column + ":" + (mode.low ? mode.low->Text() : "") + ":" +
                     (mode.high ? mode.high->Text() : "");
        EXPECT_EQ(modes, c.modes);
    }
}

TEST(ConvertOptionsTest, RefusesColourWhereItCannotGoSayingWhy) {
    // LO must be strictly below HI, so 10:10 is refused. "1e" is not a number. A range is refused
    // unless --color-by names its mode, and "column:" with no name is refused.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--color-by", "height", "L"},
         "--color-by takes altitude, climb, speed or column:NAME, not \"height\""},
        {{"--color-by", "column:", "L"},
         "--color-by takes altitude, climb, speed or column:NAME, not \"column:\""},
        {{"--color-by", "altitude", "--format", "gpx", "L"},
         "--format gpx takes no --color-by: a GPX track has no colours"},
        {{"--color-range", "altitude=0:10", "L"},
         "--color-range altitude=0:10 names no MODE given by --color-by"},
        {{"--color-by", "altitude", "--color-range", "altitude=10:10", "L"},
         "--color-range altitude=10:10: LO must be below HI"},
        {{"--color-by", "altitude", "--color-range", "altitude=10:-10", "L"},
         "--color-range altitude=10:-10: LO must be below HI"},
        {{"--color-by", "altitude", "--color-range", "altitude=0-10", "L"},
         "--color-range takes MODE=LO:HI such as altitude=0:1500, not \"altitude=0-10\""},
        {{"--color-by", "column:a=b:c", "--color-range", "column:a=b:c=-2.5:1e", "L"},
         "--color-range takes MODE=LO:HI such as altitude=0:1500, not \"column:a=b:c=-2.5:1e\""},
        {{"--color-by", "altitude", "--color-range", "altitude=0:10", "--color-range=altitude=0:20", "L"},
         "--color-range altitude=0:10 contradicts --color-range=altitude=0:20"},
        {{"--color-by", "altitude", "--extrude", "L"},
         "--extrude needs a track above the ground: --altitude agl or msl"},
    };
    // Each row must throw CommandLineError with the exact message; otherwise ExpectRefused adds a
    // failure.
    ExpectRefused(cases);
}

// --flights in every format but the track in time; the KML the coloured
// track's, coloured or not.
TEST(ConvertOptionsTest, ReadsFlightsAndTheirGap) {
    // --flights picks the "--color-by" document unless gpx or --timed decides it. The gap defaults
    // to 120 seconds, and fractions such as 0.5 are taken.
    const struct {
        std::vector<std::string> arguments;
        std::string_view document;
        double gap;
    } cases[] = {
        {{"--flights", "L"}, "--color-by", 120},
        {{"--flights", "--flight-gap", "300", "--format", "kmz", "L"}, "--color-by", 300},
        {{"--flight-gap=0.5", "--flights", "--color-by", "climb", "L"}, "--color-by", 0.5},
        {{"--flights", "--format", "gpx", "--utc-offset", "+01:00", "L"}, "--format gpx", 120},
        // a track in time, cut into flights in time
        {{"--flights", "--timed", "--color-by", "speed", "L"}, "--timed", 120},
    };
    // Flights must be set in every row, whatever other options come with it.
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_TRUE(parsed.options.Flights);
        EXPECT_EQ(parsed.options.Document->pickedBy, c.document);
        EXPECT_EQ(parsed.options.FlightGapSeconds, c.gap);
    }
    // flights and motion are found from the times, which an offset moves
    EXPECT_EQ(
        ParseCommandLine({"--color-by", "speed", "--utc-offset", "+02:00", "L"}).options.UtcOffsetMinutes,
        120);
    // The gap must be above 0 and written without an exponent. --flight-gap alone is refused, and
    // so is --utc-offset with a colour mode that carries no time.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--flight-gap", "60", "L"}, "--flight-gap 60 needs --flights"},
        {{"--flights", "--flight-gap", "0", "L"},
         "--flight-gap takes a number of seconds above 0, such as 120, not \"0\""},
        {{"--flights", "--flight-gap", "1e3", "L"},
         "--flight-gap takes a number of seconds above 0, such as 120, not \"1e3\""},
        {{"--flights", "--flight-gap", "60", "--flight-gap=90", "L"},
         "--flight-gap 60 contradicts --flight-gap=90"},
        {{"--flights=yes", "L"}, "--flights takes no value"},
        {{"--color-by", "altitude", "--utc-offset", "+02:00", "L"},
         "--utc-offset needs an output that carries time: --timed, --format gpx, --flights, --color-by climb "
         "or "
         "--color-by speed"},
    };
    // A repeated --flight-gap with another value is refused like any other contradiction.
    ExpectRefused(refused);
}

// The accepted form is a sign, two-digit hours, a colon and two-digit minutes, within -14:00 to
// +14:00 as the accepted cases show. Each of these breaks one of those rules.
TEST(ConvertOptionsTest, RefusesOffsetsOutsideTheWorlds) {
    for (const char* offset : {"+14:01", "-15:00", "02:00", "+2:00", "+02:60", "+0200", "+02:00x", ""}) {
        SCOPED_TRACE(offset);
        // Only a CommandLineError passes; the message is not checked here.
        EXPECT_THROW(ParseCommandLine({"--timed", "--utc-offset", offset, "L"}), tools::CommandLineError);
    }
}

// --help or --version answers whatever else is on the line: the later "--bogus" is not refused,
// nor is an --extrude that lacks an altitude.
TEST(ConvertOptionsTest, HelpAndVersionAnswerAtOnce) {
    EXPECT_EQ(ParseCommandLine({"--help", "--bogus"}).action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"-h", "--bogus"}).action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"--extrude", "--version"}).action, CommandLine::Action::Version);
    EXPECT_EQ(ParseCommandLine({"--relative", "-V"}).action, CommandLine::Action::Version);
    // After "--", "--help" is only a log name and asks for nothing.
    EXPECT_EQ(ParseCommandLine({"--", "--help"}).logs, std::vector<std::string>{"--help"});
}

} // namespace
