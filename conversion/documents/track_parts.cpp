/*
 * Keeps each part's text in its own memory buffer and moves a full buffer into one shared scratch
 * file as a chunk, recording the chunk's offset and size under its part.
 */
#include "conversion/documents/track_parts.h"

#include "conversion/output/output_error.h"

#include <algorithm>

namespace conversion {

TrackParts::TrackParts(std::size_t parts, std::string outputPath)
    : outputPath_(std::move(outputPath)),
      chunkSize_(std::clamp<std::size_t>(kMemory / std::max<std::size_t>(parts, 1), 4 << 10, 1 << 20)),
      buffers_(parts),
      chunks_(parts) {}

void TrackParts::Spill(std::size_t part) {
    std::string& buffer = buffers_[part];
    ForOutput(outputPath_, [&] {
        // The scratch file is made only at the first spill.
        if (!file_) file_ = std::make_unique<platform::ScratchFile>(outputPath_);
        file_->WriteAt(fileEnd_, buffer.data(), buffer.size());
    });
    // Chunks from all the parts interleave in the file, in spill order, while each part's list
    // keeps its own order.
    chunks_[part].push_back({fileEnd_, buffer.size()});
    fileEnd_ += buffer.size();
    buffer.clear();
}

void TrackParts::ReadBack(const Chunk& chunk) {
    // readBack_ is reused, so a view handed on lasts only until the next chunk is read.
    readBack_.resize(chunk.size);
    ForOutput(outputPath_, [&] { file_->ReadAt(chunk.offset, readBack_.data(), chunk.size); });
}

} // namespace conversion
