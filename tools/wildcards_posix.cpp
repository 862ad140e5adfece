#include "tools/wildcards.h"

namespace tools {

const std::string_view kWildcardUsage = "";

bool AsksForHelpAsTyped() { return false; }

// the shell has expanded the wildcards, and * or ? may stand in a file name
bool IsUnmatchedWildcard(std::string_view) { return false; }

} // namespace tools
