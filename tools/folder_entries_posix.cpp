/*
 * Lists a folder and gives the kinds of its entries on POSIX. readdir walks the names, and fstatat
 * looks at each one without following links, so a link comes out as Other. Errors are turned into
 * IoError from errno, and PathIn joins names with '/'.
 */
#include "tools/folder_entries.h"

#include "platform/file/errno_codes.h"
#include "platform/file/file_name.h"
#include "platform/file/io_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace tools {
namespace {

[[noreturn]] void ThrowErrno(const std::string& path) {
    const int error = errno; // before anything else can change it
    throw platform::IoError(platform::IoCodeFromErrno(error, path));
}

} // namespace

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<FolderEntry> FolderEntries(const std::string& path) {
    // The folder is closed on every way out, including a throw.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder) ThrowErrno(path);
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error, so errno is cleared first; only
        // errno then tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        if (!entry) {
            if (errno != 0) ThrowErrno(path);
            return entries;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // the entry itself: a link is not followed
        struct stat st;
        if (::fstatat(::dirfd(folder.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) continue; // gone since the folder was read
            ThrowErrno(path);
        }
        const FolderEntry::Kind kind = S_ISREG(st.st_mode)   ? FolderEntry::Kind::File
                                       : S_ISDIR(st.st_mode) ? FolderEntry::Kind::Folder
                                                             : FolderEntry::Kind::Other;
        // A name is never empty, so front() is defined; a name starting with "." counts as hidden.
        entries.push_back({name, kind, name.front() == '.'});
    }
}

std::string PathIn(const std::string& folder, const std::string& name) {
    // An empty folder gives the name alone, and a folder already ending in a separator gets none
    // added: "logs/" or "logs" with "a.csv" both give "logs/a.csv".
    if (folder.empty() || platform::FileNameStart(folder) == folder.size()) return folder + name;
    return folder + "/" + name;
}

} // namespace tools
