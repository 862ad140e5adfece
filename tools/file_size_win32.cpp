/*
 * Gets a file's size from its attributes without opening it, joining the two 32-bit halves; a
 * directory or a failed lookup gives nothing.
 */
#include "tools/file_size.h"

#include <windows.h>

namespace tools {

std::optional<std::uint64_t> FileSize(const std::string& path) noexcept {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace tools
