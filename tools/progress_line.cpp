#include "tools/progress_line.h"

#include "platform/text/codepage.h"
#include "tools/terminal_text.h"

#include <algorithm>
#include <cstdio>

namespace tools {
namespace {

constexpr std::size_t kPercentColumns = 4;                 // "100%"
constexpr std::size_t kFrameColumns = 4 + kPercentColumns; // " [", "] " and the percentage
// a terminal narrower than 20 columns shows the percentage alone; 19 columns
// hold the frame, "...x" and a bar of 7 cells
constexpr std::size_t kFewestColumns = 19;
constexpr std::size_t kMostCells = 30;
constexpr std::size_t kFewCells = 10;
constexpr std::size_t kNameColumns = 40; // what a long name may take before the bar narrows
constexpr std::string_view kCut = "...";

} // namespace

std::string ProgressLine(std::string_view path, unsigned percent, std::size_t columns) {
    char number[16];
    std::snprintf(number, sizeof number, "%3u%%", std::min(percent, 100u));
    if (columns < kFewestColumns) return columns >= kPercentColumns ? number : "";

    std::string name = TerminalText(path);
    const std::size_t nameColumns = platform::Utf8CharacterCount(name);
    const std::size_t room = columns - kFrameColumns; // for the name and the bar's cells
    // the bar gives way to a long name, down to a few cells where the terminal is
    // narrow; in the narrowest, the name keeps "..." and one character
    const std::size_t fewestCells = std::min(
        std::clamp(room > kNameColumns ? room - kNameColumns : 0, kFewCells, kMostCells),
        room - kCut.size() - 1);
    std::size_t cells = std::clamp(room > nameColumns ? room - nameColumns : 0, fewestCells, kMostCells);
    const std::size_t nameRoom = room - cells;
    if (nameColumns > nameRoom) {
        name = std::string(kCut) + TerminalTextTail(path, nameRoom - kCut.size());
        // a byte's "\xHH" is kept whole, so the name may come out a little short
        cells += nameRoom - platform::Utf8CharacterCount(name);
    }
    const std::size_t filled = std::min(percent, 100u) * cells / 100;
    return name + " [" + std::string(filled, '#') + std::string(cells - filled, ' ') + "] " + number;
}

} // namespace tools
