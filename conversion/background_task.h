#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace conversion {

// Runs tasks one at a time on a thread of its own, so that a run goes on
// parsing while the system reads the next block of the log or writes the last
// block of the track. Where no thread can be started, a task runs as it is
// started.
class BackgroundTask {
public:
    BackgroundTask();
    // Waits for a task still running; one not yet begun never runs, and what
    // a task threw is dropped: the caller is leaving on an error of its own.
    ~BackgroundTask();

    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Waits for the task started before, and throws what it threw; then starts `task`.
    void Start(std::function<void()> task);
    // Waits for the task started last, and throws what it threw.
    void Wait();

private:
    void WaitForTask(std::unique_lock<std::mutex>& lock);
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_; // set while a task waits or runs
    bool quit_ = false;
    std::exception_ptr error_;
    std::thread thread_; // started last, once the rest is ready
};

} // namespace conversion
