#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

// A failure reported to the user. what() is the message as the error box shows it,
// less the full stop the box may add.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The message with where it happened, for a caller that shows more than the box.
    virtual std::string Located() const { return what(); }
};

// Reading an entry of a list at an index not below its count.
class ListIndexError : public Error {
public:
    explicit ListIndexError(std::size_t index)
        : Error("List index out of bounds (" + std::to_string(index) + ")") {}
};

// Memory ran out.
class OutOfMemoryError : public Error {
public:
    OutOfMemoryError() : Error("Out of memory") {}
};

// A list that cannot take one more entry (memory exhausted).
class ListInsertError : public Error {
public:
    ListInsertError() : Error("Unable to insert a line") {}
};

} // namespace platform
