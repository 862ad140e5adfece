#include "tools/console.h"

#include <io.h>
#include <windows.h>

#include <string>

namespace tools {
namespace {

HANDLE HandleOf(std::FILE* stream) { return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))); }

} // namespace

bool IsTerminal(std::FILE* stream) {
    // NUL is a character device too, which is all _isatty asks: only a console
    // has a console mode
    DWORD mode = 0;
    return ::_isatty(::_fileno(stream)) && ::GetConsoleMode(HandleOf(stream), &mode);
}

std::size_t TerminalWidth(std::FILE* stream) {
    // the window's width, not the screen buffer's, which may be wider than shows
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(HandleOf(stream), &info)) return 0;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

bool WriteText(std::FILE* stream, std::string_view text) {
    if (!IsTerminal(stream)) {
        const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
        return std::fflush(stream) == 0 && written;
    }
    // The C runtime hands a console bytes it then reads in the console's code
    // page, which garbles Polish letters; the console takes UTF-16 as it is, and
    // its code page stays the user's.
    std::fflush(stream);
    if (text.empty()) return true;
    const int length = static_cast<int>(text.size());
    std::wstring wide(::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteConsoleW(HandleOf(stream), next, left, &written, nullptr) || written == 0) return false;
        next += written;
        left -= written;
    }
    return true;
}

} // namespace tools
