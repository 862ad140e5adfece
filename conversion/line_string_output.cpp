// How the line string is written: in a file of its own, so that its data pass
// is compiled, and inlined, apart from the other documents'.

#include "conversion/documents/line_string_document.h"
#include "conversion/export_run.h"

namespace conversion {

ExportResult WriteLineString(ExportRun& run) {
    const ExportOptions& options = run.Options();
    KmlLook look = LineStringLook(options.Altitude, options.Extrude);
    // the window writes the document in Google's namespace, and never zipped
    if (look.ogcNamespace || options.In == Container::Kmz) look.name = run.LogName();
    return run.Write([&](DocumentSinks& to) { return LineStringDocument(to.Forward(), look); });
}

} // namespace conversion
