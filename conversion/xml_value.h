#pragma once

#include "conversion/coordinate_copy.h"
#include "conversion/xml_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

// The most bytes CopyXmlValue writes for a value of `size` bytes: "&amp;" for one.
constexpr std::size_t XmlSizeBound(std::size_t size) { return size * 5; }

// Copies a log's value as the track writes values: its commas as points, then as
// XML text (PutXmlText), which a value of plain text (see LineFields::Plain)
// needs not; returns the end of the copy.
inline char* CopyXmlValue(char* out, std::string_view value, bool plain) {
    if (plain) return CopyCoordinate(out, value);
    // what XML text puts in place of a byte holds no comma
    PutXmlText(value, [&](std::string_view piece) { out = CopyCoordinate(out, piece); });
    return out;
}

// The bytes CopyXmlValue writes for `value`.
inline std::size_t XmlValueSize(std::string_view value, bool plain) {
    if (plain) return value.size();
    std::size_t size = 0;
    PutXmlText(value, [&](std::string_view piece) { size += piece.size(); });
    return size;
}

// A text as an attribute's value in double quotes: XML text, its quotes as "&quot;".
inline std::string XmlAttribute(std::string_view text) {
    std::string value;
    for (char c : XmlText(text)) value += c == '"' ? std::string("&quot;") : std::string(1, c);
    return value;
}

} // namespace conversion
