#include "tools/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalTextTest, ShowsEveryByteThatCouldDriveTheTerminalAsHex) {
    const std::pair<std::string, std::string> cases[] = {
        {"LOG00012.CSV", "LOG00012.CSV"},
        {"lot_g\xC4\x99\xC5\x9B.csv", "lot_g\xC4\x99\xC5\x9B.csv"}, // Polish letters stay
        {"\xF0\x9F\x9B\xA9", "\xF0\x9F\x9B\xA9"},                   // so does a character past U+FFFF
        // C0 controls, DEL; a backslash of the name is left alone
        {"a\x1B[31mb\r\n\t\x7F\\x", "a\\x1B[31mb\\x0D\\x0A\\x09\\x7F\\x"},
        {std::string("\0z", 2), "\\x00z"},
        // C1 controls, U+0080 to U+009F, each of their bytes; U+00A0 stays
        {"\xC2\x80\xC2\x9B\xC2\xA0", "\\xC2\\x80\\xC2\\x9B\xC2\xA0"},
        // bytes of no well-formed character: stray, cut short, overlong, a
        // surrogate, past U+10FFFF, never in UTF-8
        {"\x80", "\\x80"},
        {"\xC4", "\\xC4"},
        {"\xE2\x82z", "\\xE2\\x82z"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xE0\x80\x80", "\\xE0\\x80\\x80"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xFF\xFEok", "\\xFF\\xFEok"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(tools::TerminalText(text), shown) << text;
}

TEST(TerminalTextTest, TailKeepsWholeCharactersAndWholeEscapes) {
    const std::tuple<std::string, std::size_t, std::string> cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "bc"},
        {"g\xC4\x99\xC5\x9B", 2, "\xC4\x99\xC5\x9B"},
        {"a\x1B"
         "b",
         5, "\\x1Bb"},
        {"a\x1B"
         "b",
         4, "b"}, // "\x1B" does not fit beside "b"
        {"a\x1B"
         "b",
         0, ""},
    };
    for (const auto& [text, columns, tail] : cases)
        EXPECT_EQ(tools::TerminalTextTail(text, columns), tail) << text << " in " << columns;
}

} // namespace
