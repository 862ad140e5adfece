#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// What the file system knows a file by, whatever path leads to it: the volume
// and the file's number on it.
struct FileIdentity {
    std::uint64_t volume = 0, file = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `path` names, links followed; nothing where there
// is no such file or it cannot be learned. Throws nothing, so that opening the
// file reports what is wrong with the path.
std::optional<FileIdentity> IdentityOf(const std::string& path) noexcept;

} // namespace tools
