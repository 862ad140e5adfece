// How the coloured track is written: in a file of its own, so that its data
// passes are compiled, and inlined, apart from the other documents'.

#include "conversion/documents/coloured_track_document.h"
#include "conversion/export_run.h"

namespace conversion {

ExportResult WriteColouredTrack(ExportRun& run) {
    const ExportOptions& options = run.Options();
    KmlLook look{.ogcNamespace = true,
                 .extrude = options.Extrude,
                 .altitudeMode = AltitudeModeOf(options.Altitude),
                 .name = std::string(run.LogName())};
    std::vector<ColourBy> modes;
    for (const ColourMode& mode : options.ColourModes) {
        if (mode.source == ColourMode::Source::Altitude)
            modes.push_back({"Altitude (m)", "m", std::nullopt, mode.low, mode.high, run.CommaIsPoint()});
        else
            modes.push_back(
                {mode.column, "", run.ColourColumn(mode.column), mode.low, mode.high, run.CommaIsPoint()});
    }
    return run.Write([&](DocumentSinks& to) { return ColouredTrackDocument(to.Forward(), look, modes); });
}

} // namespace conversion
