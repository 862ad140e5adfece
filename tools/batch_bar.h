#pragma once

#include "tools/terminal_progress.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// The bar on the terminal of standard error while logs convert side by side:
// that of the earliest log still converting, since its report is the next to
// come out, with which of how many it is ("3/120") where there are more than
// one. The report's lines go through it, so that they never mix with the bar.
// Each call may come from any thread.
class BatchBar {
public:
    explicit BatchBar(std::size_t count) : count_(count) {}

    // A log's share of the bar while it converts: it drops out when this ends.
    class Log {
    public:
        Log(BatchBar& bar, std::size_t index, std::string_view path);
        ~Log();
        Log(const Log&) = delete;
        Log& operator=(const Log&) = delete;

        // `done` bytes of the log's work of `total` are done.
        void Report(std::uint64_t done, std::uint64_t total);

    private:
        BatchBar& bar_;
        const std::size_t index_;
    };

    // Writes `text` as WriteText does, with the bar out of its way.
    bool Write(std::FILE* stream, std::string_view text);

private:
    struct Converting {
        std::string path;
        std::uint64_t done = 0, total = 0;
        bool reported = false; // whether there is a share to show yet
    };

    // Draws the earliest log's bar where it has anything to show; the lock held.
    void Show();

    const std::size_t count_;
    std::mutex mutex_;
    std::map<std::size_t, Converting> converting_; // by index
    std::optional<std::size_t> shown_;             // whose bar is drawn
    std::optional<TerminalProgress> bar_;
};

} // namespace tools
