#pragma once

#include "conversion/export_options.h"
#include "conversion/log/damaged_records.h"
#include "conversion/progress.h"

#include <cstdint>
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

// The path of the output the options ask for: the log's as OutputPathFor
// gives it, with the document's extension in its container.
std::string ExportPathFor(const ExportOptions& options);

// Converts the log into the output the options ask for, beside it: a KML track
// (a line string or a gx:Track), a KMZ holding that track, or a GPX. Fails as
// ConvertLog does; the folder then holds what it held before. A record with a
// bad date or time, where the output carries time, is damaged. An I/O error on
// the way to the output is an OutputError. `reportProgress` is told each line's
// number, as ConvertLog's is.
ExportResult ExportLog(const ExportOptions& options, const ReportWork& reportWork = {},
                       const ReportProgress& reportProgress = {});

} // namespace conversion
