// How the flight track is written: in a file of its own, so that its data
// passes are compiled, and inlined, apart from the other documents'.

#include "conversion/documents/flight_track_document.h"
#include "conversion/export_run.h"

namespace conversion {

// Builds FlightTrackSettings from the run's options and columns, one ColourBy per colour mode in
// their order, and hands them to FlightTrackDocument through the run's sinks.
ExportResult WriteFlightTrack(ExportRun& run) {
    const ExportOptions& options = run.Options();
    // in time where its row carries time (see WriteTimedTrack)
    const bool timed = options.Document->times != Times::None;
    FlightTrackSettings settings{.look = {.ogcNamespace = true,
                                          .gxNamespace = timed,
                                          .extrude = options.Extrude,
                                          .altitudeMode = AltitudeModeOf(options.Altitude),
                                          .name = std::string(run.LogName())},
                                 .flightsApart = options.Flights,
                                 .flightGapSeconds = options.FlightGapSeconds,
                                 .columns = {run.MslColumn(), run.AglColumn(), run.CommaIsPoint()},
                                 .outputPath = ExportPathFor(options)};
    // The timed data reads the run's data columns with the same comma setting, for the same output
    // path.
    if (timed) settings.timed = TrackData{run.DataColumns(), run.CommaIsPoint(), settings.outputPath};
    using Reads = ColourBy::Reads;
    for (const ColourMode& mode : options.ColourModes) {
        ColourBy by{.low = mode.low, .high = mode.high, .commaIsPoint = run.CommaIsPoint()};
        switch (mode.source) {
        // Altitude leaves reads and column at their defaults.
        case ColourMode::Source::Altitude: by.title = "Altitude (m)", by.unit = "m"; break;
        case ColourMode::Source::Climb:
            by.title = "Climb (m/s)", by.unit = "m/s", by.reads = Reads::Climb;
            break;
        case ColourMode::Source::Speed:
            by.title = "Speed (km/h)", by.unit = "km/h", by.reads = Reads::Speed;
            break;
        // The title is the column's own name, and the column itself is looked up through the run.
        case ColourMode::Source::Column:
            by.title = mode.column, by.column = run.ColourColumn(mode.column);
            break;
        }
        settings.modes.push_back(std::move(by));
    }
    // The settings are moved into the document when the writer is called, so they are not to be
    // read after this.
    return run.Write(
        [&](DocumentSinks& to) { return FlightTrackDocument(to.Forward(), std::move(settings)); });
}

} // namespace conversion
