// trasolin-convert: writes the track of each flight log given, as the window's
// convert command does, or in the altitude, time and format its options ask for.

#include "conversion/export_log.h"
#include "platform/errors.h"
#include "platform/instance/running_mark.h"
#include "tools/batch_bar.h"
#include "tools/console.h"
#include "tools/convert_options.h"
#include "tools/error_text.h"
#include "tools/file_size.h"
#include "tools/job_runner.h"
#include "tools/log_list.h"
#include "tools/run_notes.h"
#include "tools/same_path.h"
#include "tools/terminal_text.h"
#include "tools/usage_text.h"
#include "tools/wildcards.h"

#include <cstdint>
#include <cstdio>
#include <exception>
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

// Converts log `index` of the batch; its bar shows on `bar` where given.
conversion::ExportResult Convert(const std::string& log, conversion::ExportOptions options,
                                 tools::BatchBar* bar, std::size_t index) {
    if (tools::IsUnmatchedWildcard(log)) throw tools::NoFileMatchesError();
    options.LogFileName = log;
    // decided before anything is opened, so that the log stays as it is
    if (tools::IsSamePath(conversion::ExportPathFor(options), log)) throw OutputIsTheLogError();
    // the size is only learned, never opened for, so the run alone reports what is
    // wrong with the log
    const std::optional<std::uint64_t> size = bar ? tools::FileSize(log) : std::nullopt;
    if (!size || *size == 0) return conversion::ExportLog(options);
    tools::BatchBar::Log progress(*bar, index, log);
    return conversion::ExportLog(
        options, [&](std::uint64_t done, std::uint64_t total) { progress.Report(done, total); });
}

// Converts `log`, unless it is a problem in a log's place, into the lines
// its report has for it.
void ConvertInto(tools::JobReport& report, const tools::LogToConvert& log,
                 const conversion::ExportOptions& options, tools::BatchBar* bar, std::size_t index) {
    if (log.problem) std::rethrow_exception(log.problem);
    const conversion::ExportResult result = Convert(log.path, options, bar, index);
    const std::string logName = tools::TerminalText(log.path);
    report.Output(logName + ": OK!  " + std::to_string(result.EntryCount) + " wpisów\n");
    for (const std::string& note : tools::RunNotes(result))
        report.Error(logName + ": " + tools::TerminalText(note) + "\n");
}

// The output a log would write, for logs of the same one to take turns; none
// for a problem in a log's place. (Another log's output is never a log: that
// log's output would be itself, which is refused before it is read.)
std::string OutputOf(const tools::LogToConvert& log, conversion::ExportOptions options) {
    if (log.problem) return {};
    options.LogFileName = log.path;
    return conversion::ExportPathFor(options);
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

    const std::vector<tools::LogToConvert> logs = tools::ListLogs(line.logs, line.recursive);
    tools::BatchBar bar(logs.size());
    const bool showProgress = tools::IsTerminal(stderr);
    std::vector<tools::Job> jobs;
    for (std::size_t i = 0; i < logs.size(); ++i)
        jobs.push_back({OutputOf(logs[i], line.options), [&, i](tools::JobReport& report) {
                            ConvertInto(report, logs[i], line.options, showProgress ? &bar : nullptr, i);
                        }});

    int status = 0;
    bool outputLost = false;
    tools::JobOptions options;
    if (line.jobs) options.limit = *line.jobs;
    options.sameKey = [](const std::string& a, const std::string& b) {
        return !a.empty() && !b.empty() && tools::IsSamePath(a, b);
    };
    options.reported = [&](std::size_t index, tools::JobReport& report) {
        for (const tools::JobReport::Line& reportLine : report.lines) {
            if (reportLine.stream == tools::JobReport::Stream::Error) {
                bar.Write(stderr, reportLine.text);
            } else if (!bar.Write(stdout, reportLine.text) && !outputLost) {
                // the tracks matter more than the report, so the run goes on without it
                bar.Write(stderr, kOutputLost);
                outputLost = true;
                status = 1;
            }
        }
        if (!report.failure) return;
        try {
            std::rethrow_exception(report.failure);
        } catch (const platform::Error& e) {
            bar.Write(stderr, tools::TerminalText(logs[index].path) + ": " +
                                  tools::TerminalText(tools::ErrorText(e)) + "\n");
            status = 1;
        }
    };
    tools::RunJobs(std::move(jobs), options);
    return status;
}
