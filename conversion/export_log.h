#pragma once

#include "conversion/convert_log.h"
#include "conversion/export_options.h"

#include <cstdint>
#include <functional>
#include <string>

namespace conversion {

struct ExportResult {
    std::uint64_t EntryCount = 0; // lines read, as ConvertLog counts them
    // records with fewer fields than the header, whose data values were left
    // empty since an empty field had moved them (a timed track only)
    std::uint64_t ShiftedRecords = 0;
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
// ConvertLog does, and also with a LineError for a kept record's bad date or
// time, or, in a GPX, a latitude or longitude out of range; the folder then
// holds what it held before. An I/O error on the way to the output is an
// OutputError.
ExportResult ExportLog(const ExportOptions& options, const ReportWork& reportWork = {});

} // namespace conversion
