#pragma once

#include "conversion/documents/document_piece.h"

#include <optional>
#include <string_view>

namespace conversion {

// A line string's coordinate line, laid into `out` (see PutPiece): longitude,
// latitude and, where there is one, altitude, checked numbers that need no
// escaping, their commas as points.
template <class Out>
[[gnu::always_inline]] inline void LayTuple(Out& out, std::string_view longitude, std::string_view latitude,
                                            const std::optional<std::string_view>& altitude) {
    PutValue(out, longitude, true);
    out.Put(",");
    PutValue(out, latitude, true);
    if (altitude) {
        out.Put(",");
        PutValue(out, *altitude, true);
    }
    out.Put("\r\n");
}

} // namespace conversion
