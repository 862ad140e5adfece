#include "tools/job_runner.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace tools {
namespace {

class Runner {
public:
    Runner(std::vector<Job> jobs, const JobOptions& options)
        : jobs_(std::move(jobs)), options_(options), reports_(jobs_.size()), done_(jobs_.size(), false) {}

    void Run() {
        const std::size_t threads = std::min<std::size_t>(std::max(options_.limit, 1u), jobs_.size());
        std::vector<std::thread> workers;
        try {
            for (std::size_t i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
            Report();
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                stopping_ = true;
            }
            workersWake_.notify_all();
            for (std::thread& worker : workers) worker.join();
            throw;
        }
        for (std::thread& worker : workers) worker.join();
    }

private:
    // A worker's loop: the next job that may start, until none is left.
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const std::optional<std::size_t> next = NextToStart();
            if (!next) {
                if (stopping_ || (fresh_ == jobs_.size() && held_.empty())) return;
                workersWake_.wait(lock);
                continue;
            }
            running_.push_back(*next);
            started_.push_back(*next);
            callerWake_.notify_one();
            lock.unlock();
            JobReport report;
            try {
                jobs_[*next].run(report);
            } catch (...) {
                report.failure = std::current_exception();
            }
            lock.lock();
            running_.erase(std::find(running_.begin(), running_.end(), *next));
            reports_[*next] = std::move(report);
            done_[*next] = true;
            callerWake_.notify_one();
            // a job held back for its key may start now
            workersWake_.notify_all();
        }
    }

    // The caller's loop: the hooks, as what they tell comes.
    void Report() {
        std::unique_lock lock(mutex_);
        for (std::size_t next = 0; next < jobs_.size();) {
            if (!started_.empty()) {
                const std::size_t index = started_.front();
                started_.pop_front();
                lock.unlock();
                if (options_.started) options_.started(index, jobs_.size());
                lock.lock();
            } else if (done_[next]) {
                JobReport report = std::move(reports_[next]);
                lock.unlock();
                if (options_.reported) options_.reported(next, report);
                lock.lock();
                ++next;
            } else {
                callerWake_.wait(lock);
            }
        }
    }

    // The earliest job that may start: no job before it with the same key is
    // still to be done. Jobs passed over for their key are held in their order.
    std::optional<std::size_t> NextToStart() {
        if (stopping_) return std::nullopt;
        for (auto held = held_.begin(); held != held_.end(); ++held) {
            if (WaitsForItsKey(*held)) continue;
            const std::size_t index = *held;
            held_.erase(held);
            return index;
        }
        while (fresh_ < jobs_.size()) {
            const std::size_t index = fresh_++;
            if (!WaitsForItsKey(index)) return index;
            held_.push_back(index);
        }
        return std::nullopt;
    }

    // Every job before `index` that is not done is running or held.
    bool WaitsForItsKey(std::size_t index) const {
        auto sameKey = [&](std::size_t other) {
            const std::string &a = jobs_[other].key, &b = jobs_[index].key;
            return other < index && (options_.sameKey ? options_.sameKey(a, b) : a == b);
        };
        return std::any_of(running_.begin(), running_.end(), sameKey) ||
               std::any_of(held_.begin(), held_.end(), sameKey);
    }

    const std::vector<Job> jobs_;
    const JobOptions& options_;

    std::mutex mutex_;
    std::condition_variable workersWake_, callerWake_;
    std::vector<JobReport> reports_;
    std::vector<bool> done_;
    std::size_t fresh_ = 0;        // the first job neither started nor held
    std::deque<std::size_t> held_; // jobs waiting for an earlier one of their key
    std::vector<std::size_t> running_;
    std::deque<std::size_t> started_; // started jobs the caller is still to tell of
    bool stopping_ = false;
};

} // namespace

unsigned DefaultJobLimit() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

void RunJobs(std::vector<Job> jobs, const JobOptions& options) {
    if (options.limit > 1 && jobs.size() > 1) return Runner(std::move(jobs), options).Run();
    // one at a time, on the caller's own thread: no thread, and no memory of its own
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        if (options.started) options.started(index, jobs.size());
        JobReport report;
        try {
            jobs[index].run(report);
        } catch (...) {
            report.failure = std::current_exception();
        }
        if (options.reported) options.reported(index, report);
    }
}

} // namespace tools
