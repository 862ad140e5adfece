#pragma once

#include "conversion/convert_log.h"
#include "conversion/export_options.h"

#include <cstdint>
#include <functional>
#include <string>

namespace conversion {

struct ExportResult {
    std::uint64_t EntryCount = 0; // lines read, as ConvertLog counts them
    DamagedRecords Damaged;       // records left out as they cannot be drawn
    // records with fewer fields than the header, whose last data values were
    // left empty (a timed track only)
    std::uint64_t ShortRecords = 0;
    // a GPX of a log without Date and Time, whose points carry no time
    bool Untimed = false;
};

// Told, as a run goes, how many bytes of its work are done and how many there
// are in all: the log's, read once or read twice (measured, then written), and
// a timed KMZ's document, staged then copied into the zip. A total may change
// while a document is measured, its size reckoned from the part measured so far.
using ReportWork = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The path of the output the options ask for: the log's as OutputPathFor
// gives it, with the format's extension.
std::string ExportPathFor(const ExportOptions& options);

// Converts the log into the output the options ask for, beside it: a KML track
// (a line string or a gx:Track), a KMZ holding that track, or a GPX. Fails as
// ConvertLog does; the folder then holds what it held before. A record with a
// bad date or time, where the output carries time, is damaged. An I/O error on
// the way to the output is an OutputError.
ExportResult ExportLog(const ExportOptions& options, const ReportWork& reportWork = {});

} // namespace conversion
