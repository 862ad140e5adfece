#pragma once

#include "platform/file/io_error.h"

#include <string>
#include <utility>

namespace conversion {

// An I/O failure on the way to an output: in the output itself, or in a
// temporary or staged file that becomes it. what() is the IoError's own
// message, as the window shows it; Output() is the output's path, for a caller
// that names it.
class OutputError : public platform::IoError {
public:
    OutputError(const platform::IoError& error, std::string output)
        : IoError(error.code()), output_(std::move(output)) {}
    const std::string& Output() const { return output_; }

private:
    std::string output_;
};

// Runs `step`, a step of writing the output `output`, and gives an IoError it
// throws the output's path.
template <class Step>
decltype(auto) ForOutput(const std::string& output, Step step) {
    try {
        return step();
    } catch (const OutputError&) {
        throw; // a sink further down already named it
    } catch (const platform::IoError& e) {
        throw OutputError(e, output);
    }
}

} // namespace conversion
