#pragma once

#include <string>
#include <vector>

namespace tools {

// An entry of a folder, as the system lists it.
struct FolderEntry {
    enum class Kind {
        File,
        Folder,
        Other // a link (on Windows a reparse point that names another path), a device, a pipe
    };
    std::string name;
    Kind kind = Kind::Other;
    bool hidden = false; // on POSIX a name starting with "."; on Windows the hidden attribute
};

// Whether `path` names a folder, a link to one followed.
bool IsFolder(const std::string& path);

// The entries of the folder `path` but "." and "..", in no particular order.
// Throws platform::IoError where the folder cannot be read.
std::vector<FolderEntry> FolderEntries(const std::string& path);

// The path of `name` in the folder `folder`, joined by the system's separator
// unless `folder` ends in one (or, on Windows, is a drive such as "E:").
std::string PathIn(const std::string& folder, const std::string& name);

} // namespace tools
