#pragma once

#include "conversion/progress.h"

#include <cstdint>
#include <string>

namespace conversion {

struct ConvertOptions {
    std::string LogFileName; // the log's path, as the user chose it
    bool Flat = true;        // lay the track on the ground
};

// Converts the log into a KML track beside it, the window's own document (see
// LineStringLook), and returns EntryCount, the number of lines read, the header and
// skipped lines included; damaged records are left out as those without fix
// are. Throws platform::Error with the user's message on any failure; the folder
// then holds what it held before and both files are closed.
std::uint64_t ConvertLog(const ConvertOptions& options, const ReportProgress& reportProgress = {},
                         const ReportBytesRead& reportBytesRead = {});

} // namespace conversion
