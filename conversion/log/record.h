#pragma once

#include "conversion/log/field_list.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace conversion {

// A record the pass keeps: its values checked (coordinates are numbers in range,
// an altitude is a number), as the value rule reads them (see ValueOf).
struct Record {
    std::uint64_t lineNumber = 0;
    const LineFields* fields = nullptr;
    std::string_view longitude, latitude;
    std::optional<std::string_view> altitude; // none where the log has none or it is empty
    std::string_view date, time;              // as logged, where asked for
    bool afterNoFix = false;                  // records without fix came between it and the last one kept
};

} // namespace conversion
