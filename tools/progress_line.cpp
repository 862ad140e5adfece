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

// The fewest columns a bar for a name of `nameColumns` takes: a name that is
// cut keeps "..." and one character at the least.
std::size_t FewestBarColumns(std::size_t nameColumns) {
    return kFrameColumns + std::min(nameColumns, kCut.size() + 1) + kFewestCells;
}

std::string LineWithoutCounter(std::string_view path, unsigned percent, std::size_t columns) {
    char number[16];
    std::snprintf(number, sizeof number, "%3u%%", std::min(percent, 100u));
    std::string name = TerminalText(path);
    const std::size_t nameColumns = platform::Utf8CharacterCount(name);
    if (columns < FewestBarColumns(nameColumns)) return columns >= kPercentColumns ? number : "";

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

} // namespace

std::string ProgressLine(std::string_view path, unsigned percent, std::size_t columns,
                         std::string_view counter) {
    const std::size_t counterColumns = counter.size() + 1;
    if (!counter.empty() &&
        columns >= counterColumns + FewestBarColumns(platform::Utf8CharacterCount(TerminalText(path))))
        return std::string(counter) + " " + LineWithoutCounter(path, percent, columns - counterColumns);
    return LineWithoutCounter(path, percent, columns);
}

} // namespace tools
