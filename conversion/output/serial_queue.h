#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace conversion {

// Runs tasks in their order on a thread of its own, so that a run goes on
// parsing while the system writes the blocks of the track before. At most
// `depth` tasks are started and not yet ended: one running, the others waiting.
// Where no thread can be started, a task runs as it is started.
class SerialQueue {
public:
    explicit SerialQueue(std::size_t depth = 1);
    // Waits for a task still running; those not yet begun never run, and what
    // a task threw is dropped: the caller is leaving on an error of its own.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Waits until fewer than `depth` tasks are started and not yet ended, and
    // throws what a task threw; then starts `task`. After a task has thrown, the
    // tasks started after it do not run.
    void Start(std::function<void()> task);
    // Waits until every task started has ended, and throws what a task threw.
    void Wait();

private:
    void Run();

    const std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_; // the first one runs
    bool quit_ = false;
    std::exception_ptr error_;
    std::thread thread_; // started last, once the rest is ready
};

} // namespace conversion
