#pragma once

#include "platform/errors.h"

#include <string>

namespace tools {

// What trasolin-convert says of an error of a log's run, after the log's name:
// the output's name first where the error is about the output, the line's
// number where it is about a line, and a few words after an I/O error's number
// ("I/O error 32: in use by another program") where the window gives the
// number alone.
std::string ErrorText(const platform::Error& error);

} // namespace tools
