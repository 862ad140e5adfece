/*
 * Checks SerialQueue with three properties. Its tasks run one after another in the order they were
 * started, with one or two queued. An exception thrown by a task comes out of the next Start or,
 * after the last task, out of Wait. No task runs after a failed one, including one already
 * waiting.
 */
#include "conversion/output/serial_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

namespace conversion {
namespace {

TEST(SerialQueueTest, RunsTheTasksInTheirOrder) {
    for (std::size_t depth : {1, 2}) {
        std::string written;
        SerialQueue queue(depth);
        for (const char* word : {"one ", "two ", "", "three"})
            queue.Start([&written, word] { written += word; });
        queue.Wait();
        EXPECT_EQ(written, "one two three") << "depth " << depth;
    }
}

// What a task throws reaches the next Start, or Wait after the last task, and
// no task starts after it.
TEST(SerialQueueTest, AFailedTaskIsThrownAndNoTaskStartsAfterIt) {
    // failing picks which of the three tasks throws. runs counts the tasks that started, so
    // failing + 1 shows that none ran after it.
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        int runs = 0;
        SerialQueue queue;
        auto startThree = [&] {
            for (int i = 0; i < 3; ++i)
                queue.Start([&] {
                    if (runs++ == failing) throw std::runtime_error("Disk full");
                });
            queue.Wait();
        };
        EXPECT_THROW(
            try { startThree(); } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Disk full");
                throw;
            },
            std::runtime_error);
        EXPECT_EQ(runs, failing + 1);
    }
}

// A task already waiting behind one that fails never runs.
TEST(SerialQueueTest, ATaskWaitingBehindAFailedOneNeverRuns) {
    SerialQueue queue(2);
    std::promise<void> secondStarted;
    std::shared_future<void> started = secondStarted.get_future().share();
    bool secondRan = false;
    // The first task holds until the second one has been queued, so the second is surely waiting
    // behind it when it throws.
    queue.Start([started] {
        started.wait();
        throw std::runtime_error("Disk full");
    });
    queue.Start([&secondRan] { secondRan = true; });
    secondStarted.set_value();
    EXPECT_THROW(queue.Wait(), std::runtime_error);
    EXPECT_FALSE(secondRan);
}

} // namespace
} // namespace conversion
