#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// `text` (from a log, a file name or the command line) as it may go to a
// terminal: each byte that could drive it rather than show, which is a byte
// below 0x20, 0x7F, a byte of U+0080 to U+009F, or a byte that is no part of
// well-formed UTF-8, written as "\x" and two upper-case hex digits. The rest
// stays as it is.
std::string TerminalText(std::string_view text);

// The end of TerminalText(text) that takes at most `columns` columns, one to a
// character: a byte shown as "\xHH" is kept whole or left out.
std::string TerminalTextTail(std::string_view text, std::size_t columns);

} // namespace tools
