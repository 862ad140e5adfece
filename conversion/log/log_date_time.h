#pragma once

#include "conversion/log/log_time.h"

#include <optional>
#include <string_view>

namespace conversion {

// A date and time in one column: "YYYY-MM-DDTHH:MM:SS" (a space allowed for
// the T), any fraction of a second as a Time column has it, then an optional
// zone: "Z", "+HH:MM" or "+HHMM" (or "-"), within the world's offsets of -14:00
// to +14:00. False for any other text or a value out of range, as
// ParseLogDate and ParseLogTimeOfDay judge them; else `time` is set and `zone`
// holds the zone's minutes ahead of UTC, or nothing where the value has no
// zone and the log's own offset applies.
bool ParseLogDateTime(std::string_view text, LogTime& time, std::optional<int>& zone);

} // namespace conversion
