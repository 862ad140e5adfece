#include "conversion/convert_log.h"

#include "conversion/export_log.h"

namespace conversion {

std::uint64_t ConvertLog(const ConvertOptions& options, const ReportProgress& reportProgress,
                         const ReportBytesRead& reportBytesRead) {
    // trasolin-convert's default output, at the window's altitude
    ExportOptions track;
    track.LogFileName = options.LogFileName;
    track.Altitude = options.Flat ? AltitudeSource::Ground : AltitudeSource::Agl;
    track.Separator = ';'; // the window reads its recorder's logs alone
    ReportWork reportWork;
    if (reportBytesRead) reportWork = [&](std::uint64_t done, std::uint64_t) { reportBytesRead(done); };
    return ExportLog(track, reportWork, reportProgress).EntryCount;
}

} // namespace conversion
