/*
 * Builds trasolin-convert's help text from fixed entries and from the tables of container formats
 * and document kinds, so a format or kind added to those tables shows in the synopsis, the naming
 * paragraph and the option list. Wrapped lays running text out at 80 columns; Entry sets an option
 * and its help in two columns through it; UsageText gathers the generated parts and joins them
 * with the hand-laid constants in one fixed order.
 */
#include "tools/usage_text.h"

#include "conversion/document_kinds.h"
#include "tools/name_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tools {
namespace {

// Counts everything on a line, the indent and the text given as `first` included.
constexpr std::size_t kWidth = 80;

// `words` after `first`, wrapped at kWidth, each further line after `indent` spaces.
std::string Wrapped(std::string first, std::string_view words, std::size_t indent) {
    std::string text = std::move(first);
    std::size_t lineStart = 0;
    bool lineEmpty = true; // of words
    // Words are cut at single spaces, so two spaces in a row yield an empty word and the doubled
    // space is kept.
    while (!words.empty()) {
        const std::size_t end = words.find(' ');
        const std::string_view word = words.substr(0, end);
        words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
        // A word that would end past column 80 starts a new line, unless the line holds no word
        // yet, so a word wider than a line is written whole rather than looping; a line of 75
        // columns takes a 4-character word (75 + 1 + 4 = 80) but wraps before a 5-character one.
        if (!lineEmpty && text.size() - lineStart + 1 + word.size() > kWidth) {
            text += "\n";
            lineStart = text.size();
            text.append(indent, ' ');
            lineEmpty = true;
        }
        // The first word of a line goes straight after `first` or the indent, so a prefix passed
        // in ends in its own space.
        if (!lineEmpty) text += ' ';
        text += word;
        lineEmpty = false;
    }
    return text + "\n";
}

// An option and what it does, the text in a column of its own.
std::string Entry(std::string_view option, std::string_view help) {
    constexpr std::size_t kColumn = 21;
    std::string first = "  " + std::string(option);
    // Pads to column 21 where that leaves at least two spaces, else adds just two: "--recursive"
    // (11 characters) gains 8 spaces, while an option of 17 characters or more, such as
    // "--utc-offset +HH:MM", gains 2, its help's later lines still starting at 21.
    first.append(first.size() + 2 < kColumn ? kColumn - first.size() : 2, ' ');
    return Wrapped(first, help, kColumn);
}

// "a|b|c", as a synopsis gives choices.
std::string Alternatives(const std::vector<std::string_view>& names) {
    std::string text;
    for (const std::string_view name : names) {
        // The bar goes before every name but the first: {"a", "b"} gives "a|b", and no names give
        // an empty string.
        if (!text.empty()) text += '|';
        text += name;
    }
    return text;
}

// The options that ask for no document of their own, as written.
constexpr std::string_view kAltitudeEntries =
    "  --altitude ground  lay the track on the ground (clampToGround; the default)\n"
    "  --altitude agl     draw it at the logged height above the ground, Alt_AGL\n"
    "                     (relativeToGround)\n"
    "  --altitude msl     draw it at the logged height above the sea, Alt_MSL\n"
    "                     (absolute)\n"
    "  --relative         the same as --altitude agl\n"
    "  --extrude          draw a wall from the track down to the ground (agl or msl)\n";
// Laid out by hand as Entry would lay it, help at column 21.
constexpr std::string_view kColourRangeEntry =
    "  --color-range MODE=LO:HI  colour MODE's values from LO to HI (LO below HI),\n"
    "                     the values beyond in the end bands: --color-range\n"
    "                     altitude=0:1500\n";
constexpr std::string_view kFlightEntries =
    "  --flights          cut the log into flights where more than 120 s pass\n"
    "                     between two records or the time goes back, a flight of\n"
    "                     fewer than 2 points or 10 s joining the one before; each\n"
    "                     flight apart with its figures (start, landing, duration,\n"
    "                     distance, highest point, best climb, worst sink, top\n"
    "                     speed) and its take-off, landing and highest point; with\n"
    "                     --timed, each flight's track in time; needs Date and\n"
    "                     Time: --flights --color-by climb\n"
    "  --flight-gap SECONDS  the gap that starts a flight (120 without it):\n"
    "                     --flights --flight-gap 300\n";
constexpr std::string_view kOffsetEntry =
    "  --utc-offset +HH:MM  how far the log's clock ran ahead of UTC (-14:00 to\n"
    "                     +14:00; the log's times are taken as UTC without it)\n";
constexpr std::string_view kSeparatorEntry =
    "  --separator semicolon|tab|comma  what cuts the log's lines into fields (also\n"
    "                     ; or ,); without it, the first of ;, TAB and , that the\n"
    "                     header holds outside quotes\n"
    "  --column ROLE=NAME  take the column named NAME for ROLE: latitude,\n"
    "                     longitude, agl, msl, date, time, position (latitude and\n"
    "                     longitude in one) or datetime (date and time in one,\n"
    "                     YYYY-MM-DDTHH:MM:SS and a zone); --column agl=GAlt\n";
constexpr std::string_view kLastEntries =
    "  --recursive        take the logs in a LOG folder's sub-folders too\n"
    "  --jobs N           convert up to N logs at once (1 or more; by default one\n"
    "                     for each core); the report comes in the logs' order\n"
    "  --skip-bad-lines   leave out a record cut short before the log's end, as a\n"
    "                     damaged one, rather than stop (one at the very end\n"
    "                     always is)\n"
    "  --                 take every later argument as a LOG, even one starting\n"
    "                     with -\n"
    "  -h, --help         show this text\n"
    "  -V, --version      show the program's version\n";
constexpr std::string_view kNotes =
    "An option's value follows it, or comes after \"=\" (--format=gpx); given again,\n"
    "an option takes the same value.\n"
    "A record is drawn where its values are numbers (blanks and a pair of quotes\n"
    "around them dropped, a decimal comma read as a point but in a log cut at\n"
    "commas) and its coordinates in range; one without a fix is left out, a damaged\n"
    "one too, and counted after the log's OK! on standard error with the first\n"
    "one's line and reason.\n"
    "A log that cannot be converted is reported on standard error with the reason,\n"
    "after the line's number where the fault is in a line (LOG.CSV: line 602: ...).\n"
    "For example, trasolin-convert --recursive --jobs 2 /media/card converts every\n"
    "log on a card, its sub-folders' too, two at a time.\n";

} // namespace

std::string UsageText() {
    using conversion::ContainerFormat;
    using conversion::DocumentKind;
    std::vector<std::string_view> formats, extensions;
    std::string flags, flagEntries, formatEntries;
    // Container formats come first among the --format choices, then the kinds that name a format,
    // in table order.
    for (const ContainerFormat& format : conversion::ContainerFormats()) {
        formats.push_back(format.name);
        formatEntries += Entry("--format " + std::string(format.name), format.help);
    }
    for (const DocumentKind& kind : conversion::DocumentKinds()) {
        // Each extension is kept once, an empty one never, in the order first met, for NameList to
        // join as "A, B or C".
        for (const std::string_view extension : kind.extensions)
            if (!extension.empty() &&
                std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                extensions.push_back(extension);
        // A kind no option picks adds only its extensions.
        if (kind.pickedBy.empty()) continue;
        if (!kind.FormatName().empty()) {
            formats.push_back(kind.FormatName());
            formatEntries += Entry(kind.pickedBy, kind.help);
        } else {
            // A kind with no format name is picked by a flag of its own, with its value where it
            // has one, shown in the synopsis and as an entry.
            std::string typed(kind.pickedBy);
            if (!kind.value.empty()) typed.append(" ").append(kind.value);
            flags += " [" + typed + "]";
            flagEntries += Entry(typed, kind.help);
        }
    }
    const std::string synopsis =
        "[--altitude ground|agl|msl] [--extrude]" + flags +
        " [--color-range MODE=LO:HI] [--flights] [--flight-gap SECONDS] [--utc-offset +HH:MM] [--format " +
        Alternatives(formats) +
        "] [--separator semicolon|tab|comma] [--column ROLE=NAME] [--relative] "
        "[--recursive] [--jobs N] [--skip-bad-lines] [--] LOG...";
    const std::string naming =
        "Writes the track of each flight LOG beside it, the last three characters of LOG's file name "
        "replaced by " +
        NameList(extensions) +
        "; a file name of three characters or fewer keeps them and gains a dot and the extension (b.c gives "
        "b.c.KML, LOG.CS gives LOGKML). A LOG whose output would have its own name is not converted. A LOG "
        "folder stands for its logs: the files named *.CSV in any case, but hidden ones and ._ copies, in "
        "the byte order of their names.";
    // The indent of 24 matches "Usage: trasolin-convert ", so the synopsis's later lines start
    // under its first option; the flags' entries follow the altitude ones and the format entries
    // follow --utc-offset.
    return Wrapped("Usage: trasolin-convert ", synopsis, 24) + Wrapped("", naming, 0) +
           std::string(kAltitudeEntries) + flagEntries + std::string(kColourRangeEntry) +
           std::string(kFlightEntries) + std::string(kOffsetEntry) + formatEntries +
           std::string(kSeparatorEntry) + std::string(kLastEntries) + std::string(kNotes);
}

} // namespace tools
