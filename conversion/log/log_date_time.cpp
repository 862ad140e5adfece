#include "conversion/log/log_date_time.h"

namespace conversion {
namespace {

constexpr std::size_t kDateSize = 10;   // "YYYY-MM-DD"
constexpr std::size_t kSecondsEnd = 19; // "YYYY-MM-DDTHH:MM:SS"

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "Z", "+HH:MM" or "+HHMM" (or "-") as minutes ahead of UTC, within the world's
// offsets of -14:00 to +14:00.
std::optional<int> ParseZone(std::string_view text) {
    if (text == "Z") return 0;
    if (text.size() != 5 && !(text.size() == 6 && text[3] == ':')) return std::nullopt;
    if (text[0] != '+' && text[0] != '-') return std::nullopt;
    const char digits[] = {text[1], text[2], text[text.size() - 2], text[text.size() - 1]};
    for (char c : digits)
        if (!IsDigit(c)) return std::nullopt;
    const int hours = (digits[0] - '0') * 10 + (digits[1] - '0');
    const int minutes = (digits[2] - '0') * 10 + (digits[3] - '0');
    const int total = hours * 60 + minutes;
    if (minutes > 59 || total > 14 * 60) return std::nullopt;
    return text[0] == '-' ? -total : total;
}

} // namespace

bool ParseLogDateTime(std::string_view text, LogTime& time, std::optional<int>& zone) {
    // of the date forms a Date column may take, the one of ISO 8601 only
    if (text.size() < kSecondsEnd || text[4] != '-' || (text[kDateSize] != 'T' && text[kDateSize] != ' '))
        return false;
    const std::size_t zoneStart = text.find_first_of("Z+-", kSecondsEnd);
    const std::string_view timeOfDay = text.substr(kDateSize + 1, zoneStart - (kDateSize + 1));
    std::optional<int> offset;
    if (zoneStart != std::string_view::npos && !(offset = ParseZone(text.substr(zoneStart)))) return false;
    LogTime parsed;
    if (!ParseLogDate(text.substr(0, kDateSize), parsed) || !ParseLogTimeOfDay(timeOfDay, parsed))
        return false;
    time = parsed;
    zone = offset;
    return true;
}

} // namespace conversion
