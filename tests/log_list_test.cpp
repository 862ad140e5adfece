/*
 * Checks how ListLogs turns the files and folders it is given into the logs to convert. The
 * fixture builds a tree of empty files in a temporary folder. List runs ListLogs on paths below
 * that folder and writes each entry as a relative path with any problem's message, so each test
 * compares one vector of strings. The tests cover the order of logs and sub-folders, which names
 * count as logs, folders without logs, logs reached twice, links and unreadable folders.
 */
#include "tools/log_list.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

class LogListTest : public ::testing::Test {
protected:
    // Makes each file, and each folder written with a "/" at its end, with the
    // folders on its way; on Windows, a name starting with "." but not "._"
    // is made hidden, as it is on POSIX.
    void Make(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            const fs::path at = dir.path() / path;
            // A trailing "/" marks a folder; any other path becomes an empty file after its parent
            // folders, since only names and kinds matter to the listing.
            if (path.back() == '/') fs::create_directories(at);
            else fs::create_directories(at.parent_path()), testing_support::WriteBytes(at.string(), "");
#if defined(_WIN32)
            // Every part of the path is walked, so in "card/.hidden/H.CSV" the folder ".hidden" is
            // hidden too, while "._LOG00001.CSV" stays visible and must be left out by its name
            // alone.
            fs::path walked = dir.path();
            for (const fs::path& part : fs::path(path)) {
                walked /= part;
                const std::string name = part.string();
                if (name.starts_with(".") && !name.starts_with("._"))
                    ::SetFileAttributesA(walked.string().c_str(), FILE_ATTRIBUTE_HIDDEN);
            }
#endif
        }
    }

    std::string At(const std::string& path) const { return (dir.path() / path).string(); }

    // What ListLogs gives: paths below the test's folder, "/" between names, a
    // problem's message after ": ".
    std::vector<std::string> List(const std::vector<std::string>& arguments, bool recursive) const {
        std::vector<std::string> typed;
        for (const std::string& argument : arguments) typed.push_back(At(argument));
        std::vector<std::string> listed;
        for (const tools::LogToConvert& log : tools::ListLogs(typed, recursive)) {
            // Every typed path begins with the folder's path, and so does every returned one;
            // cutting that length plus one separator leaves e.g. "card/A.CSV".
            std::string text = log.path.substr(dir.path().string().size() + 1);
            std::replace(text.begin(), text.end(), '\\', '/');
            if (log.problem) {
                try {
                    // The problem is held as an exception_ptr, and rethrowing is the only way to
                    // reach its message; an exception of another type escapes and fails the test.
                    std::rethrow_exception(log.problem);
                } catch (const platform::Error& e) {
                    text += std::string(": ") + e.what();
                }
            }
            listed.push_back(text);
        }
        return listed;
    }

    testing_support::TempDir dir;
};

constexpr const char* kNoLog = ": no log (*.CSV) in the folder";

TEST_F(LogListTest, AFoldersLogsInByteOrderAndItsSubFoldersAfterThem) {
    Make({"card/LOG00002.CSV", "card/LOG00001.csv", "card/b.Csv", "card/Z.cSv", "card/~.CSV",
          // not logs
          "card/._LOG00001.CSV", "card/.hidden.csv", "card/notes.txt", "card/a.kml", "card/LOG00001.KML",
          "card/xCSV", "card/LOG.CSV.bak", "card/.hidden/H.CSV",
          // sub-folders
          "card/sub/LOG1.CSV", "card/sub/A.CSV", "card/sub/0/LOG2.CSV", "card/Sub2/S.CSV",
          "card/folder.CSV/IN.CSV", "card/empty/"});
    // Byte order, not case-blind order: in ASCII "L" < "Z" < "b" < "~", so "Z.cSv" comes before
    // "b.Csv", while the ".CSV" ending matches in any case.
    const std::vector<std::string> files = {"card/LOG00001.csv", "card/LOG00002.CSV", "card/Z.cSv",
                                            "card/b.Csv", "card/~.CSV"};
    EXPECT_EQ(List({"card"}, false), files);
    std::vector<std::string> all = files;
    // Sub-folders follow all of a folder's files, also in byte order ("Sub2" < "folder.CSV" <
    // "sub"), and inside "sub" its files come before "sub/0"; ".hidden" is not entered and "empty"
    // leaves no entry.
    all.insert(all.end(), {"card/Sub2/S.CSV", "card/folder.CSV/IN.CSV", "card/sub/A.CSV", "card/sub/LOG1.CSV",
                           "card/sub/0/LOG2.CSV"});
    EXPECT_EQ(List({"card"}, true), all);
}

TEST_F(LogListTest, AFolderWithoutLogsIsReportedInItsPlace) {
    Make({"card/L.CSV", "empty/", "others/notes.txt", "others/._L.CSV", "deep/sub/D.CSV", "deep/none/"});
    // Without recursion "deep" holds only a sub-folder and so has no log; with it D.CSV is found,
    // while "others" holds only a text file and a "._" file either way.
    const struct {
        bool recursive;
        std::vector<std::string> listed;
    } cases[] = {
        {false,
         {"card/L.CSV", std::string("empty") + kNoLog, std::string("others") + kNoLog,
          std::string("deep") + kNoLog}},
        {true,
         {"card/L.CSV", std::string("empty") + kNoLog, std::string("others") + kNoLog, "deep/sub/D.CSV"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(List({"card", "empty", "others", "deep"}, c.recursive), c.listed) << c.recursive;
}

// "card" gives only A.CSV because B.CSV was named first, "card/" and "card/./sub" give nothing
// though spelled differently, and notes.txt is listed because it was named.
TEST_F(LogListTest, ALogReachedAgainIsLeftOut) {
    Make({"card/A.CSV", "card/B.CSV", "card/notes.txt", "card/sub/C.CSV", "other/X.CSV"});
    // a folder whose logs all came before has logs all the same; a file that is
    // not there is left for its conversion to report, each time it is named
    EXPECT_EQ(List({"card/B.CSV", "card", "card/", "card/./sub", "card/sub/C.CSV", "card/notes.txt",
                    "missing.CSV", "other/", "missing.CSV"},
                   true),
              (std::vector<std::string>{"card/B.CSV", "card/A.CSV", "card/sub/C.CSV", "card/notes.txt",
                                        "missing.CSV", "other/X.CSV", "missing.CSV"}));
    // Entries keep the spelling they were reached by, so "card/./sub" is not turned into
    // "card/sub".
    EXPECT_EQ(List({"card/./sub", "card"}, false),
              (std::vector<std::string>{"card/./sub/C.CSV", "card/A.CSV", "card/B.CSV"}));
}

TEST_F(LogListTest, LinksInAFolderAreNotFollowed) {
    Make({"card/L.CSV", "real/R.CSV"});
    try {
        fs::create_directory_symlink("../real", dir.path() / "card" / "link");
        fs::create_symlink("../real/R.CSV", dir.path() / "card" / "linked.CSV");
    } catch (const fs::filesystem_error& e) {
        GTEST_SKIP() << "no symbolic link can be made here: " << e.what();
    }
    // Named after the linked folder, "card/linked.CSV" and "real" add nothing: the same log is
    // recognized through either path.
    EXPECT_EQ(List({"card"}, true), std::vector<std::string>{"card/L.CSV"});
    // named, they are what they lead to
    EXPECT_EQ(List({"card/link", "card/linked.CSV", "real"}, false),
              std::vector<std::string>{"card/link/R.CSV"});
}

TEST_F(LogListTest, AFolderThatCannotBeReadIsReportedAndTheRestGoOn) {
#if defined(_WIN32)
    GTEST_SKIP() << "a folder is made unreadable here by POSIX modes";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder, whatever its modes";
    Make({"card/A.CSV", "card/locked/L.CSV", "card/next/N.CSV", "locked/"});
    fs::permissions(dir.path() / "card" / "locked", fs::perms::none);
    fs::permissions(dir.path() / "locked", fs::perms::none);
    // An unreadable sub-folder is reported in its place and the listing goes on to "next"; an
    // unreadable named folder gets both its access problem and the no-log entry.
    EXPECT_EQ(List({"card", "locked"}, true),
              (std::vector<std::string>{"card/A.CSV", "card/locked: File access denied", "card/next/N.CSV",
                                        "locked: File access denied", std::string("locked") + kNoLog}));
    // for the folders to be removed with what they hold
    fs::permissions(dir.path() / "card" / "locked", fs::perms::owner_all);
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
#endif
}

} // namespace
