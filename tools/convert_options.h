#pragma once

#include "conversion/export_options.h"
#include "platform/errors.h"

#include <optional>
#include <string>
#include <vector>

namespace tools {

// A command line that asks for nothing the converter can do; what() says why,
// naming the option.
class CommandLineError : public platform::Error {
public:
    using Error::Error;
};

struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    conversion::ExportOptions options; // all but the log's name
    std::vector<std::string> logs;
    bool recursive = false;       // --recursive: a folder's sub-folders too
    std::optional<unsigned> jobs; // --jobs: how many logs at once, where given
};

// Reads trasolin-convert's arguments (without the program's name). An option's
// value follows as the next argument, whatever it starts with, or after "=".
// "--help" (-h) or "--version" (-V) answers at once; "--" ends the options. An
// option that takes a value may come again with the same value ("--relative"
// being "--altitude agl"); --color-by and --color-range with another mode too. Throws CommandLineError for an unknown option, a bad
// value, an option given again with another value, a combination that makes no
// sense, or no log.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace tools
