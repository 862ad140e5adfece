// trasolin-convert: writes the KML track of each flight log given, as the
// window's convert command does.

#include "conversion/export_log.h"
#include "platform/console.h"
#include "platform/error.h"
#include "platform/file_size.h"
#include "tools/convert_options.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "Usage: trasolin-convert [--altitude ground|agl|msl] [--extrude] [--timed]\n"
    "                        [--utc-offset +HH:MM] [--format kml|kmz|gpx] [--relative] LOG...\n"
    "Writes the track of each flight LOG beside it, its last three characters\n"
    "replaced by KML, KMZ or GPX.\n"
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
    "  --help             show this text\n"
    "  --version          show the program's version\n"
    "An option's value follows it, or comes after \"=\" (--format=gpx).\n";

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

conversion::ExportResult Convert(const std::string& log, conversion::ExportOptions options,
                                 bool showProgress) {
    options.LogFileName = log;
    // the size is only learned, never opened for, so the run alone reports what is
    // wrong with the log
    const std::optional<std::uint64_t> size = showProgress ? platform::FileSize(log) : std::nullopt;
    if (!size || *size == 0) return conversion::ExportLog(options);
    TerminalProgress progress(log, *size);
    return conversion::ExportLog(options, [&](std::uint64_t bytesRead) { progress.Report(bytesRead); });
}

} // namespace

int main(int argc, char** argv) {
    tools::CommandLine line;
    try {
        line = tools::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const tools::CommandLineError& e) {
        platform::WriteText(stderr, "trasolin-convert: " + std::string(e.what()) + "\n" + std::string(kUsage));
        return 2;
    }
    if (line.action == tools::CommandLine::Action::Help) return Answer(kUsage);
    if (line.action == tools::CommandLine::Action::Version)
        return Answer("trasolin-convert " TRASOLIN_VERSION "\n");

    const bool showProgress = platform::IsTerminal(stderr);
    int status = 0;
    bool outputLost = false;
    for (const std::string& log : line.logs) {
        try {
            const conversion::ExportResult result = Convert(log, line.options, showProgress);
            const std::uint64_t entries = result.EntryCount;
            if (result.ShiftedRecords > 0)
                platform::WriteText(stderr, log + ": " + std::to_string(result.ShiftedRecords) +
                                                " records with fewer fields than the header; their "
                                                "data values are left empty\n");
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
