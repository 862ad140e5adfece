#include "tools/wildcards.h"

// Windows hands a program its command line unexpanded; set before the program
// starts, this has the C runtime expand wildcards in the arguments
// (trasolin-convert *.CSV) as Windows programs do.
extern "C" {
int _dowildcard = -1;
}

namespace tools {

const std::string_view kWildcardUsage =
    "A LOG may be a wildcard (*.CSV); one that matches no file is reported as such.\n";

// no Windows file name holds * or ?, though a path may begin with \\?\ (which
// hands it to the file system unparsed)
bool IsUnmatchedWildcard(std::string_view argument) {
    constexpr std::string_view kVerbatim = "\\\\?\\";
    if (argument.starts_with(kVerbatim)) argument.remove_prefix(kVerbatim.size());
    return argument.find_first_of("*?") != std::string_view::npos;
}

} // namespace tools
