#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// The bar's line for the log `path` with `percent` of it read, `columns` wide,
// one column to a UTF-8 character: the path as TerminalText shows it, in at
// most 40 columns, the bar in the rest (10 cells at the least), and the
// percentage. A path too long is cut from the left behind "...", so that its
// file name shows first. Where the bar and "..." with one character do not fit,
// the line is the percentage alone, and nothing where even that does not fit.
// A `counter` ("3/120") comes first, with a space, where the narrowest bar
// still fits after it; else it is left out.
std::string ProgressLine(std::string_view path, unsigned percent, std::size_t columns,
                         std::string_view counter = {});

} // namespace tools
