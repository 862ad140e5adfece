#include "tools/job_runner.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tools::Job;
using tools::JobReport;

// What the jobs and the hooks did, in the order they did it.
class Events {
public:
    void Add(std::string event) {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }
    // Waits until `event` has happened; false where it does not within a while.
    bool WaitFor(const std::string& event) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return Has(event); });
    }
    std::vector<std::string> All() {
        const std::lock_guard lock(mutex_);
        return events_;
    }
    // Where `event` happened; past the end where it did not.
    std::size_t At(const std::string& event) {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::find(events_.begin(), events_.end(), event) - events_.begin());
    }

private:
    bool Has(const std::string& event) const {
        return std::find(events_.begin(), events_.end(), event) != events_.end();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
};

// The reports, each line as "out: " or "err: " and its text, in the order
// they were handed over; a failure's message after "failed: ".
struct Printed {
    std::vector<std::string> lines;
    void Take(std::size_t index, JobReport& report) {
        for (const JobReport::Line& line : report.lines)
            lines.push_back(std::to_string(index) +
                            (line.stream == JobReport::Stream::Output ? " out: " : " err: ") + line.text);
        if (!report.failure) return;
        try {
            std::rethrow_exception(report.failure);
        } catch (const platform::Error& e) {
            lines.push_back(std::to_string(index) + " failed: " + e.what());
        }
    }
};

// Reports come out in the jobs' order, each once the job and every earlier one
// are done, however the jobs finish.
TEST(JobRunnerTest, ReportsInTheJobsOrderAsSoonAsTheyCan) {
    Events events;
    Printed printed;
    std::vector<Job> jobs;
    auto job = [&](std::string key, std::function<void(JobReport&)> run) {
        jobs.push_back({std::move(key), std::move(run)});
    };
    // 0 waits for 1 and 2 to finish; 3 starts once 0's report is out; 4 fails
    // halfway; 5 ends last
    job("a", [&](JobReport& r) {
        r.Output("0 OK");
        EXPECT_TRUE(events.WaitFor("done 1"));
        EXPECT_TRUE(events.WaitFor("done 2"));
        r.Error("0 note");
        events.Add("done 0");
    });
    job("b", [&](JobReport& r) { r.Output("1 OK"), events.Add("done 1"); });
    job("c", [&](JobReport& r) { r.Error("2 error"), events.Add("done 2"); });
    job("d", [&](JobReport& r) {
        EXPECT_TRUE(events.WaitFor("reported 0"));
        r.Output("3 OK");
        events.Add("done 3");
    });
    job("e", [&](JobReport& r) {
        r.Error("4 note");
        throw platform::Error("4 gave up");
    });
    job("f", [&](JobReport& r) {
        EXPECT_TRUE(events.WaitFor("reported 4"));
        r.Output("5 OK");
        events.Add("done 5");
    });
    const std::thread::id caller = std::this_thread::get_id();
    tools::JobOptions options;
    options.limit = 3;
    options.started = [&](std::size_t index, std::size_t count) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(count, 6u);
        events.Add("started " + std::to_string(index));
    };
    options.reported = [&](std::size_t index, JobReport& report) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        printed.Take(index, report);
        events.Add("reported " + std::to_string(index));
    };
    tools::RunJobs(std::move(jobs), options);

    EXPECT_EQ(printed.lines, (std::vector<std::string>{"0 out: 0 OK", "0 err: 0 note", "1 out: 1 OK",
                                                       "2 err: 2 error", "3 out: 3 OK", "4 err: 4 note",
                                                       "4 failed: 4 gave up", "5 out: 5 OK"}));
    for (int i = 0; i < 6; ++i) {
        const std::string index = std::to_string(i);
        EXPECT_LT(events.At("started " + index), events.At("reported " + index)) << i;
        if (i > 0) {
            EXPECT_LT(events.At("reported " + std::to_string(i - 1)), events.At("reported " + index));
        }
    }
    EXPECT_LT(events.At("done 1"), events.At("done 0"));
    EXPECT_LT(events.At("reported 0"), events.At("done 5"));
}

// However many may run, those that write the same output take turns, in their
// order, and no more than the limit run at once; the limit is reached.
TEST(JobRunnerTest, SameKeysTakeTurnsAndTheLimitHolds) {
    for (unsigned limit : {1u, 2u, 3u}) {
        SCOPED_TRACE(limit);
        std::mutex mutex;
        std::condition_variable changed;
        std::map<std::string, int> runningOfKey;
        int running = 0, mostRunning = 0;
        std::vector<std::size_t> startOrder;
        // keys compared without regard to case: "A" and "a" are one
        const std::string keys[] = {"a", "b", "c", "A", "a", "b", "d", "e", "C", "a"};
        std::vector<Job> jobs;
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            std::string key = keys[i];
            jobs.push_back({key, [&, i, lower = std::string(1, char(std::tolower(key[0])))](JobReport&) {
                                std::unique_lock lock(mutex);
                                startOrder.push_back(i);
                                EXPECT_EQ(++runningOfKey[lower], 1) << i;
                                mostRunning = std::max(mostRunning, ++running);
                                changed.notify_all();
                                // the first jobs wait for the limit to be reached
                                if (i < limit)
                                    changed.wait_for(lock, 10s, [&] { return running == int(limit); });
                                lock.unlock();
                                std::this_thread::sleep_for(1ms);
                                lock.lock();
                                --running;
                                --runningOfKey[lower];
                            }});
        }
        tools::JobOptions options;
        options.limit = limit;
        options.sameKey = [](const std::string& a, const std::string& b) {
            return std::tolower(a[0]) == std::tolower(b[0]);
        };
        std::vector<std::size_t> reported;
        options.reported = [&](std::size_t index, JobReport&) { reported.push_back(index); };
        tools::RunJobs(std::move(jobs), options);

        EXPECT_EQ(mostRunning, int(limit));
        EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // each key's jobs in their order
        std::map<std::string, std::size_t> lastOfKey;
        for (std::size_t i : startOrder) {
            const std::string lower(1, char(std::tolower(keys[i][0])));
            if (lastOfKey.count(lower)) {
                EXPECT_LT(lastOfKey[lower], i);
            }
            lastOfKey[lower] = i;
        }
        if (limit == 1) {
            EXPECT_EQ(startOrder, reported);
        }
    }
}

TEST(JobRunnerTest, NoJobsNoReports) {
    tools::JobOptions options;
    options.limit = 4;
    bool told = false;
    options.started = [&](std::size_t, std::size_t) { told = true; };
    tools::RunJobs({}, options);
    EXPECT_FALSE(told);
}

// A hook that throws stops the run: no job starts after it, and the running
// ones end before it is rethrown.
TEST(JobRunnerTest, AHookThatThrowsStopsTheRun) {
    Events events;
    std::atomic<int> ran = 0, running = 0;
    std::vector<Job> jobs;
    for (int i = 0; i < 50; ++i)
        jobs.push_back({"", [&, i](JobReport&) {
                            ++running, ++ran;
                            // the jobs after the first two outlast the throw
                            if (i >= 2) {
                                EXPECT_TRUE(events.WaitFor("thrown"));
                                std::this_thread::sleep_for(50ms);
                            }
                            --running;
                        }});
    tools::JobOptions options;
    options.limit = 2;
    options.reported = [&](std::size_t index, JobReport&) {
        if (index < 1) return;
        events.Add("thrown");
        throw platform::Error("standard output lost");
    };
    EXPECT_THROW(tools::RunJobs(std::move(jobs), options), platform::Error);
    EXPECT_EQ(running, 0);
    EXPECT_LE(ran, 4); // the two reported, and at most two that started with them
}

} // namespace
