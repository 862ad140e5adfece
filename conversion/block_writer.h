#pragma once

#include "conversion/serial_queue.h"
#include "conversion/byte_sink.h"
#include "conversion/coordinate_copy.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace conversion {

// Collects a document's bytes in blocks and hands each full block to the sink
// on a thread of its own while the next one fills; a failed write is thrown at
// a later block or at Close().
class BlockWriter {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    explicit BlockWriter(ByteSink& sink);
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Room for `size` bytes in one piece (no more than kBlockSize); Advance()
    // then says how many of them were filled.
    char* Room(std::size_t size) {
        if (size > kBlockSize - used_) Flush();
        return Block() + used_;
    }
    void Advance(std::size_t filled) { used_ += filled; }

    void Put(std::string_view bytes);
    // Bytes of any length, their commas as points (see CopyCoordinate).
    void PutWithPoints(std::string_view bytes);
    // A log's value of any bytes and length, as the track writes values: its
    // commas as points, then as XML text (PutXmlText).
    void PutXmlValue(std::string_view value);
    // Writes out what is in the blocks and closes the sink.
    void Close();

private:
    void Flush();
    char* Block() { return blocks_[filling_].data(); }

    ByteSink& sink_;
    // The block being filled is blocks_[filling_]. Up to two full ones are
    // queued for writing meanwhile, so the document waits only when a write is
    // slower than filling two blocks.
    static constexpr std::size_t kBlocks = 3;
    std::vector<char> blocks_[kBlocks];
    std::size_t filling_ = 0;
    std::size_t used_ = 0;
    // declared last, so destroyed first: no write is left running once the
    // blocks go
    SerialQueue writing_{kBlocks - 1};
};

} // namespace conversion
