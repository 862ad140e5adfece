#include "tools/terminal_progress.h"

#include "platform/text/codepage.h"
#include "tools/console.h"
#include "tools/progress_line.h"

#include <algorithm>

namespace tools {
namespace {

// The columns a line may take: one short of the terminal's width, since a
// console moves to the next row when a line fills its last column.
std::size_t LineColumns() {
    const std::size_t width = TerminalWidth(stderr);
    return (width == 0 ? 80 : width) - 1;
}

} // namespace

TerminalProgress::TerminalProgress(std::string_view path, std::string_view counter)
    : path_(path), counter_(counter) {}

TerminalProgress::~TerminalProgress() {
    if (!drawn_) return;
    std::string blank(std::min(drawnColumns_, LineColumns()) + 2, ' ');
    blank.front() = blank.back() = '\r';
    WriteText(stderr, blank);
}

void TerminalProgress::Report(std::uint64_t done, std::uint64_t total) {
    // a log that grew since its size was taken stays at the full bar
    const unsigned percent =
        done >= total ? 100 : static_cast<unsigned>(static_cast<double>(done) * 100 / total);
    // a total reckoned anew may make the share done smaller for a while
    if (drawn_ && percent <= percent_) return;
    percent_ = percent;
    drawn_ = true;
    // the width is asked each time, so that a terminal made narrower keeps one line
    const std::size_t columns = LineColumns();
    std::string line = ProgressLine(path_, percent, columns, counter_);
    // spaces over what is left of a longer line drawn before
    const std::size_t lineColumns = platform::Utf8CharacterCount(line);
    const std::size_t cover = std::min(drawnColumns_, columns);
    if (cover > lineColumns) line.append(cover - lineColumns, ' ');
    drawnColumns_ = std::max(lineColumns, cover);
    WriteText(stderr, "\r" + line);
}

} // namespace tools
