#include "tools/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tools {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

std::size_t TerminalWidth(std::FILE* stream) {
    winsize size{};
    return ::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool WriteText(std::FILE* stream, std::string_view text) {
    // a terminal takes the bytes; its locale is the system's, UTF-8
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

} // namespace tools
