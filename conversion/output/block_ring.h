#pragma once

#include "conversion/output/serial_queue.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace conversion {

// A document's bytes collected in kBlocks blocks: one fills while `writer`
// writes the others where `Destination` says. Destination::Writing(block, size)
// gives the task that writes a full block, run on the writer's thread; it may
// throw at once, where the block has no place.
template <class Destination>
class BlockRing {
public:
    static constexpr std::size_t kBlocks = 3;
    // The deepest writer a ring may use, shared or not (see Flush()).
    static constexpr std::size_t kWriterDepth = kBlocks - 1;

    BlockRing(Destination destination, SerialQueue& writer, std::size_t blockSize)
        : destination_(std::move(destination)), writer_(writer), blockSize_(blockSize) {
        for (std::unique_ptr<char[]>& block : blocks_) block = std::make_unique<char[]>(blockSize);
        block_ = blocks_[0].get();
    }

    std::size_t BlockSize() const { return blockSize_; }
    // Room for `size` bytes in one piece (no more than BlockSize()); Advance()
    // then says how many of them were filled.
    char* Room(std::size_t size) {
        if (size > blockSize_ - used_) Flush();
        return block_ + used_;
    }
    void Advance(std::size_t filled) { used_ += filled; }
    // Bytes of any length, each run of them that a block takes copied by
    // `copy(out, run)`.
    template <class Copy>
    void Put(std::string_view bytes, Copy&& copy) {
        while (!bytes.empty()) {
            if (used_ == blockSize_) Flush();
            const std::size_t n = std::min(bytes.size(), blockSize_ - used_);
            copy(block_ + used_, bytes.substr(0, n));
            used_ += n;
            bytes.remove_prefix(n);
        }
    }
    void Put(std::string_view bytes) {
        Put(bytes, [](char* out, std::string_view run) { run.copy(out, run.size()); });
    }
    // Hands the block being filled, where it holds any bytes, to the writer.
    // Out of line: once a block, it would only crowd the code that fills one.
    [[gnu::noinline]] void Flush() {
        if (used_ == 0) return;
        // Start() returns with no more than kWriterDepth writes started and not
        // ended, this one the last: the block filled next, handed over
        // kWriterDepth flushes ago, is written.
        writer_.Start(destination_.Writing(block_, used_));
        filling_ = (filling_ + 1) % kBlocks;
        block_ = blocks_[filling_].get();
        used_ = 0;
    }

protected:
    Destination destination_;

private:
    SerialQueue& writer_;
    const std::size_t blockSize_;
    std::unique_ptr<char[]> blocks_[kBlocks];
    std::size_t filling_ = 0;
    char* block_; // blocks_[filling_]
    std::size_t used_ = 0;
};

} // namespace conversion
