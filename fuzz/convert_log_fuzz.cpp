// ConvertLog over arbitrary bytes written as a log file, against a plain run of
// the conversion's rules: empty fields keep their places, values are read as
// numbers and a record whose values cannot be drawn is left out. Either both give the same count and the same track,
// or both stop with the same message; either way the folder then holds the log
// unchanged, the track only after a finished run (an earlier one otherwise, as
// it was) and nothing else: no temporary is left behind. Where libxml2 is at
// hand, every finished run's track is also read as XML: it must be well-formed.
//
// Input: byte 0 bit 0 the flat flag, bit 1 whether an earlier track lies beside
// the log; the log follows.

#include "conversion/convert_log.h"
#include "platform/errors.h"
#include "rules.h"
#include "scratch_folder.h"
#include "tests/expected_track.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(TRASOLIN_HAVE_LIBXML2)
#include <libxml/parser.h>
#endif

using fuzz_files::Read;
using fuzz_files::Write;
using fuzz_rules::Expect;

namespace {

struct Outcome {
    std::uint64_t linesBegun = 0; // what the progress reports reach
    std::uint64_t entries = 0;
    std::string track;
    std::string error; // empty when the run finished
};

// A column's place: that of the header field holding the first occurrence of its
// name; a field already taken by an earlier name does not count.
std::optional<std::size_t> ColumnByRules(const std::string& header, std::string_view name,
                                         const std::vector<std::string_view>& fields,
                                         const std::vector<std::size_t>& taken) {
    const std::size_t pos = header.find(name);
    if (pos == std::string::npos) return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto begin = static_cast<std::size_t>(fields[i].data() - header.data());
        if (begin <= pos && pos < begin + fields[i].size()) {
            if (std::find(taken.begin(), taken.end(), i) != taken.end()) return std::nullopt;
            return i;
        }
    }
    return std::nullopt;
}

// "0." or "0," and nothing but zeros after it: a recorder without a fix.
bool NoFix(std::string_view value) {
    if (value.size() < 2 || value[0] != '0' || (value[1] != '.' && value[1] != ',')) return false;
    return std::all_of(value.begin() + 2, value.end(), [](char c) { return c == '0'; });
}

std::string OutOfBounds(std::size_t index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

// A checked number as the track writes it: its commas as points.
std::string Coordinate(std::string_view value) {
    std::string out(value);
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

bool WellFormedXml(const std::string& document) {
#if defined(TRASOLIN_HAVE_LIBXML2)
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "track.kml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (parsed == nullptr) return false;
    xmlFreeDoc(parsed);
#else
    (void)document;
#endif
    return true;
}

Outcome ConvertByRules(std::string_view log, bool flat) {
    const auto lines = fuzz_rules::LinesByRules(log).text;
    std::string header = lines.empty() ? "" : lines[0];
    if (header.starts_with("\xEF\xBB\xBF")) header.erase(0, 3); // a byte-order mark names nothing
    const auto headerFields = fuzz_rules::SplitByRules(header, {';'}, {}, true);

    Outcome outcome;
    auto stop = [&](std::string message) {
        outcome.error = std::move(message);
        return outcome;
    };
    std::vector<std::size_t> taken;
    const auto latitude = ColumnByRules(header, "Latitude", headerFields, taken);
    if (!latitude) return stop("Brak kolumny \"Latitude\" w nagłówku");
    taken.push_back(*latitude);
    const auto longitude = ColumnByRules(header, "Longitude", headerFields, taken);
    if (!longitude) return stop("Brak kolumny \"Longitude\" w nagłówku");
    taken.push_back(*longitude);
    const auto altitude = ColumnByRules(header, "Alt_AGL", headerFields, taken);
    // a record holding a coordinate column's own name, or the name alone, is a header line
    auto isName = [&](std::string_view value, std::size_t column, std::string_view name) {
        const std::string_view own = fuzz_rules::ValueByRules(headerFields[column]);
        return value == name || (!own.empty() && value == own);
    };

    std::string coordinates;
    std::optional<std::pair<std::size_t, std::size_t>> cutShort; // its line and the index missing
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto fields = fuzz_rules::SplitByRules(lines[n], {';'}, {}, true);
        if (cutShort) {
            // only lines without a field may follow a record cut short: it was the last
            if (!fields.empty()) return stop(OutOfBounds(cutShort->second));
            outcome.linesBegun = n + 1;
            continue;
        }
        outcome.linesBegun = n + 1;
        if (n == 0 || fields.empty()) continue; // the header, and lines without a field, are counted only
        auto missing = [&](std::size_t index) {
            if (index < fields.size()) return false;
            cutShort.emplace(n + 1, index);
            return true;
        };
        // fetched in the run's order: longitude, latitude, altitude; no fix goes
        // first, silently, then a value that is not a number in range
        if (missing(*longitude)) continue;
        const std::string_view lon = fields[*longitude];
        if (lon.empty() || NoFix(lon)) continue;
        const std::string_view lonValue = fuzz_rules::ValueByRules(lon);
        const auto lonNumber = fuzz_rules::NumberByRules(lonValue);
        if (!lonNumber.valid && isName(lonValue, *longitude, "Longitude")) continue;
        if (missing(*latitude)) continue;
        const std::string_view lat = fields[*latitude];
        if (lat.empty() || NoFix(lat)) continue;
        const std::string_view latValue = fuzz_rules::ValueByRules(lat);
        const auto latNumber = fuzz_rules::NumberByRules(latValue);
        if (!latNumber.valid && isName(latValue, *latitude, "Latitude")) continue;
        if (lonNumber.valid && latNumber.valid && fuzz_rules::WithinByRules(lonNumber, 0) &&
            fuzz_rules::WithinByRules(latNumber, 0))
            continue;
        std::optional<std::string_view> altValue;
        if (altitude) {
            if (missing(*altitude)) continue;
            altValue = fuzz_rules::ValueByRules(fields[*altitude]);
        }
        if (!lonNumber.valid || !fuzz_rules::WithinByRules(lonNumber, 180)) continue;
        if (!latNumber.valid || !fuzz_rules::WithinByRules(latNumber, 90)) continue;
        if (altValue && altValue->empty()) {
            if (!flat) continue; // above the ground a point needs its height
            altValue.reset();
        }
        if (altValue && !fuzz_rules::NumberByRules(*altValue).valid) continue;
        coordinates += Coordinate(lonValue) + "," + Coordinate(latValue);
        if (altValue) coordinates += "," + Coordinate(*altValue);
        coordinates += "\r\n";
    }
    if (cutShort) outcome.linesBegun = lines.size();
    outcome.entries = lines.size();
    outcome.track = testing_support::ExpectedTrack(coordinates, flat);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const fuzz_files::Folder folder;
    const bool flat = data[0] & 1;
    const bool earlierTrack = data[0] & 2;
    const std::string_view log(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string logPath = folder.File("LOG.CSV");
    const std::string trackPath = folder.File("LOG.KML");
    const std::string earlier = "an earlier track";

    folder.Empty();
    Write(logPath, log);
    if (earlierTrack) Write(trackPath, earlier);

    const Outcome expected = ConvertByRules(log, flat);
    Outcome actual;
    try {
        actual.entries = conversion::ConvertLog({logPath, flat}, [&](std::uint64_t n) {
            Expect(n == actual.linesBegun + 1, "progress is not the next line number");
            actual.linesBegun = n;
        });
        actual.track = Read(trackPath);
    } catch (const platform::Error& e) {
        actual.error = e.what();
        if (actual.error.empty()) actual.error = "(an empty message)";
    }

    Expect(actual.error == expected.error, "the run's error");
    Expect(actual.linesBegun == expected.linesBegun, "the lines the progress reports reached");
    Expect(Read(logPath) == log, "the log was changed");
    if (expected.error.empty()) {
        Expect(actual.entries == expected.entries, "the run's count");
        Expect(actual.track == expected.track, "the track");
        Expect(WellFormedXml(actual.track), "the track is not well-formed XML");
        Expect(folder.Names() == std::vector<std::string>{"LOG.CSV", "LOG.KML"},
               "the folder holds more than the log and its track");
    } else if (earlierTrack) {
        Expect(Read(trackPath) == earlier, "the earlier track was changed");
        Expect(folder.Names() == std::vector<std::string>{"LOG.CSV", "LOG.KML"},
               "a stopped run left a file behind");
    } else {
        Expect(folder.Names() == std::vector<std::string>{"LOG.CSV"}, "a stopped run left a file behind");
    }
    return 0;
}
