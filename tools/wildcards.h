#pragma once

#include "platform/errors.h"

#include <string_view>

namespace tools {

// Whether the command-line argument `argument` is a wildcard that matched no
// file. Where the system expands wildcards for the program (on Windows, as the
// program starts), one that matched is gone by now and one that did not is left
// as it was typed; where the shell expands them, a name may hold any of their
// characters.
bool IsUnmatchedWildcard(std::string_view argument);

// Whether the command line, as typed before the system expanded its wildcards,
// asks for help the Windows way, with "/?" before any "--"; never where the
// shell expands them, since "/?" is a path there.
bool AsksForHelpAsTyped();

// What the usage text says of wildcards where the program expands them; empty
// where the shell does.
extern const std::string_view kWildcardUsage;

// A wildcard on the command line matched no file.
class NoFileMatchesError : public platform::Error {
public:
    NoFileMatchesError() : Error("no file matches") {}
};

} // namespace tools
