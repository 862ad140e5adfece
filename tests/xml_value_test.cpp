#include "conversion/documents/xml_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

// A reader reads an attribute back as the text it was made of: its white space
// other than the space as references (a TAB, LF or CR written as it stands
// reads as a space), the rest as XML text.
TEST(XmlAttributeTest, WhiteSpaceQuotesAndMarkup) {
    struct {
        std::string text, attribute;
    } cases[] = {
        {"", ""},
        {"Alt MSL", "Alt MSL"},
        {"Sat\tUsed", "Sat&#9;Used"},
        {"two\nlines", "two&#10;lines"},
        {"\r\n\t", "&#13;&#10;&#9;"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"a&<b>'", "a&amp;&lt;b&gt;'"},
        {"\x01\tx", kFffd + "&#9;x"},
        // UTF-8 on either side of a reference stays whole; a cut sequence goes as U+FFFD
        {"\xC5\x82\t\xC5\xBC", "\xC5\x82&#9;\xC5\xBC"},
        {"\xC5\t\xC5", kFffd + "&#9;" + kFffd},
    };
    for (const auto& c : cases) EXPECT_EQ(conversion::XmlAttribute(c.text), c.attribute) << c.text;
}

} // namespace
