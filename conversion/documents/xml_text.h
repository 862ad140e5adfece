#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence that `text` starts with, or 0
// where it starts with none (a stray, overlong or surrogate byte, a cut-off
// sequence or one past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text);

// Hands `text` to `put` (called with std::string_view pieces, in order) as XML
// 1.0 character data, for any document writer and any value:
// - "&", "<" and ">" go as "&amp;", "&lt;" and "&gt;";
// - a byte XML cannot carry goes as U+FFFD, one for each such byte: a control
//   byte other than TAB, and a byte that is not part of well-formed UTF-8;
// - U+FFFE and U+FFFF go as one U+FFFD each;
// - every other byte, DEL among them, goes as it stands.
template <class Put>
void PutXmlText(std::string_view text, Put&& put) {
    std::size_t i = 0, unchangedFrom = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t taken = 1;
        std::string_view replacement = kReplacementCharacter;
        if (b == '&') {
            replacement = "&amp;";
        } else if (b == '<') {
            replacement = "&lt;";
        } else if (b == '>') {
            replacement = "&gt;";
        } else if (b >= 0x80) {
            taken = Utf8SequenceLength(text.substr(i));
            // U+FFFE and U+FFFF are EF BF BE and EF BF BF
            const bool nonCharacter = taken == 3 && b == 0xEF && text[i + 1] == '\xBF' &&
                                      (text[i + 2] == '\xBE' || text[i + 2] == '\xBF');
            if (taken != 0 && !nonCharacter) {
                i += taken;
                continue;
            }
            taken = taken == 0 ? 1 : taken;
        } else if (b >= 0x20 || b == '\t') {
            ++i;
            continue;
        }
        if (i > unchangedFrom) put(text.substr(unchangedFrom, i - unchangedFrom));
        put(replacement);
        i += taken;
        unchangedFrom = i;
    }
    if (i > unchangedFrom) put(text.substr(unchangedFrom, i - unchangedFrom));
}

// The same as one string.
std::string XmlText(std::string_view text);

} // namespace conversion
