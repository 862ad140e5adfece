// trasolin-convert.exe as a Windows user starts it: a log named with Polish
// letters reaches the file system unchanged, by the UTF-8 code page its manifest
// asks for; wildcards are expanded, and one that matches nothing says so; a
// console shows its Polish texts and keeps its code page, and the bar keeps to
// the console's width.

#include "test_support.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kLog = "Time;Latitude;Longitude;Alt_AGL\r\n12:00:01;52.1;21.0;120\r\n";
const wchar_t* const kPolishName = L"lot_\u017C\u00F3\u0142w"; // lot_żółw

// trasolin-convert.exe in the build folder's tools/, beside this program's tests/.
std::wstring ConverterPath() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return (fs::path(path).parent_path().parent_path() / L"tools" / L"trasolin-convert.exe").wstring();
}

// Runs the converter with `arguments` (as cmd.exe passes them, wildcards
// unexpanded) in `folder`, its standard output and error going to `output` if
// given; gives its exit code.
DWORD RunConverter(const std::wstring& arguments, const fs::path& folder = {}, HANDLE output = nullptr) {
    std::wstring command = L"\"" + ConverterPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return ~0u;
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = ~0u;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

HANDLE InheritableFile(const fs::path& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Report {
    DWORD status;
    std::string text; // standard output and error, as the program wrote them
};

// Runs the converter as RunConverter does, its standard output and error going
// to a file elsewhere.
Report RunConverterToFile(const std::wstring& arguments, const fs::path& folder) {
    testing_support::TempDir outputDir;
    const fs::path outputPath = outputDir.path() / L"output.txt";
    HANDLE output = InheritableFile(outputPath);
    if (output == INVALID_HANDLE_VALUE) return {~0u, "no output file"};
    const DWORD status = RunConverter(arguments, folder, output);
    ::CloseHandle(output);
    return {status, ReadFileBytes(outputPath)};
}

TEST(Win32ConvertTest, TakesALogNamedInPolish) {
    testing_support::TempDir dir;
    const fs::path log = dir.path() / (std::wstring(kPolishName) + L".csv");
    std::ofstream(log, std::ios::binary) << kLog;

    EXPECT_EQ(RunConverter(L"\"" + log.wstring() + L"\""), 0u);

    const fs::path track = dir.path() / (std::wstring(kPolishName) + L".KML");
    ASSERT_TRUE(fs::exists(track));
    EXPECT_NE(ReadFileBytes(track).find("\r\n21.0,52.1,120\r\n"), std::string::npos);
}

TEST(Win32ConvertTest, WritesEveryOutputForALogNamedInPolish) {
    testing_support::TempDir dir;
    const std::wstring name = kPolishName;
    std::ofstream(dir.path() / (name + L".csv"), std::ios::binary)
        << "Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Sats\r\n"
           "2024-01-01;01:30:00;52,1;21,0;120;300;9\r\n"
           "2024-01-01;01:30:01;52.2;21.1;130;310;8\r\n";
    const std::wstring log = L"\"" + (dir.path() / (name + L".csv")).wstring() + L"\"";

    // the timed track written at its sections' places, the KMZ's staged in a
    // scratch file that Windows deletes
    EXPECT_EQ(RunConverter(L"--timed --utc-offset +02:00 --altitude msl --extrude " + log), 0u);
    const std::string track = ReadFileBytes(dir.path() / (name + L".KML"));
    EXPECT_NE(track.find("<when>2023-12-31T23:30:00Z</when>\r\n    <when>2023-12-31T23:30:01Z</when>"),
              std::string::npos)
        << track;
    EXPECT_NE(track.find("<gx:coord>21.0 52.1 300</gx:coord>"), std::string::npos) << track;

    EXPECT_EQ(RunConverter(L"--timed --format=kmz " + log), 0u);
    const testing_support::ZipEntry entry =
        testing_support::ReadOnlyZipEntry(ReadFileBytes(dir.path() / (name + L".KMZ")));
    EXPECT_EQ(entry.name, "doc.kml");
    EXPECT_NE(entry.data.find("<when>2024-01-01T01:30:00Z</when>"), std::string::npos);

    EXPECT_EQ(RunConverter(L"--format gpx " + log), 0u);
    const std::string gpx = ReadFileBytes(dir.path() / (name + L".GPX"));
    EXPECT_NE(gpx.find("  <name>lot_\xC5\xBC\xC3\xB3\xC5\x82w.csv</name>\r\n"), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("<trkpt lat=\"52.1\" lon=\"21.0\">\r\n    <ele>300</ele>"), std::string::npos) << gpx;

    std::vector<std::wstring> names;
    for (const auto& file : fs::directory_iterator(dir.path()))
        names.push_back(file.path().filename().wstring());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::wstring>{name + L".GPX", name + L".KML", name + L".KMZ", name + L".csv"}));

    // a wrong combination is refused
    EXPECT_EQ(RunConverter(L"--extrude " + log), 2u);
}

TEST(Win32ConvertTest, ExpandsWildcards) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / (std::wstring(kPolishName) + L".CSV"), std::ios::binary) << kLog;
    std::ofstream(dir.path() / L"b.csv", std::ios::binary) << kLog;
    std::ofstream(dir.path() / L"notes.txt", std::ios::binary) << "not a log\r\n";

    const auto [status, report] = RunConverterToFile(L"*.CSV", dir.path());

    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(fs::exists(dir.path() / (std::wstring(kPolishName) + L".KML")));
    EXPECT_TRUE(fs::exists(dir.path() / L"b.KML"));
    EXPECT_FALSE(fs::exists(dir.path() / L"notes.KML"));
    // redirected, the report is the program's bytes, UTF-8 under its code page
    EXPECT_NE(report.find("lot_\xC5\xBC\xC3\xB3\xC5\x82w.CSV: OK!  2 wpis\xC3\xB3w\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("b.csv: OK!  2 wpis\xC3\xB3w\r\n"), std::string::npos) << report;
}

TEST(Win32ConvertTest, AWildcardThatMatchesNothingSaysSo) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / L"b.csv", std::ios::binary) << kLog;

    const auto [status, report] = RunConverterToFile(L"*.XYZ b.csv LOG?.TXT", dir.path());

    // the other logs are still converted
    EXPECT_EQ(status, 1u);
    EXPECT_TRUE(fs::exists(dir.path() / L"b.KML"));
    for (const char* line :
         {"*.XYZ: no file matches\r\n", "b.csv: OK!  2 wpis\xC3\xB3w\r\n", "LOG?.TXT: no file matches\r\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in " << report;
}

TEST(Win32ConvertTest, ConvertsAFoldersLogsSideBySideAsOneAtATime) {
    testing_support::TempDir dir;
    const fs::path card = dir.path() / L"card";
    fs::create_directories(card / L"sub");
    for (const std::wstring& name : {std::wstring(kPolishName) + L".CSV", std::wstring(L"b.csv"),
                                     std::wstring(L"._b.CSV"), std::wstring(L"sub\\c.CSV")})
        std::ofstream(card / name, std::ios::binary) << kLog;
    std::ofstream(card / L"a.csv", std::ios::binary) << "Time;Lat;Lon\r\n1;52;21\r\n";
    std::ofstream(card / L"notes.txt", std::ios::binary) << "not a log\r\n";

    const Report one = RunConverterToFile(L"--recursive --jobs 1 card", dir.path());
    EXPECT_EQ(one.status, 1u);
    EXPECT_EQ(one.text,
              "card\\a.csv: Brak kolumny \"Latitude\" w nag\xC5\x82\xC3\xB3wku\r\n"
              "card\\b.csv: OK!  2 wpis\xC3\xB3w\r\n"
              "card\\lot_\xC5\xBC\xC3\xB3\xC5\x82w.CSV: OK!  2 wpis\xC3\xB3w\r\n"
              "card\\sub\\c.CSV: OK!  2 wpis\xC3\xB3w\r\n");
    EXPECT_FALSE(fs::exists(card / L"._b.KML"));
    const Report two = RunConverterToFile(L"--recursive --jobs 2 card", dir.path());
    EXPECT_EQ(two.status, one.status);
    EXPECT_EQ(two.text, one.text);
}

TEST(Win32ConvertTest, SlashQuestionMarkAsksForHelpBeforeWildcardsAreExpanded) {
    testing_support::TempDir dir;
    // "/?" as a wildcard matches a one-letter name in the drive's root
    const fs::path oneLetter = dir.path().root_path() / L"q";
    const bool made = !fs::exists(oneLetter) && std::ofstream(oneLetter).good();
    for (const std::string help : {"/?", "--timed /?", "-h"}) {
        SCOPED_TRACE(help);
        const auto [status, report] = RunConverterToFile(std::wstring(help.begin(), help.end()), dir.path());
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(report.rfind("Usage: trasolin-convert", 0), 0u) << report;
    }
    if (made) fs::remove(oneLetter);
    // after "--" it is a log's name like any
    const auto [status, report] = RunConverterToFile(L"-- /?", dir.path());
    EXPECT_EQ(status, 1u) << report;
}

TEST(Win32ConvertTest, NamesTheOutputOfAnErrorAndNeverReplacesTheLog) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / L"b.csv", std::ios::binary) << kLog;
    std::ofstream(dir.path() / L"flight.kml", std::ios::binary) << kLog;
    // another program holds the output, sharing nothing
    const HANDLE held =
        ::CreateFileW((dir.path() / L"b.KML").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    // flight.kml's track, flight.KML, is the log itself to Windows
    const auto [status, report] = RunConverterToFile(L"b.csv flight.kml", dir.path());
    ::CloseHandle(held);

    EXPECT_EQ(status, 1u);
    EXPECT_EQ(report,
              "b.csv: b.KML: I/O error 32: in use by another program\r\n"
              "flight.kml: the output would replace the log\r\n");
    EXPECT_EQ(ReadFileBytes(dir.path() / L"flight.kml"), kLog);
}

// `text` in UTF-8, for a failure's message.
std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(static_cast<std::size_t>(
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// A console of this test's own, in the code page a Polish Windows gives it.
class OwnConsole {
public:
    OwnConsole() {
        ::FreeConsole();
        ok_ = ::AllocConsole() && ::SetConsoleOutputCP(852);
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        screen_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, OPEN_EXISTING, 0, nullptr);
        ok_ = ok_ && screen_ != INVALID_HANDLE_VALUE;
    }
    ~OwnConsole() {
        if (screen_ != INVALID_HANDLE_VALUE) ::CloseHandle(screen_);
        ::FreeConsole();
    }
    bool ok() const { return ok_; }
    HANDLE screen() const { return screen_; }

    // Makes the console's window, and its screen buffer with it, `columns` wide.
    bool SetWidth(SHORT columns) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!::GetConsoleScreenBufferInfo(screen_, &info)) return false;
        const SMALL_RECT narrow{0, 0, static_cast<SHORT>(columns - 1),
                                static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top)};
        // the window first: it may not be wider than its buffer
        return ::SetConsoleWindowInfo(screen_, TRUE, &narrow) &&
               ::SetConsoleScreenBufferSize(screen_, {columns, info.dwSize.Y});
    }

    // Every character on the screen, row after row.
    std::wstring Text() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(screen_, &info);
        std::wstring text(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), {0, 0}, &read);
        text.resize(read);
        return text;
    }

private:
    bool ok_ = false;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
};

TEST(Win32ConvertTest, ConsoleShowsPolishLettersAndKeepsItsCodePage) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / (std::wstring(kPolishName) + L".csv"), std::ios::binary) << kLog;
    std::ofstream(dir.path() / L"bez_kolumn.csv", std::ios::binary) << "Time;Lat\r\n1;2\r\n";
    OwnConsole console;
    ASSERT_TRUE(console.ok()) << ::GetLastError();

    // on a console a bar shows the bytes read, and a missing log still reads as such
    const DWORD status = RunConverter(std::wstring(kPolishName) + L".csv bez_kolumn.csv brak.csv", dir.path(),
                                      console.screen());

    EXPECT_EQ(status, 1u);
    const std::wstring screen = console.Text();
    EXPECT_NE(screen.find(std::wstring(kPolishName) + L".csv: OK!  2 wpis\u00F3w"), std::wstring::npos)
        << Utf8(screen);
    EXPECT_NE(screen.find(L"bez_kolumn.csv: Brak kolumny \"Latitude\" w nag\u0142\u00F3wku"),
              std::wstring::npos)
        << Utf8(screen);
    EXPECT_NE(screen.find(L"brak.csv: File not found"), std::wstring::npos) << Utf8(screen);
    EXPECT_EQ(::GetConsoleOutputCP(), 852u);
}

// The bar keeps to one row of a narrow console: one that wrapped would leave its
// first row behind, above the result.
TEST(Win32ConvertTest, BarFitsANarrowConsole) {
    testing_support::TempDir dir;
    const std::wstring name = std::wstring(kPolishName) + L"_nad_\u0142\u0105k\u0105_" + kPolishName +
                              L"_nad_\u0142\u0105k\u0105.csv"; // wider than the console
    std::string log = "Time;Latitude;Longitude;Alt_AGL\r\n";
    for (int i = 0; i < 20000; ++i) log += "12:00:01;52.1;21.0;120\r\n";
    std::ofstream(dir.path() / name, std::ios::binary) << log;
    OwnConsole console;
    ASSERT_TRUE(console.ok()) << ::GetLastError();
    ASSERT_TRUE(console.SetWidth(30)) << ::GetLastError();

    EXPECT_EQ(RunConverter(name, dir.path(), console.screen()), 0u);

    // the result from the first row on, wrapped as a console wraps it
    const std::wstring result = name + L": OK!  20001 wpis\u00F3w";
    const std::wstring screen = console.Text();
    EXPECT_EQ(screen.substr(0, result.size()), result) << Utf8(screen);
    EXPECT_EQ(screen.find_first_not_of(L' ', result.size()), std::wstring::npos) << Utf8(screen);
}

TEST(Win32ConvertTest, TrackNameCutsWholeCharactersUnderTheUtf8CodePage) {
    // "Lot gęś" has no extension: its last three characters, "g", "ę" and "ś",
    // are five bytes in UTF-8, and all five give way to "KML"
    testing_support::TempDir dir;
    const std::filesystem::path log = dir.path() / L"Lot g\u0119\u015B";
    std::ofstream(log, std::ios::binary) << "Time;Latitude;Longitude;Alt_AGL\r\n12:00:01;52.1;21.0;120\r\n";

    EXPECT_EQ(RunConverter(L"\"" + log.wstring() + L"\""), 0u);

    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Lot KML", L"Lot g\u0119\u015B"}));
}

} // namespace
