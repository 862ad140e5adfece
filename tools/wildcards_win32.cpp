#include "tools/wildcards.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

// Windows hands a program its command line unexpanded; set before the program
// starts, this has the C runtime expand wildcards in the arguments
// (trasolin-convert *.CSV) as Windows programs do.
extern "C" {
int _dowildcard = -1;
}

namespace tools {

const std::string_view kWildcardUsage =
    "A LOG may be a wildcard (*.CSV); one that matches no file is reported as such.\n"
    "/? is the same as --help.\n";

// "/?" is a wildcard too, which the runtime has expanded by now where a file in
// the drive's root has a one-letter name: the command line is read as typed.
bool AsksForHelpAsTyped() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments) return false;
    bool help = false;
    for (int i = 1; i < count && !help && std::wcscmp(arguments[i], L"--") != 0; ++i)
        help = std::wcscmp(arguments[i], L"/?") == 0;
    ::LocalFree(arguments);
    return help;
}

// no Windows file name holds * or ?, though a path may begin with \\?\ (which
// hands it to the file system unparsed)
bool IsUnmatchedWildcard(std::string_view argument) {
    constexpr std::string_view kVerbatim = "\\\\?\\";
    if (argument.starts_with(kVerbatim)) argument.remove_prefix(kVerbatim.size());
    return argument.find_first_of("*?") != std::string_view::npos;
}

} // namespace tools
