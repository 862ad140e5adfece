#pragma once

#include "conversion/block_writer.h"
#include "platform/file/file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A section of a document that comes after others still being written: its
// text collects in a scratch file beside the output, to be copied into the
// document in its turn. Holds one small block in memory, whatever its length.
class SpillSection {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    explicit SpillSection(const std::string& outputPath) : file_(outputPath), block_(kBlockSize) {}

    // Room for `size` bytes in one piece (no more than kBlockSize); Advance()
    // then says how many of them were filled.
    char* Room(std::size_t size) {
        if (size > kBlockSize - used_) Flush();
        return block_.data() + used_;
    }
    void Advance(std::size_t filled) { used_ += filled; }
    void Put(std::string_view bytes) {
        if (bytes.size() > kBlockSize) {
            Flush();
            file_.Write(bytes.data(), bytes.size());
            return;
        }
        used_ += bytes.copy(Room(bytes.size()), bytes.size());
    }
    // Puts all it holds into `out`.
    void CopyTo(BlockWriter& out) {
        Flush();
        file_.Rewind();
        while (std::size_t n = file_.Read(block_.data(), kBlockSize))
            out.Put(std::string_view(block_.data(), n));
    }

private:
    void Flush() {
        file_.Write(block_.data(), used_);
        used_ = 0;
    }

    platform::ScratchFile file_;
    std::vector<char> block_;
    std::size_t used_ = 0;
};

} // namespace conversion
