#include "tools/same_path.h"

#include "tools/wide_path_win32.h"

#include <windows.h>

namespace tools {

bool IsSamePath(const std::string& a, const std::string& b) {
    // the ordinal comparison, letter case aside, is the one the file system makes
    const std::wstring wideA = WidePath(a), wideB = WidePath(b);
    return ::CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                  static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

} // namespace tools
