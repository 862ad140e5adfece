// trasolin-convert: writes the track of each flight log given, as the window's
// convert command does, or in the altitude, time and format its options ask for.

#include "conversion/export_log.h"
#include "platform/errors.h"
#include "platform/instance/running_mark.h"
#include "tools/console.h"
#include "tools/convert_options.h"
#include "tools/error_text.h"
#include "tools/file_size.h"
#include "tools/run_notes.h"
#include "tools/same_path.h"
#include "tools/terminal_progress.h"
#include "tools/terminal_text.h"
#include "tools/wildcards.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "Usage: trasolin-convert [--altitude ground|agl|msl] [--extrude] [--timed]\n"
    "                        [--utc-offset +HH:MM] [--format kml|kmz|gpx] [--relative]\n"
    "                        [--skip-bad-lines] [--] LOG...\n"
    "Writes the track of each flight LOG beside it, the last three characters of\n"
    "LOG's file name replaced by KML, KMZ or GPX; a file name of three characters or\n"
    "fewer keeps them and gains a dot and the extension (b.c gives b.c.KML, LOG.CS\n"
    "gives LOGKML). A LOG whose output would have its own name is not converted.\n"
    "  --altitude ground  lay the track on the ground (clampToGround; the default)\n"
    "  --altitude agl     draw it at the logged height above the ground, Alt_AGL\n"
    "                     (relativeToGround)\n"
    "  --altitude msl     draw it at the logged height above the sea, Alt_MSL (absolute)\n"
    "  --relative         the same as --altitude agl\n"
    "  --extrude          draw a wall from the track down to the ground (agl or msl)\n"
    "  --timed            a track in time (gx:Track) for Google Earth's time slider,\n"
    "                     with the log's other columns for its elevation profile;\n"
    "                     needs the columns Date and Time\n"
    "  --utc-offset +HH:MM  how far the log's clock ran ahead of UTC (-14:00 to\n"
    "                     +14:00; the log's times are taken as UTC without it)\n"
    "  --format kml       a KML document (the default)\n"
    "  --format kmz       the same KML zipped, as doc.kml in LOG.KMZ\n"
    "  --format gpx       a GPX 1.1 track: elevations from Alt_MSL, times from Date\n"
    "                     and Time, satellites and HDOP from Sats and HDOP\n"
    "  --skip-bad-lines   leave out a record cut short before the log's end, as a\n"
    "                     damaged one, rather than stop (one at the very end always is)\n"
    "  --                 take every later argument as a LOG, even one starting with -\n"
    "  -h, --help         show this text\n"
    "  -V, --version      show the program's version\n"
    "An option's value follows it, or comes after \"=\" (--format=gpx); given again,\n"
    "an option takes the same value.\n"
    "A record is drawn where its values are numbers (blanks and a pair of quotes\n"
    "around them dropped, a decimal comma read as a point) and its coordinates in\n"
    "range; one without a fix is left out, a damaged one too, and counted after the\n"
    "log's OK! on standard error with the first one's line and reason.\n"
    "A log that cannot be converted is reported on standard error with the reason,\n"
    "after the line's number where the fault is in a line (LOG.CSV: line 602: ...).\n";

std::string Usage() { return std::string(kUsage) + std::string(tools::kWildcardUsage); }

constexpr std::string_view kOutputLost = "trasolin-convert: standard output cannot be written\n";

// Writes what the user asked for on standard output; exit status 0, or 1 when it
// could not be written.
int Answer(std::string_view text) {
    if (tools::WriteText(stdout, text)) return 0;
    tools::WriteText(stderr, kOutputLost);
    return 1;
}

// A log whose output would have its name, as FLIGHT.KML's track has.
class OutputIsTheLogError : public platform::Error {
public:
    OutputIsTheLogError() : Error("the output would replace the log") {}
};

conversion::ExportResult Convert(const std::string& log, conversion::ExportOptions options,
                                 bool showProgress) {
    if (tools::IsUnmatchedWildcard(log)) throw tools::NoFileMatchesError();
    options.LogFileName = log;
    // decided before anything is opened, so that the log stays as it is
    if (tools::IsSamePath(conversion::ExportPathFor(options), log)) throw OutputIsTheLogError();
    // the size is only learned, never opened for, so the run alone reports what is
    // wrong with the log
    const std::optional<std::uint64_t> size = showProgress ? tools::FileSize(log) : std::nullopt;
    if (!size || *size == 0) return conversion::ExportLog(options);
    tools::TerminalProgress progress(log);
    return conversion::ExportLog(
        options, [&](std::uint64_t done, std::uint64_t total) { progress.Report(done, total); });
}

} // namespace

int main(int argc, char** argv) {
    const platform::RunningMark running;
    if (tools::AsksForHelpAsTyped()) return Answer(Usage());
    tools::CommandLine line;
    try {
        line = tools::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const tools::CommandLineError& e) {
        tools::WriteText(stderr, "trasolin-convert: " + tools::TerminalText(e.what()) +
                                     "\nTry 'trasolin-convert --help'.\n");
        return 2;
    }
    if (line.action == tools::CommandLine::Action::Help) return Answer(Usage());
    if (line.action == tools::CommandLine::Action::Version)
        return Answer("trasolin-convert " TRASOLIN_VERSION "\n");

    const bool showProgress = tools::IsTerminal(stderr);
    int status = 0;
    bool outputLost = false;
    for (const std::string& log : line.logs) {
        const std::string logName = tools::TerminalText(log);
        try {
            const conversion::ExportResult result = Convert(log, line.options, showProgress);
            const std::uint64_t entries = result.EntryCount;
            // the tracks matter more than the report, so the run goes on without it
            if (!tools::WriteText(stdout, logName + ": OK!  " + std::to_string(entries) + " wpisów\n") &&
                !outputLost) {
                tools::WriteText(stderr, kOutputLost);
                outputLost = true;
                status = 1;
            }
            for (const std::string& note : tools::RunNotes(result))
                tools::WriteText(stderr, logName + ": " + tools::TerminalText(note) + "\n");
        } catch (const platform::Error& e) {
            tools::WriteText(stderr, logName + ": " + tools::TerminalText(tools::ErrorText(e)) + "\n");
            status = 1;
        }
    }
    return status;
}
