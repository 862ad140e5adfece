#include "platform/text/codepage.h"
#include "platform/file/file.h"
#include "platform/file/io_error.h"
#include "platform/file/temporary_name.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include "platform/file/errno_codes.h"
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#endif

using platform::CheckWritable;
using platform::InputFile;
using platform::IoError;
using platform::OutputFile;
using testing_support::IoCodeOf;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

constexpr auto kReplace = OutputFile::Mode::CreateOrReplace;
constexpr auto kNew = OutputFile::Mode::CreateNew;

TEST(IoErrorTest, MessagesOfTheCodes) {
    struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {112, "I/O error 112"},
    };
    for (const auto& c : cases) EXPECT_STREQ(IoError(c.code).what(), c.message);
}

TEST(FileTest, OpeningFailures) {
    TempDir dir;
    // a file that does not exist, and one in a folder that does not exist
    EXPECT_EQ(IoCodeOf([&] { InputFile f(dir.File("none")); }), 2);
    EXPECT_EQ(IoCodeOf([&] { InputFile f(dir.File("none/x")); }), 3);
    EXPECT_EQ(IoCodeOf([&] { OutputFile f(dir.File("none/x"), kReplace); }), 3);
    // a folder is no file
    EXPECT_EQ(IoCodeOf([&] { InputFile f(dir.path().string()); }), 5);
    EXPECT_EQ(IoCodeOf([&] { OutputFile f(dir.path().string(), kReplace); }), 5);
    // a new file where one exists
    WriteBytes(dir.File("a"), "x");
    EXPECT_EQ(IoCodeOf([&] { OutputFile f(dir.File("a"), kNew); }), 80);
    // a read-only file cannot be replaced, or written
    WriteBytes(dir.File("ro"), "kept");
    std::filesystem::permissions(dir.File("ro"), std::filesystem::perms::owner_read);
    EXPECT_EQ(IoCodeOf([&] { OutputFile f(dir.File("ro"), kReplace); }), 5);
    EXPECT_EQ(IoCodeOf([&] { CheckWritable(dir.File("ro")); }), 5);
    EXPECT_EQ(ReadBytes(dir.File("ro")), "kept");
    // a missing file can be written
    EXPECT_EQ(IoCodeOf([&] { CheckWritable(dir.File("none")); }), 0);
}

TEST(FileTest, ReadsAndWritesBytes) {
    TempDir dir;
    {
        OutputFile out(dir.File("f"), kReplace);
        out.Write("abc\r\n\x1A\0z", 8);
        out.Close();
    }
    InputFile in(dir.File("f"));
    char buffer[16];
    ASSERT_EQ(in.Read(buffer, sizeof buffer), 8u);
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\r\n\x1A\0z", 8));
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);
}

TEST(FileTest, ReadersShareWithReadersAndKeepWritersOut) {
    TempDir dir;
    const std::string path = dir.File("log");
    WriteBytes(path, "content");
    {
        InputFile first(path);
        InputFile second(path); // other readers are welcome
        EXPECT_EQ(IoCodeOf([&] { OutputFile f(path, kReplace); }), 32);
        EXPECT_EQ(IoCodeOf([&] { CheckWritable(path); }), 32);
    }
    EXPECT_EQ(ReadBytes(path), "content") << "a refused writer truncates nothing";
    {
        OutputFile writer(path, kReplace);
        EXPECT_EQ(IoCodeOf([&] { InputFile f(path); }), 32);
        EXPECT_EQ(IoCodeOf([&] { OutputFile f(path, kReplace); }), 32);
        EXPECT_EQ(IoCodeOf([&] { CheckWritable(path); }), 32);
    }
    // all closed: everything is allowed again
    EXPECT_EQ(IoCodeOf([&] { OutputFile f(path, kReplace); }), 0);
    EXPECT_EQ(IoCodeOf([&] { InputFile f(path); }), 0);
}

TEST(ReplacementFileTest, TakesTheFilesPlaceOnlyOnCommit) {
    TempDir dir;
    const std::string path = dir.File("flight.KML");
    WriteBytes(path, "earlier");
    {
        // dropped: the earlier file stays, and nothing is left beside it
        platform::ReplacementFile file(path);
        file.Write("new", 3);
    }
    EXPECT_EQ(ReadBytes(path), "earlier");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"flight.KML"});
    {
        platform::ReplacementFile file(path);
        file.Write("new", 3);
#ifndef _WIN32
        // the file systems here offer nameless files: nothing to see until the end
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"flight.KML"});
#endif
        file.Commit();
    }
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"flight.KML"});
    {
        // where no file was
        platform::ReplacementFile file(dir.File("other.KML"));
        file.Commit();
    }
    EXPECT_EQ(ReadBytes(dir.File("other.KML")), "");
    // a folder that does not exist
    EXPECT_EQ(IoCodeOf([&] { platform::ReplacementFile f(dir.File("none/x.KML")); }), 3);
}

// A document written in parts side by side: the parts land at their offsets,
// whatever order they come in, in a replacement as in a scratch file.
TEST(ReplacementFileTest, PartsWrittenAtTheirPlaces) {
    TempDir dir;
    const std::string path = dir.File("flight.KML");
    WriteBytes(path, "earlier, and longer than the new file");
    {
        platform::ReplacementFile file(path);
        file.WriteAt(6, "world", 5);
        file.WriteAt(0, "hello ", 6);
        file.WriteAt(11, "!", 1);
        file.Commit();
    }
    EXPECT_EQ(ReadBytes(path), "hello world!");
    platform::ScratchFile scratch(path);
    scratch.WriteAt(3, "def", 3);
    scratch.WriteAt(0, "abc", 3);
    scratch.Rewind();
    char read[8] = {};
    EXPECT_EQ(scratch.Read(read, sizeof read), 6u);
    EXPECT_STREQ(read, "abcdef");
}

TEST(ReplacementFileTest, TemporaryNamesAreNoLongerThanThePath) {
    struct {
        std::string path, name;
    } cases[] = {
        {"C:\\logs\\LOG00012.KML", "C:\\logs\\LOG0~02t.tmp"},
        {"/logs/LOG00012.KML", "/logs/LOG0~02t.tmp"},
        {"/logs/a.KML", "/logs/~002t"},
        {"/logs/KML", "/logs/~2t"},
        {"KML", "~2t"},
        {"C:KML", "C:~2t"},
    };
    for (const auto& c : cases) {
        // id 1, attempt 0: 1 * 101 + 0 = 101, "2t" in base 36
        const std::string name = platform::TemporaryNameFor(c.path, 1, 0);
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_LE(name.size(), c.path.size());
    }
    // characters of the code page in use: "ęś.KML" is six in UTF-8, eight in Latin-2
    struct {
        std::string path, utf8, singleBytes;
    } polish[] = {
        {"/logs/\xC4\x99\xC5\x9B.KML", "/logs/~0002t", "/logs/~02t.tmp"},
        {"/logs/x\xC4\x99\xC5\x9B.KML", "/logs/~00002t", "/logs/x~02t.tmp"},
        {"/logs/lot g\xC4\x99\xC5\x9B.KML", "/logs/lot~02t.tmp", "/logs/lot g~02t.tmp"},
    };
    const bool utf8 = platform::CodePageInUse() == platform::CodePageKind::Utf8;
    for (const auto& c : polish) {
        const std::string name = platform::TemporaryNameFor(c.path, 1, 0);
        EXPECT_EQ(name, utf8 ? c.utf8 : c.singleBytes) << c.path;
        EXPECT_LE(name.size(), c.path.size());
    }
    // other ids or attempts, other names
    EXPECT_NE(platform::TemporaryNameFor("/logs/a.KML", 1, 0),
              platform::TemporaryNameFor("/logs/a.KML", 2, 0));
    EXPECT_NE(platform::TemporaryNameFor("/logs/a.KML", 1, 0),
              platform::TemporaryNameFor("/logs/a.KML", 1, 1));
}

TEST(CodePageTest, StartOfLastCharacters) {
    using platform::CodePageKind;
    struct {
        std::string text;
        CodePageKind kind;
        std::size_t start; // of the last three characters
    } cases[] = {
        {"flight.csv", CodePageKind::Utf8, 7},
        {"flight.csv", CodePageKind::SingleByte, 7},
        {"ab", CodePageKind::Utf8, 0},
        {"", CodePageKind::Utf8, 0},
        {"Lot g\xC4\x99\xC5\x9B", CodePageKind::Utf8, 4},         // "g", "ę", "ś"
        {"Lot g\xC4\x99\xC5\x9B", CodePageKind::SingleByte, 6},   // Latin-2 bytes
        {"a\xE2\x82\xAC\xF0\x9F\x9B\xA9", CodePageKind::Utf8, 0}, // "a", "€", and four bytes
        // bytes that make no character count one by one
        {"ab\x99\x9B", CodePageKind::Utf8, 1},
        {"ab\xC4\xC5\x9B", CodePageKind::Utf8, 1},
        {"ab\xF0\x9F\x9B", CodePageKind::Utf8, 2},
        {"\x80\x80\x80\x80\x80", CodePageKind::Utf8, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::StartOfLastCharacters(c.text, 3, c.kind), c.start) << c.text;
}

TEST(CodePageTest, Utf8CharacterCount) {
    struct {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"flight.csv", 10},
        {"Lot g\xC4\x99\xC5\x9B", 7},
        {"a\xE2\x82\xAC\xF0\x9F\x9B\xA9", 3},
        // bytes that make no character count one by one
        {"ab\xC4\xC5\x9B", 4},
        {"ab\xF0\x9F\x9B", 5},
        {"\x80\x80\x80", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Utf8CharacterCount(c.text), c.count) << c.text;
}

// Shift-JIS, where a character's second byte may be "\" (0x5C): run with a
// Japanese code page in use (the Windows tests do so once under Wine).
TEST(CodePageTest, DoubleByteCharacters) {
    if (platform::CodePageInUse() != platform::CodePageKind::DoubleByte)
        GTEST_SKIP() << "a single-byte or UTF-8 code page is in use";
    const std::string hyouSo = "\x95\x5C\x83\x5C"; // two characters, each ending in 0x5C
    EXPECT_EQ(platform::StartOfLastCharacters(hyouSo + "x", 3), 0u);
    EXPECT_EQ(platform::StartOfLastCharacters("ab" + hyouSo, 3), 1u);
    EXPECT_EQ(platform::StartOfLastCharacters("\x83"
                                              "a"
                                              "bc",
                                              3),
              0u); // a lead byte takes "a"
    // the 0x5C in a character is no folder separator
    EXPECT_EQ(platform::TemporaryNameFor("C:\\logs\\" + hyouSo + ".KML", 1, 0), "C:\\logs\\~0002t");
}

#ifndef _WIN32
TEST(FileTest, ErrnoBecomesTheWindowsCode) {
    struct {
        int error, code;
    } cases[] = {
        {ENOTDIR, 3}, {EMFILE, 4},  {ENFILE, 4},         {EACCES, 5},   {EPERM, 5},
        {EROFS, 5},   {EISDIR, 5},  {EAGAIN, 32},        {ENOSPC, 112}, {EDQUOT, 112},
        {EFBIG, 112}, {EEXIST, 80}, {ENAMETOOLONG, 206},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::IoCodeFromErrno(c.error), c.code) << c.error;
    TempDir dir;
    EXPECT_EQ(platform::IoCodeFromErrno(ENOENT, dir.File("none")), 2);
    EXPECT_EQ(platform::IoCodeFromErrno(ENOENT, dir.File("none/x")), 3);
}

// The share rules hold between running instances of the program too.
TEST(FileTest, ShareRulesHoldAcrossProcesses) {
    TempDir dir;
    const std::string path = dir.File("log");
    WriteBytes(path, "content");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile writer(path, OutputFile::Mode::CreateOrReplace);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(IoCodeOf([&] { InputFile f(path); }), 32);
    EXPECT_EQ(IoCodeOf([&] { CheckWritable(path); }), 32);
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(IoCodeOf([&] { InputFile f(path); }), 0) << "the lock goes with the process";
}
#endif

} // namespace
