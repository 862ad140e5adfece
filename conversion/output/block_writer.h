#pragma once

#include "conversion/output/block_ring.h"
#include "conversion/output/byte_sink.h"
#include "conversion/output/serial_queue.h"

#include <cstddef>

namespace conversion {

// Where a BlockWriter's blocks go: one after another into a sink.
struct SinkWriting {
    ByteSink& sink;
    auto Writing(const char* block, std::size_t size) {
        return [&sink = sink, block, size] { sink.Write(block, size); };
    }
};

// Collects a document's bytes in blocks and hands each full block to the sink
// on a thread of its own while the next one fills; a failed write is thrown at
// a later block or at Close().
class BlockWriter : public BlockRing<SinkWriting> {
public:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    explicit BlockWriter(ByteSink& sink) : BlockRing({sink}, writing_, kBlockSize) {}

    // Writes out what is in the blocks and closes the sink.
    void Close() {
        Flush();
        writing_.Wait();
        destination_.sink.Close();
    }

private:
    // declared last, so destroyed first: no write is left running once the
    // blocks go
    SerialQueue writing_{kWriterDepth};
};

} // namespace conversion
