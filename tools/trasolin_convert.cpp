// trasolin-convert: writes the KML track of each flight log given, as the
// window's convert command does.

#include "conversion/convert_log.h"
#include "conversion/errors.h"
#include "platform/error.h"
#include "platform/instance/running_mark.h"
#include "tools/console.h"
#include "tools/file_size.h"
#include "tools/terminal_progress.h"
#include "tools/wildcards.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "Usage: trasolin-convert [--relative] LOG...\n"
    "Writes the KML track of each flight LOG beside it (LOG with the extension KML).\n"
    "  --relative  draw the track at the logged height (relativeToGround);\n"
    "              by default it is laid on the ground (clampToGround)\n"
    "  --help      show this text\n"
    "  --version   show the program's version\n"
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

// The message of an error, after the number of the log line it is about.
std::string MessageOf(const platform::Error& error) {
    if (const auto* lineError = dynamic_cast<const conversion::LineError*>(&error))
        return "line " + std::to_string(lineError->LineNumber()) + ": " + error.what();
    return error.what();
}

std::uint64_t Convert(const std::string& log, bool flat, bool showProgress) {
    if (tools::IsUnmatchedWildcard(log)) throw tools::NoFileMatchesError();
    conversion::ConvertOptions options{log, flat};
    // the size is only learned, never opened for, so the run alone reports what is
    // wrong with the log
    const std::optional<std::uint64_t> size = showProgress ? tools::FileSize(log) : std::nullopt;
    if (!size || *size == 0) return conversion::ConvertLog(options);
    tools::TerminalProgress progress(log, *size);
    return conversion::ConvertLog(options, {},
                                  [&](std::uint64_t bytesRead) { progress.Report(bytesRead); });
}

} // namespace

int main(int argc, char** argv) {
    const platform::RunningMark running;
    bool flat = true;
    std::vector<std::string> logs;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            return Answer(Usage());
        }
        if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            return Answer("trasolin-convert " TRASOLIN_VERSION "\n");
        }
        if (!optionsEnded && std::strcmp(arg, "--relative") == 0) {
            flat = false;
        } else if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            tools::WriteText(stderr, "trasolin-convert: unknown option " + std::string(arg) +
                                            "\n" + Usage());
            return 2;
        } else {
            logs.emplace_back(arg);
        }
    }
    if (logs.empty()) {
        tools::WriteText(stderr, Usage());
        return 2;
    }

    const bool showProgress = tools::IsTerminal(stderr);
    int status = 0;
    bool outputLost = false;
    for (const std::string& log : logs) {
        try {
            const std::uint64_t entries = Convert(log, flat, showProgress);
            // the tracks matter more than the report, so the run goes on without it
            if (!tools::WriteText(stdout,
                                     log + ": OK!  " + std::to_string(entries) + " wpisów\n") &&
                !outputLost) {
                tools::WriteText(stderr, kOutputLost);
                outputLost = true;
                status = 1;
            }
        } catch (const platform::Error& e) {
            tools::WriteText(stderr, log + ": " + MessageOf(e) + "\n");
            status = 1;
        }
    }
    return status;
}
