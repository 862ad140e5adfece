#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// A bar on the terminal of standard error for the bytes of a log read so far,
// redrawn when its percentage changes, always a column short of the terminal's
// width so that the line never wraps. It clears its line when it ends.
class TerminalProgress {
public:
    TerminalProgress(std::string_view path, std::uint64_t size);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void Report(std::uint64_t bytesRead);

private:
    std::string path_;
    std::uint64_t size_;
    unsigned percent_ = 0;
    bool drawn_ = false;
    std::size_t drawnColumns_ = 0; // the columns the line on the terminal takes
};

} // namespace tools
