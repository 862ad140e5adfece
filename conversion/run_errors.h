#pragma once

#include "conversion/log/log_errors.h"
#include "platform/errors.h"

#include <cstdint>
#include <new>

namespace conversion {

// Runs a conversion whose data pass keeps `lineNumber`, and turns its failures
// into what the user is told: a line with too few fields names its line, and
// memory that ran out reads "Out of memory" (the run's files are closed by then
// and its temporary ones removed).
template <class Run>
auto WithRunErrors(std::uint64_t& lineNumber, Run run) -> decltype(run()) {
    try {
        return run();
    } catch (const platform::ListIndexError& e) {
        throw LineError(e, lineNumber);
    } catch (const std::bad_alloc&) {
        throw platform::OutOfMemoryError();
    }
}

} // namespace conversion
