#pragma once

#include "conversion/serial_queue.h"
#include "conversion/block_writer.h"
#include "platform/file/file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A section of a document that comes after others still being written: its
// text collects in a scratch file beside the output, to be copied into the
// document in its turn. It holds two small blocks in memory, whatever its
// length: one filling while `writer` writes the other out. Sections sharing a
// writer of depth 1 may each hand it a block at a time.
class SpillSection {
public:
    static constexpr std::size_t kBlockSize = 32 * 1024;

    SpillSection(const std::string& outputPath, SerialQueue& writer)
        : file_(outputPath), writer_(writer) {
        for (std::vector<char>& block : blocks_) block.resize(kBlockSize);
    }

    // Room for `size` bytes in one piece (no more than kBlockSize); Advance()
    // then says how many of them were filled.
    char* Room(std::size_t size) {
        if (size > kBlockSize - used_) Flush();
        return blocks_[filling_].data() + used_;
    }
    void Advance(std::size_t filled) { used_ += filled; }
    void Put(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), kBlockSize);
            used_ += bytes.copy(Room(n), n);
            bytes.remove_prefix(n);
        }
    }
    // Puts all it holds into `out`. The writer is to have ended its work.
    void CopyTo(BlockWriter& out) {
        file_.Write(blocks_[filling_].data(), used_);
        used_ = 0;
        file_.Rewind();
        for (;;) {
            const std::size_t n = file_.Read(out.Room(BlockWriter::kBlockSize), BlockWriter::kBlockSize);
            if (n == 0) break;
            out.Advance(n);
        }
    }

private:
    void Flush() {
        // the writer has one block at most: the other one is free by the time it takes this
        writer_.Start([this, block = blocks_[filling_].data(), size = used_] { file_.Write(block, size); });
        filling_ ^= 1;
        used_ = 0;
    }

    platform::ScratchFile file_;
    SerialQueue& writer_;
    std::vector<char> blocks_[2];
    std::size_t filling_ = 0;
    std::size_t used_ = 0;
};

} // namespace conversion
