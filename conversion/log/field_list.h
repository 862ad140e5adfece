#pragma once

#include "platform/text/string_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The field at `index`, below Count().
    std::string_view At(std::size_t index) const { return views_[index]; }
    std::size_t Capacity() const { return views_.size(); }
    // How many fields the line gave, up to the capacity.
    std::size_t Count() const { return count_; }
    // True where every byte of the fields is plain text, ASCII from the space on
    // other than "&", "<" and ">" (what XML takes as it stands); false where one
    // may not be.
    bool Plain() const { return plain_; }
    // For a field the reader took in place, up to 16 bytes long, the marks of
    // its bytes that are not digits (bit i for byte i) into `marks`; false for
    // another. Such a field lies in the reader's block, which has room for 64
    // bytes' loads past its end, so its bytes go into a register at once.
    bool NonDigits(std::string_view field, std::uint64_t& marks) const {
        if (!inBlock_ || field.size() > 16) return false;
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
        const __m128i fromZero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
        marks =
            ~static_cast<std::uint64_t>(_mm_movemask_epi8(digits)) & ((std::uint64_t{1} << field.size()) - 1);
#else
        marks = 0;
        for (std::size_t i = 0; i < field.size(); ++i)
            if (static_cast<unsigned char>(field[i] - '0') >= 10) marks |= std::uint64_t{1} << i;
#endif
        return true;
    }

private:
    friend class LogReader;

    std::vector<std::string_view> views_;
    std::vector<std::string> copies_;
    std::size_t count_ = 0;
    bool plain_ = false;
    bool inBlock_ = false; // the fields lie in the reader's block
};

} // namespace conversion
