#pragma once

#include "platform/errors.h"

#include <cstdint>
#include <string>

namespace conversion {

// The log's header has no column of this name.
class MissingColumnError : public platform::Error {
public:
    explicit MissingColumnError(const std::string& name)
        : Error("Brak kolumny \"" + name + "\" w nagłówku") {}
};

// An error about one line of the log's data pass. what() stays the message the
// window shows; Located() puts the line's number before it.
class LineError : public platform::Error {
public:
    LineError(const platform::Error& error, std::uint64_t lineNumber)
        : Error(error.what()), lineNumber_(lineNumber) {}
    std::uint64_t LineNumber() const { return lineNumber_; }
    std::string Located() const override { return "line " + std::to_string(lineNumber_) + ": " + what(); }

private:
    std::uint64_t lineNumber_;
};

} // namespace conversion
