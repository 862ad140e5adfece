#include "tools/convert_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using conversion::AltitudeSource;
using conversion::OutputFormat;
using tools::CommandLine;
using tools::ParseCommandLine;

struct Accepted {
    std::vector<std::string> arguments;
    AltitudeSource altitude;
    bool extrude, timed;
    int utcOffsetMinutes;
    OutputFormat format;
    std::vector<std::string> logs;
};

TEST(ConvertOptionsTest, ReadsEachOptionAndThePairsThatMakeSense) {
    const auto G = AltitudeSource::Ground, A = AltitudeSource::Agl, M = AltitudeSource::Msl;
    const auto kml = OutputFormat::Kml, kmz = OutputFormat::Kmz, gpx = OutputFormat::Gpx;
    const Accepted cases[] = {
        {{"L"}, G, false, false, 0, kml, {"L"}},
        {{"--relative", "L"}, A, false, false, 0, kml, {"L"}},
        {{"--altitude", "ground", "L"}, G, false, false, 0, kml, {"L"}},
        {{"--altitude=agl", "L"}, A, false, false, 0, kml, {"L"}},
        {{"--altitude", "msl", "L", "M"}, M, false, false, 0, kml, {"L", "M"}},
        // an option given again with the same value, --relative being --altitude agl
        {{"--relative", "--altitude", "agl", "--relative", "L"}, A, false, false, 0, kml, {"L"}},
        {{"--format", "kmz", "L", "--format=kmz"}, G, false, false, 0, kmz, {"L"}},
        {{"--timed", "--utc-offset", "+02:00", "--utc-offset=+02:00", "L"}, G, false, true, 120, kml, {"L"}},
        {{"--extrude", "--extrude", "--altitude=msl", "L"}, M, true, false, 0, kml, {"L"}},
        {{"--altitude", "agl", "--extrude", "L"}, A, true, false, 0, kml, {"L"}},
        {{"--extrude", "--altitude=msl", "L"}, M, true, false, 0, kml, {"L"}},
        {{"--timed", "L"}, G, false, true, 0, kml, {"L"}},
        {{"--timed", "--altitude", "msl", "--extrude", "L"}, M, true, true, 0, kml, {"L"}},
        {{"--timed", "--utc-offset", "+02:00", "L"}, G, false, true, 120, kml, {"L"}},
        {{"--timed", "--format", "kmz", "--utc-offset", "+02:00", "L"}, G, false, true, 120, kmz, {"L"}},
        // a value starting with "-" is still the option's value
        {{"--timed", "--utc-offset", "-05:30", "L"}, G, false, true, -330, kml, {"L"}},
        {{"--timed", "--utc-offset=-14:00", "L"}, G, false, true, -840, kml, {"L"}},
        {{"--timed", "--utc-offset=+14:00", "L"}, G, false, true, 840, kml, {"L"}},
        {{"--format", "kmz", "L"}, G, false, false, 0, kmz, {"L"}},
        {{"--format=kmz", "--timed", "--relative", "L"}, A, false, true, 0, kmz, {"L"}},
        {{"--format", "gpx", "L"}, G, false, false, 0, gpx, {"L"}},
        {{"--format", "gpx", "--utc-offset", "+01:00", "L"}, G, false, false, 60, gpx, {"L"}},
        {{"--format", "gpx", "--timed", "L"}, G, false, true, 0, gpx, {"L"}}, // GPX carries time anyway
        {{"--", "--timed", "-"}, G, false, false, 0, kml, {"--timed", "-"}},
        {{"-", "L"}, G, false, false, 0, kml, {"-", "L"}},
    };
    for (const Accepted& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        SCOPED_TRACE(line);
        const CommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, CommandLine::Action::Convert);
        EXPECT_EQ(parsed.options.Altitude, c.altitude);
        EXPECT_EQ(parsed.options.Extrude, c.extrude);
        EXPECT_EQ(parsed.options.Timed, c.timed);
        EXPECT_EQ(parsed.options.UtcOffsetMinutes, c.utcOffsetMinutes);
        EXPECT_EQ(parsed.options.Format, c.format);
        EXPECT_EQ(parsed.logs, c.logs);
    }
}

TEST(ConvertOptionsTest, RefusesWhatMakesNoSenseSayingWhy) {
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
        {{"--extrude", "L"}, "--extrude needs a track above the ground: --altitude agl or msl"},
        {{"--extrude", "--altitude", "ground", "L"},
         "--extrude needs a track above the ground: --altitude agl or msl"},
        {{"--format", "gpx", "--altitude", "msl", "L"},
         "--format gpx takes no --altitude or --relative: GPX elevations are always above sea level"},
        {{"--relative", "--format", "gpx", "L"},
         "--format gpx takes no --altitude or --relative: GPX elevations are always above sea level"},
        {{"--format", "gpx", "--extrude", "L"}, "--format gpx takes no --extrude"},
        {{"--utc-offset", "+02:00", "L"},
         "--utc-offset needs an output that carries time: --timed or --format gpx"},
        {{"--format", "kmz", "--utc-offset", "+02:00", "L"},
         "--utc-offset needs an output that carries time: --timed or --format gpx"},
        // an option given again with another value, both named as typed, in their order
        {{"--relative", "--altitude", "msl", "L"}, "--relative contradicts --altitude msl"},
        {{"--altitude=msl", "L", "--relative"}, "--altitude=msl contradicts --relative"},
        {{"--altitude", "ground", "--altitude", "agl", "L"}, "--altitude ground contradicts --altitude agl"},
        {{"--format", "kml", "--format=gpx", "L"}, "--format kml contradicts --format=gpx"},
        {{"--timed", "--utc-offset", "+02:00", "--utc-offset", "+01:00", "L"},
         "--utc-offset +02:00 contradicts --utc-offset +01:00"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        try {
            ParseCommandLine(arguments);
            ADD_FAILURE() << "accepted";
        } catch (const tools::CommandLineError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(ConvertOptionsTest, RefusesOffsetsOutsideTheWorlds) {
    for (const char* offset : {"+14:01", "-15:00", "02:00", "+2:00", "+02:60", "+0200", "+02:00x", ""}) {
        SCOPED_TRACE(offset);
        EXPECT_THROW(ParseCommandLine({"--timed", "--utc-offset", offset, "L"}), tools::CommandLineError);
    }
}

TEST(ConvertOptionsTest, HelpAndVersionAnswerAtOnce) {
    EXPECT_EQ(ParseCommandLine({"--help", "--bogus"}).action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"-h", "--bogus"}).action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine({"--extrude", "--version"}).action, CommandLine::Action::Version);
    EXPECT_EQ(ParseCommandLine({"--relative", "-V"}).action, CommandLine::Action::Version);
    EXPECT_EQ(ParseCommandLine({"--", "--help"}).logs, std::vector<std::string>{"--help"});
}

} // namespace
