/*
 * Runs started tasks one at a time, in order, on a worker thread; Start() blocks while depth
 * tasks, the running one included, are queued. A task that throws empties the queue, and its
 * exception is rethrown once, by the next Start() or Wait(). Without a thread, Start() runs each
 * task inline and Wait() returns at once.
 */
#include "conversion/output/serial_queue.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace conversion {

// A depth of 0 becomes 1, since Start() would otherwise wait forever on an empty queue.
SerialQueue::SerialQueue(std::size_t depth) : depth_(std::max<std::size_t>(depth, 1)) {
    try {
        thread_ = std::thread(&SerialQueue::Run, this);
    } catch (const std::system_error&) {
        // no thread to be had: tasks run as they are started
    } catch (const std::bad_alloc&) {}
}

SerialQueue::~SerialQueue() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SerialQueue::Start(std::function<void()> task) {
    if (!thread_.joinable()) return task();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return tasks_.size() < depth_; });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    tasks_.push_back(std::move(task));
    lock.unlock();
    changed_.notify_all();
}

void SerialQueue::Wait() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return tasks_.empty(); });
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void SerialQueue::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !tasks_.empty() || quit_; });
        if (quit_) return;
        std::function<void()>& task = tasks_.front(); // stays put while others are added
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Popped only after running, so the running task counts toward depth and Wait() waits for
        // it.
        tasks_.pop_front();
        if (error) {
            error_ = error;
            tasks_.clear();
        }
        changed_.notify_all();
    }
}

} // namespace conversion
