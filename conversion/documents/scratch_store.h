#pragma once

#include "conversion/output/output_error.h"
#include "platform/file/file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace conversion {

// Values of a pass kept for the passes after it, each of which reads them in
// their order, such as the flights' figures or every point's motion. However
// many there are, past a block's worth they wait in a scratch file beside the
// output (see platform::ScratchFile), and a block at a time is in memory.
template <class Value>
class ScratchStore {
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    // `outputPath`: the output's, for the scratch file's folder and its errors' name.
    explicit ScratchStore(std::string outputPath) : outputPath_(std::move(outputPath)) {}

    void Add(const Value& value) {
        if (!adding_) throw std::logic_error("a value added after the values were read");
        if (block_.size() == kBlock) Spill();
        block_.push_back(value);
    }
    // Reads them from the first, again after the first time.
    void Rewind() {
        // once one block is spilled, all of them are read back from the file
        if (adding_ && file_ && !block_.empty()) Spill();
        adding_ = false;
        read_ = 0;
        inBlock_ = 0;
        if (file_) block_.clear();
    }
    // The next value; there must be one.
    const Value& Next() {
        if (inBlock_ == block_.size()) [[unlikely]]
            ReadBlock();
        return block_[inBlock_++];
    }

private:
    static constexpr std::size_t kBlock = std::max<std::size_t>(1, (64 << 10) / sizeof(Value));

    void Spill() {
        ForOutput(outputPath_, [&] {
            if (!file_) file_ = std::make_unique<platform::ScratchFile>(outputPath_);
            file_->WriteAt(stored_ * sizeof(Value), reinterpret_cast<const char*>(block_.data()),
                           block_.size() * sizeof(Value));
        });
        stored_ += block_.size();
        block_.clear();
    }
    void ReadBlock() {
        const std::size_t count = file_ ? std::min<std::uint64_t>(kBlock, stored_ - read_) : 0;
        if (count == 0) throw std::logic_error("no value left");
        block_.resize(count);
        ForOutput(outputPath_, [&] {
            file_->ReadAt(read_ * sizeof(Value), reinterpret_cast<char*>(block_.data()),
                          count * sizeof(Value));
        });
        read_ += count;
        inBlock_ = 0;
    }

    std::string outputPath_;
    std::unique_ptr<platform::ScratchFile> file_; // none until a block is full
    std::vector<Value> block_;                    // the last ones added, or those being read
    bool adding_ = true;                          // until the first Rewind()
    std::uint64_t stored_ = 0;                    // the values in the file
    std::uint64_t read_ = 0;                      // the values read from the file since Rewind()
    std::size_t inBlock_ = 0;                     // the next one's place in block_
};

} // namespace conversion
