/*
 * Hands one task at a time to a worker thread: Start waits for the previous task to clear and
 * rethrows its stored exception, then sets task_ and wakes Run, which runs it unlocked, stores any
 * exception in error_ and clears task_. Without a thread, Start runs the task in place and Wait
 * returns at once.
 */
#include "conversion/background_task.h"

#include <new>
#include <system_error>
#include <utility>

namespace conversion {

BackgroundTask::BackgroundTask() {
    try {
        thread_ = std::thread(&BackgroundTask::Run, this);
    } catch (const std::system_error&) {
        // no thread to be had: tasks run as they are started
    } catch (const std::bad_alloc&) {
    }
}

BackgroundTask::~BackgroundTask() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundTask::Start(std::function<void()> task) {
    // Runs in place, so what the task throws reaches the caller directly.
    if (!thread_.joinable()) return task();
    std::unique_lock lock(mutex_);
    WaitForTask(lock);
    task_ = std::move(task);
    lock.unlock();
    changed_.notify_all();
}

void BackgroundTask::Wait() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    WaitForTask(lock);
}

void BackgroundTask::WaitForTask(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return !task_; });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void BackgroundTask::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return task_ || quit_; });
        if (quit_) return;
        // Unlocked while the task runs, so Start and Wait can take the mutex and sleep on
        // changed_.
        lock.unlock();
        std::exception_ptr error;
        try {
            task_();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        // error_ is set before task_ is cleared, so the waiter woken by WaitForTask's predicate
        // always sees it.
        task_ = nullptr;
        changed_.notify_all();
    }
}

} // namespace conversion
