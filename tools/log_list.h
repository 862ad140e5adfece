#pragma once

#include "platform/errors.h"

#include <exception>
#include <string>
#include <vector>

namespace tools {

// A log to convert, or in its place a problem to report with its path.
struct LogToConvert {
    std::string path;
    // a platform::Error, where `path` is a folder that cannot be read or yields no log
    std::exception_ptr problem;
};

// A folder given as a LOG holds no log, nor do its sub-folders where they are
// looked into.
class NoLogInFolderError : public platform::Error {
public:
    NoLogInFolderError() : Error("no log (*.CSV) in the folder") {}
};

// The logs that trasolin-convert's LOG arguments name, in their order. An
// argument that is not a folder is a log as it stands, whatever its name, for
// its conversion to report what is wrong with it. A folder stands for its logs:
// its files whose names end in ".CSV" in any case, less the hidden ones and
// the "._" copies a Mac leaves, in the byte order of their names; with
// `recursive`, then the logs of its sub-folders that are not hidden, each in
// turn in that order. Links in a folder are not followed, to a file or a
// folder. A folder that cannot be read is a problem in its place
// (platform::IoError), after which the rest go on, and so is one that yields
// no log (NoLogInFolderError), after its sub-folders' problems. A file reached
// again, by whatever path, is left out.
std::vector<LogToConvert> ListLogs(const std::vector<std::string>& arguments, bool recursive);

} // namespace tools
