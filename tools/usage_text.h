#pragma once

#include <string>

namespace tools {

// trasolin-convert's usage text, its outputs as the table of outputs gives
// them (see conversion::DocumentKinds), in lines of at most 80 columns.
std::string UsageText();

} // namespace tools
