#include "tools/progress_line.h"

#include "platform/text/codepage.h"
#include "tools/terminal_text.h"

#include <algorithm>
#include <cstdio>

namespace tools {
namespace {

constexpr std::size_t kPercentColumns = 4;                 // "100%"
constexpr std::size_t kFrameColumns = 4 + kPercentColumns; // " [", "] " and the percentage
constexpr std::size_t kFewestCells = 10;
constexpr std::size_t kNameColumns = 40; // the most a name takes; the bar has the rest
constexpr std::string_view kCut = "...";

} // namespace

std::string ProgressLine(std::string_view path, unsigned percent, std::size_t columns) {
    char number[16];
    std::snprintf(number, sizeof number, "%3u%%", std::min(percent, 100u));
    std::string name = TerminalText(path);
    const std::size_t nameColumns = platform::Utf8CharacterCount(name);
    // a name that is cut keeps "..." and one character at the least
    const std::size_t fewestNameColumns = std::min(nameColumns, kCut.size() + 1);
    if (columns < kFrameColumns + fewestNameColumns + kFewestCells)
        return columns >= kPercentColumns ? number : "";

    const std::size_t room = columns - kFrameColumns; // for the name and the bar's cells
    std::size_t nameRoom = std::min({nameColumns, kNameColumns, room - kFewestCells});
    if (nameColumns > nameRoom) {
        name = std::string(kCut) + TerminalTextTail(path, nameRoom - kCut.size());
        // a byte's "\xHH" is kept whole, so the name may come out a little short
        nameRoom = platform::Utf8CharacterCount(name);
    }
    const std::size_t cells = room - nameRoom;
    const std::size_t filled = std::min(percent, 100u) * cells / 100;
    return name + " [" + std::string(filled, '#') + std::string(cells - filled, ' ') + "] " + number;
}

} // namespace tools
