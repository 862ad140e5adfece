/*
 * Turns trasolin-convert's arguments into a CommandLine. Each argument is either a log's path or
 * an option, and an option sets its export field at once. A SetOnce beside each option keeps the
 * first spelling, so a later repeat with another value throws. Options whose meaning depends on
 * others (--format, --color-range, --flights, --color-by) are only gathered in the loop. After the
 * loop the document kind is settled in a fixed order, and each combination is checked against it.
 * Small parsers turn values into numbers, fixed choices or colour modes, and every failure throws
 * CommandLineError naming the option.
 */
#include "tools/convert_options.h"

#include "tools/name_list.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {
namespace {

using conversion::AltitudeSource;
using conversion::Container;
using conversion::DocumentKind;

// "+HH:MM" or "-HH:MM" as minutes, within the world's offsets of -14:00 to +14:00.
std::optional<int> ParseUtcOffset(std::string_view text) {
    // The size check comes first, and || stops there, so digit() never indexes past the text;
    // "+5:00" and "+05:00:00" fail on length alone.
    auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' || !digit(1) || !digit(2) ||
        !digit(4) || !digit(5))
        return std::nullopt;
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    // Example: "-05:30" gives hours 5, minutes 30 and total 330, and the function returns -330.
    const int total = hours * 60 + minutes;
    // "+01:75" fails on its minutes; "+14:00" gives 840 and passes, while "+14:01" gives 841 and
    // fails.
    if (minutes > 59 || total > 14 * 60) return std::nullopt;
    return text[0] == '-' ? -total : total;
}

// A whole number from 1 up, digits alone.
std::optional<unsigned> ParseCount(std::string_view text) {
    unsigned count = 0;
    // from_chars takes no sign or leading space, and the end must reach the text's end, so "12x"
    // and " 3" fail; "0" parses but is refused as a count.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count == 0) return std::nullopt;
    return count;
}

// A number of seconds above 0, in digits with a point for a fraction.
std::optional<double> ParseSeconds(std::string_view text) {
    // Only digits and points may appear, which shuts out signs, exponents and words such as inf
    // that from_chars would otherwise read.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // A second point stops from_chars early, so "1.2.3" fails the end check; "0" and "0.0" fail
    // the test for above zero.
    if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0)) return std::nullopt;
    return seconds;
}

// Always throws, with a message such as: --jobs takes a number of logs at once, 1 or more, not
// "x".
[[noreturn]] void BadValue(std::string_view option, std::string_view value, std::string_view expected) {
    throw CommandLineError(std::string(option) + " takes " + std::string(expected) + ", not \"" +
                           std::string(value) + "\"");
}

// The value named by `value` among `choices`.
template <class Value>
Value Choice(std::string_view option, std::string_view value,
             const std::vector<std::pair<std::string_view, Value>>& choices) {
    // Names are gathered only while no match is found, so the error lists every choice; should a
    // name repeat, the first pair wins.
    std::vector<std::string_view> names;
    for (const auto& [name, meaning] : choices) {
        if (name == value) return meaning;
        names.push_back(name);
    }
    BadValue(option, value, NameList(names));
}

// What --format picks: a container, or a document of a file type of its own.
struct FormatChoice {
    // With a null document pointer this stands for a container format; the pointer is set only for
    // kinds that --format names.
    Container in = Container::File;
    const DocumentKind* document = nullptr;
    // SetOnce compares whole choices, so two --format values agree only if they pick the same
    // container and the same document.
    bool operator==(const FormatChoice&) const = default;
};

// Containers come first with no document, then each document kind that has a format name, in a
// plain file.
std::vector<std::pair<std::string_view, FormatChoice>> FormatChoices() {
    std::vector<std::pair<std::string_view, FormatChoice>> choices;
    for (const conversion::ContainerFormat& format : conversion::ContainerFormats())
        choices.push_back({format.name, {format.container}});
    for (const DocumentKind& kind : conversion::DocumentKinds())
        if (!kind.FormatName().empty()) choices.push_back({kind.FormatName(), {Container::File, &kind}});
    return choices;
}

// The document that option `name` of its own asks for, such as --timed; none for another.
const DocumentKind* FlaggedDocument(std::string_view name) {
    const DocumentKind* kind = conversion::DocumentPickedBy(name);
    // Only a kind picked by an option of its own and without a --format name counts; a kind
    // reachable through --format is not also a flag.
    return kind && !kind->pickedBy.empty() && kind->FormatName().empty() ? kind : nullptr;
}

// --format's name for a container.
std::string_view FormatName(Container in) {
    for (const conversion::ContainerFormat& format : conversion::ContainerFormats())
        if (format.container == in) return format.name;
    // An empty name when no container format matches.
    return {};
}

// The options that ask for a document whose points carry time.
std::string TimedDocuments() {
    std::vector<std::string_view> options;
    // Each document that carries time is named by the option that picks it.
    for (const DocumentKind& kind : conversion::DocumentKinds())
        if (kind.times != conversion::Times::None) options.push_back(kind.pickedBy);
    // and those that find flights in the times, whatever the document
    for (const std::string_view option : {"--flights", "--color-by climb", "--color-by speed"})
        options.push_back(option);
    return NameList(options);
}

// An option that takes a value may come again only with the same value: the
// first one typed is kept, as typed, to be named should a later one differ.
template <class Value>
class SetOnce {
public:
    // The first call keeps the value and its spelling; later calls compare only the value, so
    // "--altitude agl" after "--relative" passes, but "--altitude msl" after it throws, naming
    // "--relative" first.
    void Set(Value value, const std::string& typed) {
        if (typed_.empty()) {
            value_ = value;
            typed_ = typed;
        } else if (value != value_) {
            throw CommandLineError(typed_ + " contradicts " + typed);
        }
    }
    // An option as typed is at least two characters, so an empty spelling marks the option as not
    // given.
    bool Given() const { return !typed_.empty(); }
    const std::string& Typed() const { return typed_; }

private:
    Value value_{};
    std::string typed_;
};

// --color-by's MODE: altitude, climb, speed or column:NAME.
conversion::ColourMode ParseColourMode(std::string_view option, std::string_view text) {
    using Source = conversion::ColourMode::Source;
    conversion::ColourMode mode;
    constexpr std::string_view column = "column:";
    // A default ColourMode is returned as it stands for altitude.
    if (text == "altitude") return mode;
    if (text == "climb" || text == "speed") {
        mode.source = text == "climb" ? Source::Climb : Source::Speed;
        return mode;
    }
    // The column name must not be empty: "column:" alone falls through to the error, while
    // "column:Speed" gives a column mode named Speed.
    if (text.starts_with(column) && text.size() > column.size()) {
        mode.source = conversion::ColourMode::Source::Column;
        mode.column = text.substr(column.size());
        return mode;
    }
    BadValue(option, text, "altitude, climb, speed or column:NAME");
}

// --color-range's MODE=LO:HI, LO below HI.
conversion::ColourMode ParseColourRange(std::string_view option, std::string_view text) {
    // The last '=' splits the mode from the range, so a column name may hold '=':
    // "column:a=b=0:10" gives mode column:a=b and range 0:10.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string_view::npos) BadValue(option, text, "MODE=LO:HI such as altitude=0:1500");
    conversion::ColourMode mode = ParseColourMode(option, text.substr(0, equals));
    const std::string_view range = text.substr(equals + 1);
    // The range splits at its first ':'; with none, both bounds stay empty and the value is
    // refused.
    const std::size_t colon = range.find(':');
    std::optional<conversion::Decimal> low, high;
    if (colon != std::string_view::npos) {
        low = conversion::Decimal::Parse(range.substr(0, colon));
        high = conversion::Decimal::Parse(range.substr(colon + 1));
    }
    if (!low || !high) BadValue(option, text, "MODE=LO:HI such as altitude=0:1500");
    // Equal bounds are refused along with reversed ones, so "altitude=1500:1500" throws.
    if (*low >= *high)
        throw CommandLineError(std::string(option) + " " + std::string(text) + ": LO must be below HI");
    mode.low = low;
    mode.high = high;
    return mode;
}

} // namespace

// Reads every argument in one pass, then settles the document and checks combinations; only after
// the loop has everything been seen, so no combination is judged inside it.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    conversion::ExportOptions& options = line.options;
    // --altitude and --relative share this tracker, so they must agree.
    SetOnce<AltitudeSource> altitude;
    SetOnce<FormatChoice> format;
    SetOnce<const DocumentKind*> flagged; // a document an option of its own asks for
    // The --format choice last seen, applied after the loop; its SetOnce has already made every
    // --format agree.
    FormatChoice formatChoice;
    SetOnce<int> offset;
    SetOnce<char> separator;
    std::map<std::string, SetOnce<std::string>> roles; // --column's, each named once
    SetOnce<unsigned> jobs;
    SetOnce<double> flightGap;
    std::vector<std::pair<conversion::ColourMode, std::string>> ranges; // each as typed
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is too short to be an option and is taken as a log's path, as is every
        // argument after "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            line.logs.push_back(argument);
            continue;
        }
        // The name runs up to the first '=': "--jobs=4" gives --jobs and 4, and
        // "--column=latitude=Lat" keeps latitude=Lat whole as the value.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> attached;
        if (equals != std::string::npos) attached = argument.substr(equals + 1);
        std::string typed = argument; // the option and its value, as typed
        // Takes the attached value, or else consumes the next argument whatever it starts with, so
        // in "--format --recursive" the value is --recursive; it throws when no argument is left.
        auto value = [&]() -> std::string {
            if (attached) return *attached;
            if (i + 1 == arguments.size()) throw CommandLineError(name + " needs a value");
            typed += " " + arguments[i + 1];
            return arguments[++i];
        };
        // An option without a value refuses one attached with '='.
        auto flag = [&] {
            if (attached) throw CommandLineError(name + " takes no value");
        };

        // Help or version returns at once, so later arguments are neither read nor checked and no
        // log is needed.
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
        } else if (name == "--color-by") {
            const conversion::ColourMode mode = ParseColourMode(name, value());
            std::vector<conversion::ColourMode>& modes = options.ColourModes;
            // a mode given again is the same folder
            if (std::none_of(modes.begin(), modes.end(), [&](const auto& m) { return m.SameValues(mode); }))
                modes.push_back(mode);
        } else if (name == "--color-range") {
            // Two ranges for the same mode must have the same bounds; a repeat with equal bounds
            // is stored again and applies the same values twice.
            const conversion::ColourMode range = ParseColourRange(name, value());
            for (const auto& [other, otherTyped] : ranges)
                if (other.SameValues(range) && (*other.low != *range.low || *other.high != *range.high))
                    throw CommandLineError(otherTyped + " contradicts " + typed);
            ranges.emplace_back(range, typed);
        } else if (const DocumentKind* kind = FlaggedDocument(name)) {
            flag();
            flagged.Set(kind, typed);
            options.Document = kind;
        } else if (name == "--flights") {
            flag();
            options.Flights = true;
        } else if (name == "--flight-gap") {
            const std::string v = value();
            const std::optional<double> seconds = ParseSeconds(v);
            if (!seconds) BadValue(name, v, "a number of seconds above 0, such as 120");
            options.FlightGapSeconds = *seconds;
            flightGap.Set(*seconds, typed);
        } else if (name == "--skip-bad-lines") {
            flag();
            options.SkipBadLines = true;
        } else if (name == "--utc-offset") {
            const std::string v = value();
            const std::optional<int> minutes = ParseUtcOffset(v);
            if (!minutes) BadValue(name, v, "an offset from -14:00 to +14:00 such as +02:00");
            options.UtcOffsetMinutes = *minutes;
            offset.Set(*minutes, typed);
        } else if (name == "--separator") {
            // Semicolon and comma are accepted as words or as the character itself; tab only as
            // its word.
            options.Separator = Choice<char>(
                name, value(), {{"semicolon", ';'}, {";", ';'}, {"tab", '\t'}, {"comma", ','}, {",", ','}});
            separator.Set(*options.Separator, typed);
        } else if (name == "--column") {
            // The value is ROLE=NAME; with no '=', or nothing after it, the column is empty and
            // the value refused.
            const std::string v = value();
            const std::size_t equals = v.find('=');
            const std::string role = v.substr(0, equals);
            const std::string column = equals == std::string::npos ? "" : v.substr(equals + 1);
            if (column.empty()) BadValue(name, v, "ROLE=NAME, such as latitude=Lat");
            using Names = conversion::ColumnNames;
            // The role picks which member of ColumnNames gets the name; it is checked before roles
            // is touched, so an unknown role adds no entry.
            const auto named = Choice<std::optional<std::string> Names::*>(name, role,
                                                                           {{"latitude", &Names::latitude},
                                                                            {"longitude", &Names::longitude},
                                                                            {"agl", &Names::agl},
                                                                            {"msl", &Names::msl},
                                                                            {"date", &Names::date},
                                                                            {"time", &Names::time},
                                                                            {"position", &Names::position},
                                                                            {"datetime", &Names::datetime}});
            // Each role may be named again only with the same column.
            roles[role].Set(column, typed);
            options.Columns.*named = column;
        } else if (name == "--format") {
            formatChoice = Choice<FormatChoice>(name, value(), FormatChoices());
            format.Set(formatChoice, typed);
        } else if (name == "--recursive") {
            flag();
            line.recursive = true;
        } else if (name == "--jobs") {
            const std::string v = value();
            line.jobs = ParseCount(v);
            // ParseCount refuses 0, so "--jobs 0" fails here.
            if (!line.jobs) BadValue(name, v, "a number of logs at once, 1 or more");
            jobs.Set(*line.jobs, typed);
        } else {
            // Any other argument that starts with '-' is refused, and the message quotes it whole,
            // value included.
            throw CommandLineError("unknown option " + argument);
        }
    }

    // --format's own document before another's option (a GPX carries time anyway)
    options.In = formatChoice.in;
    // --flight-gap needs --flights, in whatever order the two came.
    if (flightGap.Given() && !options.Flights) throw CommandLineError(flightGap.Typed() + " needs --flights");
    // the KML of flights apart is the coloured track's, coloured or not, or in time the timed track's
    if (options.Flights && !formatChoice.document && !flagged.Given())
        options.Document = conversion::DocumentPickedBy("--color-by");
    // Colour modes rule out a --format document; otherwise they pick the coloured document, unless
    // an option of its own already chose one.
    if (!options.ColourModes.empty()) {
        if (formatChoice.document)
            throw CommandLineError("--format " + std::string(formatChoice.document->FormatName()) +
                                   " takes no --color-by: a GPX track has no colours");
        // a track in time is coloured in time
        if (!flagged.Given()) options.Document = conversion::DocumentPickedBy("--color-by");
    }
    // Each range must match a mode given by --color-by, and its bounds are copied onto that mode;
    // because ranges are applied only now, --color-range may come before its --color-by.
    for (const auto& [range, rangeTyped] : ranges) {
        const conversion::ColourMode& ranged = range; // clang 14 captures no structured binding
        auto it = std::find_if(options.ColourModes.begin(), options.ColourModes.end(),
                               [&](const auto& m) { return m.SameValues(ranged); });
        if (it == options.ColourModes.end())
            throw CommandLineError(rangeTyped + " names no MODE given by --color-by");
        it->low = range.low;
        it->high = range.high;
    }
    // A --format document overrides any choice made above, which is why the colour check refused
    // it earlier.
    if (formatChoice.document) options.Document = formatChoice.document;
    // From here on, each check is made against the settled document.
    const DocumentKind& document = *options.Document;
    const std::string pickedBy(document.pickedBy);
    if (altitude.Given() && !document.takesAltitude)
        throw CommandLineError(
            pickedBy + " takes no --altitude or --relative" +
            (document.whyAboveSea.empty() ? "" : ": " + std::string(document.whyAboveSea)));
    if (options.Extrude && !document.takesExtrude) throw CommandLineError(pickedBy + " takes no --extrude");
    // The document must have an extension in the chosen container, or this pair is refused.
    if (document.ExtensionIn(options.In).empty())
        throw CommandLineError("--format " + std::string(FormatName(options.In)) + " takes no " + pickedBy);
    // With ground altitude there is nothing to extrude; this check follows the one that the
    // document allows --extrude.
    if (options.Extrude && options.Altitude == AltitudeSource::Ground)
        throw CommandLineError("--extrude needs a track above the ground: --altitude agl or msl");
    // An offset is accepted if the document carries time or the options otherwise read times.
    if (offset.Given() && document.times == conversion::Times::None && !options.ReadsTimes())
        throw CommandLineError("--utc-offset needs an output that carries time: " + TimedDocuments());
    // a column holding two values takes the place of the two
    for (const auto& [both, one, other] :
         {std::tuple{"position", "latitude", "longitude"}, std::tuple{"datetime", "date", "time"}})
        for (const char* part : {one, other})
            if (roles[both].Given() && roles[part].Given())
                throw CommandLineError(roles[both].Typed() + " takes the place of " + roles[part].Typed());
    // Checked last, so a bad option is reported before a missing log.
    if (line.logs.empty()) throw CommandLineError("no log given");
    return line;
}

} // namespace tools
