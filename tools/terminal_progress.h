#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// A bar on the terminal of standard error for the work done on a log so far,
// redrawn when its percentage rises (it never goes back), always a column
// short of the terminal's width so that the line never wraps. It clears its
// line when it ends.
class TerminalProgress {
public:
    // `counter` ("3/120") goes before the path, as ProgressLine puts it.
    explicit TerminalProgress(std::string_view path, std::string_view counter = {});
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // `done` bytes of the run's work of `total` are done.
    void Report(std::uint64_t done, std::uint64_t total);

private:
    std::string path_;
    std::string counter_;
    unsigned percent_ = 0;
    bool drawn_ = false;
    std::size_t drawnColumns_ = 0; // the columns the line on the terminal takes
};

} // namespace tools
