#include "tools/wildcards.h"

namespace tools {

// the shell has expanded the wildcards, and * or ? may stand in a file name
bool IsUnmatchedWildcard(std::string_view) { return false; }

} // namespace tools
