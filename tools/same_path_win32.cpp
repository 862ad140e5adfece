#include "tools/same_path.h"

#include <windows.h>

namespace tools {
namespace {

std::wstring Wide(const std::string& text) {
    const int length = static_cast<int>(text.size());
    std::wstring wide(::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

} // namespace

bool IsSamePath(const std::string& a, const std::string& b) {
    // the ordinal comparison, letter case aside, is the one the file system makes
    const std::wstring wideA = Wide(a), wideB = Wide(b);
    return ::CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                  static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

} // namespace tools
