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

// Copies a text as XML text (PutXmlText), as it stands otherwise, commas kept.
inline char* CopyXmlText(char* out, std::string_view text, bool plain) {
    if (plain) return out + text.copy(out, text.size());
    PutXmlText(text, [&](std::string_view piece) { out += piece.copy(out, piece.size()); });
    return out;
}

// The bytes CopyXmlValue, or CopyXmlText, writes for `value`.
inline std::size_t XmlValueSize(std::string_view value, bool plain) {
    if (plain) return value.size();
    std::size_t size = 0;
    PutXmlText(value, [&](std::string_view piece) { size += piece.size(); });
    return size;
}

// What an attribute's value in double quotes has in place of `c`, or nothing
// where XML text (XmlText) will do: a reader turns a TAB, LF or CR written as
// it stands into a space, so they go as character references.
inline std::string_view AttributeReference(char c) {
    switch (c) {
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return {};
    }
}

// A text as an attribute's value in double quotes, which a reader reads back as
// `text` where XML can carry it: XML text, with AttributeReference's bytes as
// their references.
inline std::string XmlAttribute(std::string_view text) {
    std::string value;
    std::size_t runFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view reference = AttributeReference(text[i]);
        if (reference.empty()) continue;
        // these bytes are ASCII, so no UTF-8 sequence is cut
        value += XmlText(text.substr(runFrom, i - runFrom));
        value += reference;
        runFrom = i + 1;
    }
    return value += XmlText(text.substr(runFrom));
}

} // namespace conversion
