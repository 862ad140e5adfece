#include "platform/text/codepage.h"

namespace platform {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes a UTF-8 sequence opened by `byte` takes; 0 for a byte that opens none.
std::size_t Utf8Length(unsigned char byte) {
    if (byte < 0x80) return 1;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

// Where the UTF-8 character that ends at `end` begins.
std::size_t Utf8CharacterStart(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    if (Utf8Length(static_cast<unsigned char>(text[start])) == end - start) return start;
    return end - 1; // no whole sequence: the last byte stands alone
}

} // namespace

std::size_t StartOfLastCharacters(std::string_view text, std::size_t count, CodePageKind kind) {
    switch (kind) {
    case CodePageKind::SingleByte: return text.size() > count ? text.size() - count : 0;
    case CodePageKind::Utf8: {
        std::size_t start = text.size();
        for (; count > 0 && start > 0; --count) start = Utf8CharacterStart(text, start);
        return start;
    }
    case CodePageKind::DoubleByte: {
        // a trail byte may look like a lead byte: only a walk from the start tells them apart
        std::size_t starts[64], found = 0; // the last starts met, in a ring
        const std::size_t ring = sizeof starts / sizeof starts[0];
        if (count > ring) count = ring;
        for (std::size_t i = 0; i < text.size(); ++found) {
            starts[found % ring] = i;
            i += IsAnsiLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        }
        return found > count ? starts[(found - count) % ring] : 0;
    }
    }
    return 0;
}

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t end = text.size(); end > 0; end = Utf8CharacterStart(text, end)) ++count;
    return count;
}

} // namespace platform
