#pragma once

#include <string>

namespace platform {

// A name in the folder of `path` for a file that will take its place: the last
// characters of the file's name, up to eight, give way to "~" and digits made of
// `id` and `attempt` (ending in ".tmp" where eight give room), so the name is no
// longer than `path` in bytes or in characters and a path that works for the file
// works for it too.
std::string TemporaryNameFor(const std::string& path, unsigned long id, unsigned attempt);

} // namespace platform
