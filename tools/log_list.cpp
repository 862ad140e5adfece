/*
 * Turns the command line's LOG arguments into the ordered list of logs to convert, with a problem
 * in the list wherever a folder fails. ListLogs feeds every argument to one LogList, which keeps
 * the list and the set of file identities met so far, so a file reached twice is caught across all
 * arguments and folders alike. LogsOfFolder adds a folder's log files through AddLog, then walks
 * its sub-folders the same way when recursive.
 */
#include "tools/log_list.h"

#include "tools/file_identity.h"
#include "tools/folder_entries.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace tools {
namespace {

// True for "FLIGHT.CSV" or "a.csv": the last four bytes are matched against ".csv" after ASCII
// capitals are lowered, while "._FLIGHT.CSV" and "csv" are refused.
bool IsLogName(std::string_view name) {
    constexpr std::string_view kExtension = ".csv";
    if (name.size() < kExtension.size() || name.starts_with("._")) return false;
    return std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                      [](char lower, char c) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower; });
}

class LogList {
public:
    explicit LogList(bool recursive) : recursive_(recursive) {}

    void AddLog(const std::string& path) {
        // a file whose identity cannot be learned is left for its conversion to report
        const std::optional<FileIdentity> identity = IdentityOf(path);
        // A path whose identity is unknown is always added, as nothing can match it against one
        // seen.
        if (identity && !seen_.insert(*identity).second) return;
        logs_.push_back({path, nullptr});
    }

    void AddFolder(const std::string& path) {
        // Only a folder given as an argument gets this problem; an empty sub-folder reached by
        // recursion adds nothing.
        if (LogsOfFolder(path) == 0) logs_.push_back({path, std::make_exception_ptr(NoLogInFolderError())});
    }

    std::vector<LogToConvert> Logs() && { return std::move(logs_); }

private:
    // How many logs the folder `path` holds, with its sub-folders' where they
    // are looked into, those reached before among them.
    std::size_t LogsOfFolder(const std::string& path) {
        std::vector<FolderEntry> entries;
        try {
            entries = FolderEntries(path);
        } catch (const platform::Error&) {
            logs_.push_back({path, std::current_exception()});
            return 0;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        std::size_t found = 0;
        for (const FolderEntry& entry : entries) {
            if (entry.kind != FolderEntry::Kind::File || entry.hidden || !IsLogName(entry.name)) continue;
            AddLog(PathIn(path, entry.name));
            // Counted even where AddLog left the file out as seen before, so such a folder is not
            // reported as holding no log.
            ++found;
        }
        if (!recursive_) return found;
        for (const FolderEntry& entry : entries)
            if (entry.kind == FolderEntry::Kind::Folder && !entry.hidden)
                found += LogsOfFolder(PathIn(path, entry.name));
        return found;
    }

    const bool recursive_;
    std::vector<LogToConvert> logs_;
    std::set<FileIdentity> seen_;
};

} // namespace

std::vector<LogToConvert> ListLogs(const std::vector<std::string>& arguments, bool recursive) {
    LogList list(recursive);
    for (const std::string& argument : arguments) {
        if (IsFolder(argument)) list.AddFolder(argument);
        else list.AddLog(argument);
    }
    return std::move(list).Logs();
}

} // namespace tools
