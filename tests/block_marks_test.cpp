/*
 * Checks BlockMarker against a byte-by-byte rule at every width. For each byte, one bit in
 * fieldEnds, chunked kMarkChunk to a word, marks the separator or a stop byte. The matching bit in
 * lineEnds marks a newline.
 */
#include "conversion/log/block_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using conversion::kMarkChunk;

// Stop bytes are control bytes, bytes at or above 0x80, and the quote and markup characters
// listed.
bool IsStop(unsigned char b) {
    return b < 0x20 || b >= 0x80 || b == '"' || b == '#' || b == '&' || b == '\'' || b == '<' || b == '>';
}

// Every byte value at every place of a chunk, among neighbours of every kind, is
// marked as the marker's statement says, by every width.
TEST(BlockMarksTest, EveryWidthMarksEveryByteAsStated) {
    // Four rounds of all 256 byte values, each round multiplying by a different odd number so that
    // every value recurs beside different neighbours and at different places.
    std::vector<char> bytes;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>((b * (2 * round + 1) + round) & 0xFF));
    const std::size_t words = bytes.size() / kMarkChunk;
    // Widths 1, 16 and 32 must all give the same marks.
    for (std::size_t width : {1, 16, 32}) {
        std::vector<std::uint64_t> fieldEnds(words), lineEnds(words);
        conversion::BlockMarker(width)(bytes.data(), bytes.size(), ';', fieldEnds.data(), lineEnds.data());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const std::uint64_t bit = std::uint64_t{1} << (i % kMarkChunk);
            EXPECT_EQ((fieldEnds[i / kMarkChunk] & bit) != 0, b == ';' || IsStop(b))
                << "byte " << int(b) << " at " << i << ", width " << width;
            EXPECT_EQ((lineEnds[i / kMarkChunk] & bit) != 0, b == '\n')
                << "byte " << int(b) << " at " << i << ", width " << width;
        }
    }
}

} // namespace
