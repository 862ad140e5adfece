#include "conversion/block_writer.h"

#include "conversion/xml_text.h"

#include <algorithm>
#include <cstring>

namespace conversion {

BlockWriter::BlockWriter(ByteSink& sink) : sink_(sink) {
    for (std::vector<char>& block : blocks_) block.resize(kBlockSize);
}

void BlockWriter::Put(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kBlockSize) Flush();
        std::size_t n = std::min(bytes.size(), kBlockSize - used_);
        std::memcpy(Block() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void BlockWriter::PutWithPoints(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kBlockSize) Flush();
        std::size_t n = std::min(bytes.size(), kBlockSize - used_);
        CopyCoordinate(Block() + used_, bytes.substr(0, n));
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void BlockWriter::PutXmlValue(std::string_view value) {
    // the commas become points after escaping, which is the same: no entity or
    // U+FFFD holds a comma
    PutXmlText(value, [this](std::string_view piece) { PutWithPoints(piece); });
}

void BlockWriter::Close() {
    Flush();
    writing_.Wait();
    sink_.Close();
}

void BlockWriter::Flush() {
    // Start() first waits until fewer than kBlocks - 1 writes are queued or
    // running, so the block filled next, handed over two flushes ago, is written
    writing_.Start([this, data = Block(), size = used_] { sink_.Write(data, size); });
    filling_ = (filling_ + 1) % kBlocks;
    used_ = 0;
}

} // namespace conversion
