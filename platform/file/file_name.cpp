/*
 * Finds where the file name begins in a path by scanning it byte by byte, moving the start past
 * each separator and stepping over two-byte ANSI characters whole.
 */
#include "platform/file/file_name.h"

#include "platform/text/codepage.h"

namespace platform {
namespace {

#if defined(_WIN32)
constexpr std::string_view kSeparators = "/\\:";
#else
constexpr std::string_view kSeparators = "/";
#endif

} // namespace

std::size_t FileNameStart(std::string_view path) {
    std::size_t start = 0;
    // For "a/b/c" the start ends at 4; with a lead byte, the byte after it is skipped even if it
    // matches a separator.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (kSeparators.find(path[i]) != std::string_view::npos) start = i + 1;
        else if (IsAnsiLeadByte(byte) && i + 1 < path.size()) ++i;
    }
    return start;
}

} // namespace platform
