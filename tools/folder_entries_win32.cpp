#include "tools/folder_entries.h"

#include "platform/file/file_name.h"
#include "platform/file/io_error.h"
#include "tools/wide_path_win32.h"

#include <windows.h>

#include <cwchar>

namespace tools {
namespace {

FolderEntry::Kind KindOf(const WIN32_FIND_DATAW& data) {
    // a symbolic link or a junction names another path; other reparse points,
    // as OneDrive's files kept online, stand for what they are
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(data.dwReserved0))
        return FolderEntry::Kind::Other;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FolderEntry::Kind::Folder;
    return FolderEntry::Kind::File;
}

} // namespace

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<FolderEntry> FolderEntries(const std::string& path) {
    WIN32_FIND_DATAW data;
    // every name, for the caller to match the long ones: a pattern such as
    // *.CSV would match short 8.3 names too
    HANDLE find = ::FindFirstFileW(WidePath(PathIn(path, "*")).c_str(), &data);
    std::vector<FolderEntry> entries;
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // a drive's empty root has not even "." and ".."
        if (error == ERROR_FILE_NOT_FOUND) return entries;
        throw platform::IoError(static_cast<int>(error));
    }
    do {
        if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0) continue;
        entries.push_back(
            {NarrowPath(data.cFileName), KindOf(data), (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
    } while (::FindNextFileW(find, &data));
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    if (error != ERROR_NO_MORE_FILES) throw platform::IoError(static_cast<int>(error));
    return entries;
}

std::string PathIn(const std::string& folder, const std::string& name) {
    if (folder.empty() || platform::FileNameStart(folder) == folder.size()) return folder + name;
    return folder + "\\" + name;
}

} // namespace tools
