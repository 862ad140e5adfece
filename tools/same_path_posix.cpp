/*
 * Compares the two path strings byte for byte, letter case included.
 */
#include "tools/same_path.h"

namespace tools {

bool IsSamePath(const std::string& a, const std::string& b) { return a == b; }

} // namespace tools
