#pragma once

#include "conversion/damaged_records.h"
#include "conversion/progress.h"

#include <cstdint>
#include <string>

namespace conversion {

struct ConvertOptions {
    std::string LogFileName; // the log's path, as the user chose it
    bool Flat = true;        // lay the track on the ground
};

// Converts the log into a KML track beside it and returns EntryCount, the number
// of lines read, the header and skipped lines included. Throws platform::Error
// with the user's message on any failure; the folder then holds what it held
// before and both files are closed.
std::uint64_t ConvertLog(const ConvertOptions& options, const ReportProgress& reportProgress = {},
                         const ReportBytesRead& reportBytesRead = {});

// What trasolin-convert learns of a run of the window's conversion.
struct TrackResult {
    std::uint64_t EntryCount = 0;
    DamagedRecords Damaged;
};

// ConvertLog, telling also the damaged records it left out; with `skipBadLines`
// a record cut short anywhere is one of them rather than a stop.
TrackResult ConvertTrack(const ConvertOptions& options, bool skipBadLines,
                         const ReportProgress& reportProgress = {},
                         const ReportBytesRead& reportBytesRead = {});

} // namespace conversion
