// Holds a file open the way another running program would, for the tests of
// share rules between processes:   hold_file read|write|view|view-all|convert PATH
// read and write open it as this program does; view reads it sharing reading
// and writing, as a track viewer may, and view-all shares deletion too; convert
// converts the log PATH and stops at its line 30000, its track half written.
// Says "held" on its standard output once it holds the file, and goes on when
// its standard input ends.

#include "conversion/convert_log.h"
#include "platform/file/file.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include <windows.h>

namespace {

void SayHeldAndWait() {
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {}
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "convert") == 0) {
        try {
            conversion::ConvertLog({argv[2], true}, [](std::uint64_t line) {
                if (line == 30000) SayHeldAndWait();
            });
        } catch (const platform::Error& e) {
            std::fprintf(stderr, "hold_file: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    const bool view = argc == 3 && std::strcmp(argv[1], "view") == 0;
    const bool viewAll = argc == 3 && std::strcmp(argv[1], "view-all") == 0;
    if (argc != 3 ||
        (std::strcmp(argv[1], "read") != 0 && std::strcmp(argv[1], "write") != 0 && !view && !viewAll)) {
        std::fputs("usage: hold_file read|write|view|view-all PATH\n", stderr);
        return 2;
    }
    std::optional<platform::InputFile> reader;
    std::optional<platform::OutputFile> writer;
    try {
        if (view || viewAll) {
            const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (viewAll ? FILE_SHARE_DELETE : 0);
            if (::CreateFileA(argv[2], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr) ==
                INVALID_HANDLE_VALUE) {
                std::fprintf(stderr, "hold_file: error %lu\n", ::GetLastError());
                return 1;
            }
        } else if (std::strcmp(argv[1], "read") == 0) reader.emplace(argv[2]);
        else writer.emplace(argv[2], platform::OutputFile::Mode::CreateOrReplace);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "hold_file: %s\n", e.what());
        return 1;
    }
    SayHeldAndWait();
    return 0;
}
