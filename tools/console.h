#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace tools {

// Whether `stream` (stdout or stderr) is a terminal, that is a console on Windows.
bool IsTerminal(std::FILE* stream);

// The width in columns of the terminal `stream` shows on (on Windows, of the
// console's window); 0 where it is not known.
std::size_t TerminalWidth(std::FILE* stream);

// Writes the UTF-8 `text` to `stream` (stdout or stderr) and flushes it: a console
// shows its characters whatever its code page, and leaves the code page as it
// found it; a file or pipe gets the bytes. Returns false when the text could not
// all be written.
bool WriteText(std::FILE* stream, std::string_view text);

} // namespace tools
