#pragma once

#include <string>
#include <string_view>

namespace conversion {

// The path of an output written beside the log: the log's path with the last
// three characters of its file name replaced by `extension` (bytes in a
// single-byte code page, whole characters otherwise). A file name of three
// characters or fewer keeps them all and gains "." and the extension, so that
// the output never lands outside the log's folder.
std::string OutputPathFor(const std::string& logPath, std::string_view extension);

} // namespace conversion
