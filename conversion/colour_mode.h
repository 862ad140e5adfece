#pragma once

#include "conversion/flight/exact_decimal.h"

#include <optional>
#include <string>

namespace conversion {

// What --color-by colours a track by, and over which range.
struct ColourMode {
    enum class Source { Altitude, Column };
    Source source = Source::Altitude; // the track's own altitude, or a column's values
    std::string column;               // its name, exactly as the header has it
    // --color-range's low and high ends; the values' own range without it
    std::optional<Decimal> low = {}, high = {};

    bool SameValues(const ColourMode& other) const {
        return source == other.source && column == other.column;
    }
};

} // namespace conversion
