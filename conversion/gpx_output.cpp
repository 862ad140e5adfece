// How the GPX is written: in a file of its own, so that its data pass is
// compiled, and inlined, apart from the other documents'.

#include "conversion/documents/gpx_document.h"
#include "conversion/export_run.h"

namespace conversion {

ExportResult WriteGpx(ExportRun& run) {
    const ExportOptions& options = run.Options();
    std::optional<GpxFlights> flights;
    if (options.Flights)
        flights =
            GpxFlights{options.FlightGapSeconds, {run.MslColumn(), run.AglColumn(), run.CommaIsPoint()}};
    return run.Write([&](DocumentSinks& to) {
        return GpxDocument(to.Forward(), run.LogName(),
                           GpxColumns{run.Column("Sats"), run.Column("HDOP"), run.CommaIsPoint()}, flights);
    });
}

} // namespace conversion
