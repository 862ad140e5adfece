/*
 * Derives the export's output path and runs one ExportRun inside WithRunErrors.
 */
#include "conversion/export_log.h"

#include "conversion/export_run.h"
#include "conversion/output/output_path.h"
#include "conversion/run_errors.h"

namespace conversion {

std::string ExportPathFor(const ExportOptions& options) {
    return OutputPathFor(options.LogFileName, options.Document->ExtensionIn(options.In));
}

ExportResult ExportLog(const ExportOptions& options, const ReportWork& reportWork,
                       const ReportProgress& reportProgress) {
    std::uint64_t lineNumber = 0;
    // The run advances lineNumber as it reads, and building the run inside the lambda keeps errors
    // from reading the header under WithRunErrors too.
    return WithRunErrors(lineNumber, [&] {
        ExportRun run(options, reportWork, reportProgress, lineNumber);
        return options.Document->write(run);
    });
}

} // namespace conversion
