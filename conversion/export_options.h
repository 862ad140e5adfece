#pragma once

#include "conversion/colour_mode.h"
#include "conversion/document_kinds.h"
#include "conversion/documents/altitude_source.h"
#include "conversion/log/columns.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace conversion {

// What trasolin-convert makes of a log beyond the window's track.
struct ExportOptions {
    std::string LogFileName;
    const DocumentKind* Document = &DocumentKinds().front(); // a row of the table of outputs
    Container In = Container::File;
    AltitudeSource Altitude = AltitudeSource::Ground;
    bool Extrude = false;      // a wall from the track down to the ground
    int UtcOffsetMinutes = 0;  // how far the log's clock ran ahead of UTC
    bool SkipBadLines = false; // a record cut short anywhere is damaged, not a stop
    // What cuts the log's lines into fields (";", TAB or ","); none: as its header has it.
    std::optional<char> Separator;
    ColumnNames Columns;                      // the columns of the roles the user names
    std::vector<ColourMode> ColourModes = {}; // of a coloured track, in their order
    bool Flights = false;                     // the log cut into flights, each apart with its figures
    double FlightGapSeconds = 120;            // more time than this between two records starts a flight

    // Whether the document reads the log's times whatever its kind: its flights
    // are found from them.
    bool ReadsTimes() const {
        return Flights || std::any_of(ColourModes.begin(), ColourModes.end(),
                                      [](const ColourMode& mode) { return mode.ReadsTimes(); });
    }
};

} // namespace conversion
