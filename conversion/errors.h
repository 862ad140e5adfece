#pragma once

#include "platform/error.h"

#include <string>

namespace conversion {

// The log's header has no column of this name.
class MissingColumnError : public platform::Error {
public:
    explicit MissingColumnError(const std::string& name)
        : Error("Brak kolumny \"" + name + "\" w nagłówku") {}
};

// Memory ran out during a run.
class OutOfMemoryError : public platform::Error {
public:
    OutOfMemoryError() : Error("Out of memory") {}
};

} // namespace conversion
