#pragma once

#include <string>

namespace conversion {

// Which height a track carries.
enum class AltitudeSource {
    Ground, // laid on the ground (clampToGround), Alt_AGL kept in its tuples
    Agl,    // Alt_AGL above the ground (relativeToGround)
    Msl,    // Alt_MSL above the sea (absolute)
};

enum class OutputFormat { Kml, Kmz, Gpx };

// What trasolin-convert makes of a log beyond the window's track.
struct ExportOptions {
    std::string LogFileName;
    AltitudeSource Altitude = AltitudeSource::Ground;
    bool Extrude = false;     // a wall from the track down to the ground
    bool Timed = false;       // a gx:Track, a time per point
    int UtcOffsetMinutes = 0; // how far the log's clock ran ahead of UTC
    OutputFormat Format = OutputFormat::Kml;
    bool SkipBadLines = false; // a record cut short anywhere is damaged, not a stop
};

} // namespace conversion
