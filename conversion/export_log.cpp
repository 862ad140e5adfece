#include "conversion/export_log.h"

#include "conversion/export_run.h"
#include "conversion/output_path.h"
#include "conversion/run_errors.h"

namespace conversion {

ExportResult WriteLineString(ExportRun& run);
ExportResult WriteTimedTrack(ExportRun& run);
ExportResult WriteGpx(ExportRun& run);

namespace {

ExportResult WriteDocument(ExportRun& run) {
    const ExportOptions& options = run.Options();
    if (options.Format == OutputFormat::Gpx) return WriteGpx(run);
    if (options.Timed) return WriteTimedTrack(run);
    return WriteLineString(run);
}

} // namespace

std::string ExportPathFor(const ExportOptions& options) {
    switch (options.Format) {
    case OutputFormat::Kmz: return OutputPathFor(options.LogFileName, "KMZ");
    case OutputFormat::Gpx: return OutputPathFor(options.LogFileName, "GPX");
    default: return OutputPathFor(options.LogFileName, "KML");
    }
}

ExportResult ExportLog(const ExportOptions& options, const ReportWork& reportWork,
                       const ReportProgress& reportProgress) {
    std::uint64_t lineNumber = 0;
    return WithRunErrors(lineNumber, [&] {
        ExportRun run(options, reportWork, reportProgress, lineNumber);
        return WriteDocument(run);
    });
}

} // namespace conversion
