#pragma once

#include "conversion/log/byte_source.h"

#include <cstdint>
#include <functional>
#include <string>

namespace conversion {

// Counts text lines as the open command sizes its progress range: a line ends at
// CR, at LF, or at CR LF (one end); a last line without an end counts; a NUL byte
// ends the text. Streams, so a log of any size can be counted. A read error is
// not reported: it ends the count, which then covers the bytes read before it.
// `reportBytesRead`, if given, is told the bytes read so far after every block.
using ReportCountProgress = std::function<void(std::uint64_t bytesRead)>;
std::uint64_t CountLines(ByteSource& source, const ReportCountProgress& reportBytesRead = {});

// CountLines over a file; a file that cannot be opened throws
// "Cannot open file "<path>". <the system's text>"; reading it throws nothing.
std::uint64_t CountLogLines(const std::string& path, const ReportCountProgress& reportBytesRead = {});

} // namespace conversion
