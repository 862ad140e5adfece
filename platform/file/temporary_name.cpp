#include "platform/file/temporary_name.h"

#include "platform/text/codepage.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

} // namespace

std::string TemporaryNameFor(const std::string& path, unsigned long id, unsigned attempt) {
    constexpr std::size_t kMost = 8;
    // the characters of the file's own name among the path's last ones
    std::size_t start = path.size(), characters = 0;
    while (characters < kMost) {
        const std::size_t before = StartOfLastCharacters(path, characters + 1);
        if (before == start || (start - before == 1 && IsSeparator(path[before]))) break;
        start = before;
        ++characters;
    }
    std::size_t digits = characters >= kMost ? 3 : characters > 1 ? characters - 1 : 0;
    std::string tag = "~";
    // 101 shares no factor with 36: ids that differ in their last digits keep them apart
    unsigned long long number = static_cast<unsigned long long>(id) * 101 + attempt;
    std::string digitsText(digits, '0');
    for (std::size_t i = digits; i-- > 0; number /= 36)
        digitsText[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
    tag += digitsText;
    if (characters >= kMost) tag += ".tmp";
    return path.substr(0, start) + tag;
}

} // namespace platform
