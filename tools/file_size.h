#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tools {

// The size in bytes of the file `path` names, learned without opening it; nothing
// when the path names no regular file or its size cannot be learned. Throws nothing,
// so that a caller's own open reports what is wrong with the path.
std::optional<std::uint64_t> FileSize(const std::string& path) noexcept;

} // namespace tools
