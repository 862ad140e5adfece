// trasolin-convert: writes the KML track of each flight log given, as the
// window's convert command does.

#include "conversion/convert_log.h"
#include "platform/console.h"
#include "platform/error.h"
#include "platform/file_size.h"
#include "platform/instance/running_mark.h"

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
    "  --version   show the program's version\n";

constexpr std::string_view kOutputLost = "trasolin-convert: standard output cannot be written\n";

// Writes what the user asked for on standard output; exit status 0, or 1 when it
// could not be written.
int Answer(std::string_view text) {
    if (platform::WriteText(stdout, text)) return 0;
    platform::WriteText(stderr, kOutputLost);
    return 1;
}

// At most `size` bytes of `text`, not ending inside a UTF-8 character.
std::string_view Shortened(std::string_view text, std::size_t size) {
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return text.substr(0, size);
}

// A bar on the terminal for the bytes of the log read so far, redrawn only when
// its percentage changes.
class TerminalProgress {
public:
    TerminalProgress(std::string_view name, std::uint64_t size)
        : name_(Shortened(name, 30)), size_(size) {}
    ~TerminalProgress() {
        if (drawn_) platform::WriteText(stderr, "\r" + std::string(72, ' ') + "\r");
    }

    void Report(std::uint64_t bytesRead) {
        // a log that grew since its size was taken stays at the full bar
        const unsigned percent =
            bytesRead >= size_
                ? 100
                : static_cast<unsigned>(static_cast<double>(bytesRead) * 100 / size_);
        if (drawn_ && percent == percent_) return;
        percent_ = percent;
        drawn_ = true;
        constexpr unsigned kWidth = 30;
        const unsigned filled = percent * kWidth / 100;
        char bar[64];
        std::snprintf(bar, sizeof bar, " [%s%s] %3u%%", std::string(filled, '#').c_str(),
                      std::string(kWidth - filled, ' ').c_str(), percent);
        platform::WriteText(stderr, "\r" + name_ + bar);
    }

private:
    std::string name_;
    std::uint64_t size_;
    unsigned percent_ = 0;
    bool drawn_ = false;
};

std::uint64_t Convert(const std::string& log, bool flat, bool showProgress) {
    conversion::ConvertOptions options{log, flat};
    // the size is only learned, never opened for, so the run alone reports what is
    // wrong with the log
    const std::optional<std::uint64_t> size = showProgress ? platform::FileSize(log) : std::nullopt;
    if (!size || *size == 0) return conversion::ConvertLog(options);
    TerminalProgress progress(log, *size);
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
            return Answer(kUsage);
        }
        if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            return Answer("trasolin-convert " TRASOLIN_VERSION "\n");
        }
        if (!optionsEnded && std::strcmp(arg, "--relative") == 0) {
            flat = false;
        } else if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            platform::WriteText(stderr, "trasolin-convert: unknown option " + std::string(arg) +
                                            "\n" + std::string(kUsage));
            return 2;
        } else {
            logs.emplace_back(arg);
        }
    }
    if (logs.empty()) {
        platform::WriteText(stderr, kUsage);
        return 2;
    }

    const bool showProgress = platform::IsTerminal(stderr);
    int status = 0;
    bool outputLost = false;
    for (const std::string& log : logs) {
        try {
            const std::uint64_t entries = Convert(log, flat, showProgress);
            // the tracks matter more than the report, so the run goes on without it
            if (!platform::WriteText(stdout,
                                     log + ": OK!  " + std::to_string(entries) + " wpisów\n") &&
                !outputLost) {
                platform::WriteText(stderr, kOutputLost);
                outputLost = true;
                status = 1;
            }
        } catch (const platform::Error& e) {
            platform::WriteText(stderr, log + ": " + e.what() + "\n");
            status = 1;
        }
    }
    return status;
}
