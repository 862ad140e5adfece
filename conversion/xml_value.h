#pragma once

#include "conversion/coordinate_copy.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

// The most bytes CopyXmlText or CopyXmlValue writes for a text of `size` bytes.
constexpr std::size_t XmlSizeBound(std::size_t size) { return size * 6; }

// Copies a text into a document's element or attribute with "&", "<", ">" and
// '"' escaped, commas turned into points when `decimalPoints` is set; returns
// the end of the copy.
inline char* CopyXml(char* out, std::string_view text, bool decimalPoints) {
    static constexpr auto kEscaped = [] {
        std::array<bool, 256> escaped{};
        for (unsigned char c : {'&', '<', '>', '"'}) escaped[c] = true;
        return escaped;
    }();
    bool plain = true;
    for (char c : text) plain &= !kEscaped[static_cast<unsigned char>(c)];
    if (plain) {
        if (decimalPoints) return CopyCoordinate(out, text);
        text.copy(out, text.size());
        return out + text.size();
    }
    for (char c : text) {
        std::string_view escaped;
        switch (c) {
        case '&': escaped = "&amp;"; break;
        case '<': escaped = "&lt;"; break;
        case '>': escaped = "&gt;"; break;
        case '"': escaped = "&quot;"; break;
        case ',': escaped = decimalPoints ? "." : ","; break;
        default: *out++ = c; continue;
        }
        out += escaped.copy(out, escaped.size());
    }
    return out;
}

// A log's value as the track writes values: a decimal comma becomes a point.
inline char* CopyXmlValue(char* out, std::string_view value) { return CopyXml(out, value, true); }
// A name, as it stands.
inline char* CopyXmlText(char* out, std::string_view text) { return CopyXml(out, text, false); }

inline std::string XmlText(std::string_view text) {
    std::string escaped(XmlSizeBound(text.size()), '\0');
    escaped.resize(static_cast<std::size_t>(CopyXmlText(escaped.data(), text) - escaped.data()));
    return escaped;
}

} // namespace conversion
