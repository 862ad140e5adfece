#pragma once

#include "conversion/flight/exact_decimal.h"

#include <optional>
#include <string>

namespace conversion {

// What --color-by colours a track by, and over which range.
struct ColourMode {
    enum class Source { Altitude, Climb, Speed, Column };
    // the track's own altitude, its vertical or ground speed, or a column's values
    Source source = Source::Altitude;
    std::string column; // its name, exactly as the header has it
    // --color-range's low and high ends; the values' own range without it
    std::optional<Decimal> low = {}, high = {};

    bool SameValues(const ColourMode& other) const {
        return source == other.source && column == other.column;
    }
    // Climb and speed are worked out from the points' times.
    bool ReadsTimes() const { return source == Source::Climb || source == Source::Speed; }
};

} // namespace conversion
