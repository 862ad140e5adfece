#include "conversion/documents/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(XmlTextTest, MarkupAndBytesXmlCannotCarry) {
    struct {
        std::string text, xml;
    } cases[] = {
        {"", ""},
        {"52.1 ,#=\t\x7F~", "52.1 ,#=\t\x7F~"},
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"&&", "&amp;&amp;"},
        {std::string("\0\n\r\x1F", 4), kFffd + kFffd + kFffd + kFffd},
        // well-formed UTF-8 of every length stays, the largest of each length included
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80"},
        // one U+FFFD for each byte of a sequence that is not well-formed
        {"\x80\xBF", kFffd + kFffd},
        {"\xC0\x80\xC1\xBF", kFffd + kFffd + kFffd + kFffd},
        {"\xE0\x9F\xBF", kFffd + kFffd + kFffd},
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"\xF0\x8F\xBF\xBF", kFffd + kFffd + kFffd + kFffd},
        {"\xF4\x90\x80\x80\xF5\xFF", kFffd + kFffd + kFffd + kFffd + kFffd + kFffd},
        {"\xE2\x82x\xC4", kFffd + kFffd + "x" + kFffd},
        {"a\xF0\x9F\x98", "a" + kFffd + kFffd + kFffd},
        // the two non-characters XML 1.0 leaves out, whole; their neighbours stay
        {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBC", kFffd + kFffd + "\xEF\xBF\xBC"},
    };
    for (const auto& c : cases) EXPECT_EQ(conversion::XmlText(c.text), c.xml) << c.text;
}

TEST(XmlTextTest, PiecesComeInOrderAndUnchangedRunsWhole) {
    std::vector<std::string> pieces;
    conversion::PutXmlText("ab&cd\x01", [&](std::string_view piece) { pieces.emplace_back(piece); });
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "&amp;", "cd", kFffd}));
}

} // namespace
