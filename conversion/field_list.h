#pragma once

#include "platform/text/string_list.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The first fields of a log line, as the run takes them from a LogReader: views
// into the reader's buffer, or into copies of their own for a line the reader
// could not take in place. Holds at most the capacity it is made with.
class LineFields {
public:
    explicit LineFields(std::size_t capacity) : views_(capacity), copies_(capacity) {}
    // Throws ListIndexError for an index past the fields taken.
    std::string_view Get(std::size_t index) const {
        if (index >= count_) throw platform::ListIndexError(index);
        return views_[index];
    }
    std::size_t Capacity() const { return views_.size(); }
    // How many fields the line gave, up to the capacity.
    std::size_t Count() const { return count_; }
    // True where every byte of the fields is plain text, ASCII from the space on
    // other than "&", "<" and ">" (what XML takes as it stands); false where one
    // may not be.
    bool Plain() const { return plain_; }
    // For a field the reader took in place, up to 57 bytes long, the marks of its
    // bytes that are not digits (bit i for byte i) into `marks`; false for another.
    bool NonDigits(std::string_view field, std::uint64_t& marks) const {
        if (!nonDigits_ || field.size() > 57) return false;
        // the marks from the byte holding the field's first one on, eight bytes
        // of them (the words' bytes lie lowest first), shifted to that one: 57 or more
        static_assert(std::endian::native == std::endian::little);
        const auto at = static_cast<std::size_t>(field.data() - block_);
        std::memcpy(&marks, reinterpret_cast<const unsigned char*>(nonDigits_) + at / 8, sizeof marks);
        marks = (marks >> (at % 8)) & ((std::uint64_t{1} << field.size()) - 1);
        return true;
    }

private:
    friend class LogReader;

    std::vector<std::string_view> views_;
    std::vector<std::string> copies_;
    std::size_t count_ = 0;
    bool plain_ = false;
    const char* block_ = nullptr;              // where the fields taken in place lie
    const std::uint64_t* nonDigits_ = nullptr; // and the marks of their bytes
};

} // namespace conversion
