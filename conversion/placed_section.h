#pragma once

#include "conversion/byte_sink.h"
#include "conversion/serial_queue.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace conversion {

// A part of a document at its measured place in the output, written while the
// parts beside it are: its bytes collect in kBlocks blocks, one filling while
// `writer` writes the others at their places. Sections may share a writer of
// depth kBlocks - 1. It holds those blocks in memory, whatever its length.
class PlacedSection {
public:
    static constexpr std::size_t kBlocks = 3;

    PlacedSection(PlacedSink& sink, SerialQueue& writer, std::uint64_t offset, std::uint64_t size,
                  std::size_t blockSize)
        : sink_(sink), writer_(writer), offset_(offset), end_(offset + size), blockSize_(blockSize) {
        for (std::unique_ptr<char[]>& block : blocks_) block = std::make_unique<char[]>(blockSize);
    }

    std::size_t BlockSize() const { return blockSize_; }
    // Room for `size` bytes in one piece (no more than BlockSize()); Advance()
    // then says how many of them were filled.
    char* Room(std::size_t size) {
        if (size > blockSize_ - used_) Flush();
        return blocks_[filling_].get() + used_;
    }
    void Advance(std::size_t filled) { used_ += filled; }
    void Put(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), blockSize_);
            used_ += bytes.copy(Room(n), n);
            bytes.remove_prefix(n);
        }
    }
    // Hands the last block to the writer; throws where the section's bytes
    // did not fill its place exactly.
    void Close() {
        Flush();
        if (offset_ != end_) throw Misfit();
    }

private:
    void Flush() {
        if (used_ > end_ - offset_) throw Misfit();
        if (used_ == 0) return;
        // Start() returns with no more than kBlocks - 1 writes left, this one the
        // last: the block to fill next, handed over kBlocks - 1 of ours ago, is written
        writer_.Start([this, block = blocks_[filling_].get(), offset = offset_, size = used_] {
            sink_.WriteAt(offset, block, size);
        });
        offset_ += used_;
        filling_ = (filling_ + 1) % kBlocks;
        used_ = 0;
    }

    // The log read again gave other records than it did when measured: another
    // program wrote to it meanwhile.
    static platform::Error Misfit() { return platform::Error("The log changed while it was read"); }

    PlacedSink& sink_;
    SerialQueue& writer_;
    std::uint64_t offset_; // where the next block goes
    const std::uint64_t end_;
    const std::size_t blockSize_;
    std::unique_ptr<char[]> blocks_[kBlocks];
    std::size_t filling_ = 0;
    std::size_t used_ = 0;
};

} // namespace conversion
