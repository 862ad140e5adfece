/*
 * Checks UTF-8 sequences against the standard's well-formedness rules, and gathers PutXmlText's
 * escaped pieces into one string.
 */
#include "conversion/documents/xml_text.h"

namespace conversion {

std::size_t Utf8SequenceLength(std::string_view text) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    // the second byte's range narrows after E0, ED, F0 and F4 (Unicode's table 3-7)
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    // E0 and F0 raise the floor to reject overlong forms, ED lowers the ceiling to reject
    // surrogates, and F4 lowers it to stop at U+10FFFF; for example, E0 9F 80 fails at its second
    // byte.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (text.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    return length;
}

std::string XmlText(std::string_view text) {
    std::string out;
    PutXmlText(text, [&](std::string_view piece) { out += piece; });
    return out;
}

} // namespace conversion
