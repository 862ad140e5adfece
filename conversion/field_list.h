#pragma once

#include "platform/text/string_list.h"

#include <cstddef>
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

private:
    friend class LogReader;

    std::vector<std::string_view> views_;
    std::vector<std::string> copies_;
    std::size_t count_ = 0;
    bool plain_ = false;
};

} // namespace conversion
