/*
 * Gives a regular file's size from stat, following links; a failure or any other kind of entry
 * gives nothing.
 */
#include "tools/file_size.h"

#include <sys/stat.h>

namespace tools {

std::optional<std::uint64_t> FileSize(const std::string& path) noexcept {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

} // namespace tools
