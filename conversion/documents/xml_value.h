#pragma once

#include "conversion/documents/xml_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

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
