#pragma once

#include <cstddef>
#include <cstdint>

namespace conversion {

// Bytes are marked 64 at a time: one bit for each byte, in a word of its own.
inline constexpr std::size_t kMarkChunk = 64;

// Marks `size` bytes from `bytes` (rounded up to whole 64-byte chunks, so that
// many can be read) in two bit arrays, a word for each chunk:
// - `fieldEnds`: where a field may end, the log's `separator` (";", TAB or ",")
//   and stops. The stops are the
//   bytes the fast path leaves to the general rules or to the track's escaping:
//   every control byte and every byte from 0x80 on, 0x22, 0x23, 0x26, 0x27 (the
//   two quotes and "&" among them), and "<" and ">";
// - `lineEnds`: where a line ends (LF).
using MarkBlock = void (*)(const char* bytes, std::size_t size, char separator, std::uint64_t* fieldEnds,
                           std::uint64_t* lineEnds);

// The marker of the widest vectors this processor runs, up to `widest` bytes:
// 32 (AVX2), 16 (SSE2) or 1 (a byte at a time, everywhere). They mark alike.
MarkBlock BlockMarker(std::size_t widest = 32);

} // namespace conversion
