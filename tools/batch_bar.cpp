/*
 * Keeps the logs being converted in a map by index, under one mutex. Each Log registers on
 * construction, updates its share in Report and leaves in its destructor. The bar always follows
 * the earliest registered log, and only once that log has reported. Write takes the bar down
 * around report text, and Show redraws it, always with the lock held.
 */
#include "tools/batch_bar.h"

#include "tools/console.h"

namespace tools {
namespace {

// A total of zero counts as fully done, which also avoids dividing by zero.
double Share(std::uint64_t done, std::uint64_t total) {
    return total == 0 ? 1 : static_cast<double>(done) / static_cast<double>(total);
}

} // namespace

// The log starts out not reported, so Show will not draw it until its first Report.
BatchBar::Log::Log(BatchBar& bar, std::size_t index, std::string_view path) : bar_(bar), index_(index) {
    const std::lock_guard lock(bar_.mutex_);
    bar_.converting_[index_].path = path;
}

BatchBar::Log::~Log() {
    const std::lock_guard lock(bar_.mutex_);
    bar_.converting_.erase(index_);
    // Only the log whose bar is drawn gives way; Show then moves to the next earliest log.
    if (bar_.shown_ != index_) return;
    bar_.bar_.reset();
    bar_.shown_.reset();
    bar_.Show();
}

void BatchBar::Log::Report(std::uint64_t done, std::uint64_t total) {
    const std::lock_guard lock(bar_.mutex_);
    Converting& log = bar_.converting_[index_];
    // the share shown again after a report line is the most shown before: a
    // total reckoned anew may make the share done smaller for a while
    if (!log.reported || Share(done, total) >= Share(log.done, log.total)) {
        log.done = done;
        log.total = total;
    }
    log.reported = true;
    // A drawn bar gets the raw figures. The kept maximum is used only when Show redraws it: after
    // 50/100 and then 60/200, a redraw shows 50/100.
    if (bar_.shown_ == index_) bar_.bar_->Report(done, total);
    else bar_.Show();
}

bool BatchBar::Write(std::FILE* stream, std::string_view text) {
    const std::lock_guard lock(mutex_);
    bar_.reset();
    shown_.reset();
    const bool written = WriteText(stream, text);
    Show();
    return written;
}

void BatchBar::Show() {
    if (converting_.empty()) return;
    const auto& [index, log] = *converting_.begin();
    // When the earliest log has not reported, no bar is drawn at all, even if later logs have.
    if (!log.reported || shown_ == index) return;
    bar_.reset();
    // The index is zero-based, so the first log of three reads "1/3".
    bar_.emplace(log.path, count_ > 1 ? std::to_string(index + 1) + "/" + std::to_string(count_) : "");
    shown_ = index;
    bar_->Report(log.done, log.total);
}

} // namespace tools
