#pragma once

#include "conversion/output/block_ring.h"
#include "conversion/output/byte_sink.h"
#include "conversion/output/serial_queue.h"
#include "platform/errors.h"

#include <cstddef>
#include <cstdint>

namespace conversion {

// Where a section's blocks go: one after another from its place's start, none
// past its end.
class SectionPlace {
public:
    SectionPlace(PlacedSink& sink, std::uint64_t offset, std::uint64_t size)
        : sink_(sink), offset_(offset), end_(offset + size) {}
    auto Writing(const char* block, std::size_t size) {
        if (size > end_ - offset_) throw Misfit();
        const std::uint64_t offset = offset_;
        offset_ += size;
        return [&sink = sink_, offset, block, size] { sink.WriteAt(offset, block, size); };
    }
    // Throws where the blocks handed over did not fill the place exactly.
    void CheckFilled() const {
        if (offset_ != end_) throw Misfit();
    }

private:
    // The log read again gave other records than it did when measured: another
    // program wrote to it meanwhile.
    static platform::Error Misfit() { return platform::Error("The log changed while it was read"); }

    PlacedSink& sink_;
    std::uint64_t offset_; // where the next block goes
    const std::uint64_t end_;
};

// A part of a document at its measured place in the output, written while the
// parts beside it are. Sections may share a writer. It holds its blocks in
// memory, whatever its length.
class PlacedSection : public BlockRing<SectionPlace> {
public:
    PlacedSection(PlacedSink& sink, SerialQueue& writer, std::uint64_t offset, std::uint64_t size,
                  std::size_t blockSize)
        : BlockRing({sink, offset, size}, writer, blockSize) {}
    // Hands the last block to the writer; throws where the section's bytes
    // did not fill its place exactly.
    void Close() {
        Flush();
        destination_.CheckFilled();
    }
};

} // namespace conversion
