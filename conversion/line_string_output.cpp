// How the line string is written: in a file of its own, so that its data pass
// is compiled, and inlined, apart from the other documents'.

#include "conversion/documents/line_string_document.h"
#include "conversion/export_run.h"

namespace conversion {

ExportResult WriteLineString(ExportRun& run) {
    const ExportOptions& options = run.Options();
    return run.Write([&](DocumentSinks& to) {
        return LineStringDocument(to.Forward(), LineStringLook(options.Altitude, options.Extrude));
    });
}

} // namespace conversion
