#include "tools/convert_options.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace tools {
namespace {

using conversion::AltitudeSource;
using conversion::OutputFormat;

// "+HH:MM" or "-HH:MM" as minutes, within the world's offsets of -14:00 to +14:00.
std::optional<int> ParseUtcOffset(std::string_view text) {
    auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' || !digit(1) || !digit(2) ||
        !digit(4) || !digit(5))
        return std::nullopt;
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    const int total = hours * 60 + minutes;
    if (minutes > 59 || total > 14 * 60) return std::nullopt;
    return text[0] == '-' ? -total : total;
}

[[noreturn]] void BadValue(std::string_view option, std::string_view value, std::string_view expected) {
    throw CommandLineError(std::string(option) + " takes " + std::string(expected) + ", not \"" +
                           std::string(value) + "\"");
}

// The value named by `value` among `choices`.
template <class Value>
Value Choice(std::string_view option, std::string_view value,
             std::initializer_list<std::pair<std::string_view, Value>> choices) {
    std::string names;
    for (std::size_t i = 0; const auto& [name, meaning] : choices) {
        if (name == value) return meaning;
        names += std::string(i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(name);
        ++i;
    }
    BadValue(option, value, names);
}

// An option that takes a value may come again only with the same value: the
// first one typed is kept, as typed, to be named should a later one differ.
template <class Value>
class SetOnce {
public:
    void Set(Value value, const std::string& typed) {
        if (typed_.empty()) {
            value_ = value;
            typed_ = typed;
        } else if (value != value_) {
            throw CommandLineError(typed_ + " contradicts " + typed);
        }
    }
    bool Given() const { return !typed_.empty(); }

private:
    Value value_{};
    std::string typed_;
};

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    conversion::ExportOptions& options = line.options;
    SetOnce<AltitudeSource> altitude;
    SetOnce<OutputFormat> format;
    SetOnce<int> offset;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            line.logs.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> attached;
        if (equals != std::string::npos) attached = argument.substr(equals + 1);
        std::string typed = argument; // the option and its value, as typed
        auto value = [&]() -> std::string {
            if (attached) return *attached;
            if (i + 1 == arguments.size()) throw CommandLineError(name + " needs a value");
            typed += " " + arguments[i + 1];
            return arguments[++i];
        };
        auto flag = [&] {
            if (attached) throw CommandLineError(name + " takes no value");
        };

        if (name == "--help" || name == "-h" || name == "--version" || name == "-V") {
            flag();
            line.action =
                name == "--help" || name == "-h" ? CommandLine::Action::Help : CommandLine::Action::Version;
            return line;
        } else if (name == "--") {
            flag();
            optionsEnded = true;
        } else if (name == "--relative") {
            flag();
            options.Altitude = AltitudeSource::Agl;
            altitude.Set(options.Altitude, typed);
        } else if (name == "--altitude") {
            options.Altitude = Choice<AltitudeSource>(name, value(),
                                                      {{"ground", AltitudeSource::Ground},
                                                       {"agl", AltitudeSource::Agl},
                                                       {"msl", AltitudeSource::Msl}});
            altitude.Set(options.Altitude, typed);
        } else if (name == "--extrude") {
            flag();
            options.Extrude = true;
        } else if (name == "--timed") {
            flag();
            options.Timed = true;
        } else if (name == "--skip-bad-lines") {
            flag();
            options.SkipBadLines = true;
        } else if (name == "--utc-offset") {
            const std::string v = value();
            const std::optional<int> minutes = ParseUtcOffset(v);
            if (!minutes) BadValue(name, v, "an offset from -14:00 to +14:00 such as +02:00");
            options.UtcOffsetMinutes = *minutes;
            offset.Set(*minutes, typed);
        } else if (name == "--format") {
            options.Format = Choice<OutputFormat>(
                name, value(),
                {{"kml", OutputFormat::Kml}, {"kmz", OutputFormat::Kmz}, {"gpx", OutputFormat::Gpx}});
            format.Set(options.Format, typed);
        } else {
            throw CommandLineError("unknown option " + argument);
        }
    }

    const bool gpx = options.Format == OutputFormat::Gpx;
    if (gpx && altitude.Given())
        throw CommandLineError(
            "--format gpx takes no --altitude or --relative: GPX elevations are "
            "always above sea level");
    if (gpx && options.Extrude) throw CommandLineError("--format gpx takes no --extrude");
    if (options.Extrude && options.Altitude == AltitudeSource::Ground)
        throw CommandLineError("--extrude needs a track above the ground: --altitude agl or msl");
    // a timed track and a GPX carry time; nothing else does
    if (offset.Given() && !gpx && !options.Timed)
        throw CommandLineError(
            "--utc-offset needs an output that carries time: --timed or "
            "--format gpx");
    if (line.logs.empty()) throw CommandLineError("no log given");
    return line;
}

} // namespace tools
