#pragma once

#include <string>

namespace tools {

// Whether the file system takes the paths `a` and `b` for one file, as it
// compares names: byte for byte on POSIX; on Windows with letter case ignored,
// as NTFS ignores it. Asks the system nothing of the files themselves.
bool IsSamePath(const std::string& a, const std::string& b);

} // namespace tools
