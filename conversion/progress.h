#pragma once

#include <cstdint>
#include <functional>

namespace conversion {

// Told the running line number before each line of the data pass is read.
using ReportProgress = std::function<void(std::uint64_t LineNumber)>;
// Told, after each block the data pass reads, how many bytes of the log it has read.
using ReportBytesRead = std::function<void(std::uint64_t bytesRead)>;

// Told, as a run goes, how many bytes of its work are done and how many there
// are in all: the log's, read once or read twice (measured, then written), and
// a timed KMZ's document, staged then copied into the zip. A total may change
// while a document is measured, its size reckoned from the part measured so far.
using ReportWork = std::function<void(std::uint64_t done, std::uint64_t total)>;

} // namespace conversion
