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
#include "tools/usage_text.h"
#include "tools/wildcards.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Usage() { return tools::UsageText() + std::string(tools::kWildcardUsage); }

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
