#pragma once

#include "conversion/convert_log.h"
#include "conversion/export_options.h"

#include <cstdint>
#include <string>

namespace conversion {

struct ExportResult {
    std::uint64_t EntryCount = 0; // lines read, as ConvertLog counts them
    // records with fewer fields than the header, whose data values were left
    // empty since an empty field had moved them (a timed track only)
    std::uint64_t ShiftedRecords = 0;
};

// The path of the output the options ask for: the log's as OutputPathFor
// gives it, with the format's extension.
std::string ExportPathFor(const ExportOptions& options);

// Converts the log into the output the options ask for, beside it: a KML track
// (a line string or a gx:Track), a KMZ holding that track, or a GPX. Fails as
// ConvertLog does, and also with a LineError for a kept record's bad date or
// time, or, in a GPX, a latitude or longitude out of range; the folder then
// holds what it held before. An I/O error on the way to the output is an
// OutputError.
ExportResult ExportLog(const ExportOptions& options, const ReportBytesRead& reportBytesRead = {});

} // namespace conversion
