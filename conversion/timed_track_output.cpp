// How the timed track is written: in a file of its own, so that its data pass
// is compiled, and inlined, apart from the other documents'.

#include "conversion/documents/gx_track_document.h"
#include "conversion/documents/kml_document_text.h"
#include "conversion/export_run.h"

namespace conversion {

ExportResult WriteFlightTrack(ExportRun& run);

ExportResult WriteTimedTrack(ExportRun& run) {
    const ExportOptions& options = run.Options();
    // coloured, or cut into flights, each track in time
    if (!options.ColourModes.empty() || options.Flights) return WriteFlightTrack(run);
    const KmlLook look{.ogcNamespace = true,
                       .gxNamespace = true,
                       .extrude = options.Extrude,
                       .altitudeMode = AltitudeModeOf(options.Altitude),
                       .name = std::string(run.LogName()),
                       .trackNamedByTime = true};
    return run.Write([&](DocumentSinks& to) {
        return GxTrackDocument(to.Placed(), look, run.DataColumns(), run.CommaIsPoint());
    });
}

} // namespace conversion
