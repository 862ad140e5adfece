#pragma once

#include "platform/file/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The parts of a track that KML wants one after another but a pass makes side
// by side, such as a gx:Track's coordinates and its data arrays: each is
// appended to point by point and handed on whole once the track ends. A
// track's parts stay in memory, a few MB in all, however many there are; past
// that, each part goes in chunks to a scratch file beside the output, so that
// a track of any length is written in bounded memory.
class TrackParts {
public:
    // `outputPath`: the output's, for the scratch file's folder and its errors' name.
    TrackParts(std::size_t parts, std::string outputPath);

    void Append(std::size_t part, std::string_view text) {
        std::string& buffer = buffers_[part];
        buffer.append(text);
        if (buffer.size() >= chunkSize_) [[unlikely]]
            Spill(part);
    }
    // Hands part `part`'s text to put(std::string_view), in its order, a chunk
    // at a time, and empties the part.
    template <class Put>
    void HandOn(std::size_t part, Put&& put);
    // Once every part is handed on, for the next track.
    void Restart() { fileEnd_ = 0; }

private:
    struct Chunk {
        std::uint64_t offset;
        std::size_t size;
    };
    static constexpr std::size_t kMemory = 4 << 20; // the parts' chunks in all

    void Spill(std::size_t part);
    void ReadBack(const Chunk& chunk);

    std::string outputPath_;
    std::size_t chunkSize_;
    std::vector<std::string> buffers_;
    std::vector<std::vector<Chunk>> chunks_;      // of each part, in the scratch file
    std::unique_ptr<platform::ScratchFile> file_; // none until a part outgrows its chunk
    std::uint64_t fileEnd_ = 0;
    std::string readBack_;
};

template <class Put>
void TrackParts::HandOn(std::size_t part, Put&& put) {
    for (const Chunk& chunk : chunks_[part]) {
        ReadBack(chunk);
        put(std::string_view(readBack_));
    }
    chunks_[part].clear();
    put(std::string_view(buffers_[part]));
    buffers_[part].clear();
}

} // namespace conversion
