/*
 * Identifies a file by stat's device and inode numbers, following links; a failed stat gives
 * nothing.
 */
#include "tools/file_identity.h"

#include <sys/stat.h>

namespace tools {

std::optional<FileIdentity> IdentityOf(const std::string& path) noexcept {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

} // namespace tools
