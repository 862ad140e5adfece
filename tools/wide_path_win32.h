#pragma once

// Windows only: paths between the ANSI code page, as the A functions and the
// command line take them (UTF-8 under the program's manifest), and the W
// functions' UTF-16.

#include <windows.h>

#include <string>

namespace tools {

inline std::wstring WidePath(const std::string& text) {
    const int length = static_cast<int>(text.size());
    std::wstring wide(::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

inline std::string NarrowPath(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back(); // the terminating NUL
    return narrow;
}

} // namespace tools
