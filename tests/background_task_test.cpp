/*
 * One test joins each task's word, an empty one among them, to check the tasks ran in the order
 * started; the other has each of three tasks throw in turn and counts how many ran.
 */
#include "conversion/background_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace conversion {
namespace {

TEST(BackgroundTaskTest, RunsTheTasksInTheirOrder) {
    std::string written;
    BackgroundTask background;
    for (const char* word : {"one ", "two ", "", "three"})
        background.Start([&written, word] { written += word; });
    background.Wait();
    EXPECT_EQ(written, "one two three");
}

// What a task throws reaches the next Start, or Wait after the last task, and
// no task starts after it.
TEST(BackgroundTaskTest, AFailedTaskIsThrownAndNoTaskStartsAfterIt) {
    // With failing at 1, the first two tasks run and the second throws, so runs ends at 2.
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        int runs = 0;
        BackgroundTask background;
        auto startThree = [&] {
            for (int i = 0; i < 3; ++i)
                background.Start([&] {
                    if (runs++ == failing) throw std::runtime_error("Disk full");
                });
            background.Wait();
        };
        // The inner catch checks the message and then rethrows, so that EXPECT_THROW still sees
        // the exception.
        EXPECT_THROW(
            try { startThree(); } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Disk full");
                throw;
            },
            std::runtime_error);
        EXPECT_EQ(runs, failing + 1);
    }
}

} // namespace
} // namespace conversion
