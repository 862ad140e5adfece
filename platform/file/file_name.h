#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Where the file's own name begins in `path`: after its last "/", and on Windows
// also after its last "\" or a drive's ":". Two-byte characters of the ANSI code
// page are stepped over whole, since their second byte may be a "\".
std::size_t FileNameStart(std::string_view path);

} // namespace platform
