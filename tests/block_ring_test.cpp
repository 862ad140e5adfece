#include "conversion/output/block_ring.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

namespace conversion {
namespace {

// Blocks appended to a text, slowly: a block filled again before its write
// had ended would show as other bytes than those put.
struct SlowText {
    std::string& text;
    auto Writing(const char* block, std::size_t size) {
        return [&text = text, block, size] {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            text.append(block, size);
        };
    }
};

using Ring = BlockRing<SlowText>;

// Rings of small blocks, alone or sharing their writer, filled in every way a
// document fills them: in one piece, in runs that pass a block's end, and in
// pieces longer than a block.
TEST(BlockRingTest, BytesArriveWholeAndInOrderThroughASlowWriter) {
    for (std::size_t rings : {1, 3}) {
        SCOPED_TRACE(rings);
        std::deque<std::string> expected(rings), written(rings);
        {
            SerialQueue writer(Ring::kWriterDepth);
            std::deque<Ring> ring;
            for (std::string& text : written) ring.emplace_back(SlowText{text}, writer, 16);
            for (int i = 0; i < 300; ++i) {
                const std::size_t r = static_cast<std::size_t>(i) % rings;
                const std::string piece = std::to_string(i * 7919) + ";";
                if (i % 3 == 0) {
                    std::memcpy(ring[r].Room(piece.size()), piece.data(), piece.size());
                    ring[r].Advance(piece.size());
                    expected[r] += piece;
                } else if (i % 3 == 1) {
                    ring[r].Put(piece);
                    expected[r] += piece;
                } else {
                    const std::string longPiece = "<" + piece + std::string(40, 'x') + ">";
                    ring[r].Put(longPiece, [](char* out, std::string_view run) {
                        for (char c : run) *out++ = static_cast<char>(std::toupper(c));
                    });
                    for (char c : longPiece) expected[r] += static_cast<char>(std::toupper(c));
                }
            }
            for (Ring& each : ring) each.Flush();
            writer.Wait();
        }
        EXPECT_EQ(written, expected);
    }
}

} // namespace
} // namespace conversion
