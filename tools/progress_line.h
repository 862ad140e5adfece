#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// The bar's line for the log `path` with `percent` of it read, at most `columns`
// wide, one column to a UTF-8 character: the path as TerminalText shows it, the
// bar and the percentage.
// A path too long is cut from the left behind "...", so that its file name shows
// first; in fewer than 19 columns the line is the percentage alone, and nothing
// where even that does not fit.
std::string ProgressLine(std::string_view path, unsigned percent, std::size_t columns);

} // namespace tools
