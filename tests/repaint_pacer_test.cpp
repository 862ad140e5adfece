#include "platform/ui/repaint_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using components::RepaintPacer;
using Clock = RepaintPacer::Clock;

Clock::time_point fakeNow;
int clockReads = 0;
Clock::time_point FakeNow() {
    ++clockReads;
    return fakeNow;
}

struct Paced {
    Clock::duration longestWithoutRepaint{};
    int repaints = 0;
    int clockReads = 0;
};

// `calls` calls of a command, each `work` long on the fake clock, repainting
// when the pacer says so.
Paced Work(RepaintPacer& pacer, int calls, Clock::duration work) {
    Paced paced;
    const int readsBefore = clockReads;
    Clock::time_point lastRepaint = fakeNow;
    for (int i = 0; i < calls; ++i) {
        fakeNow += work;
        if (!pacer.Due()) continue;
        paced.longestWithoutRepaint = std::max(paced.longestWithoutRepaint, fakeNow - lastRepaint);
        lastRepaint = fakeNow;
        ++paced.repaints;
        pacer.Repainted();
    }
    paced.longestWithoutRepaint = std::max(paced.longestWithoutRepaint, fakeNow - lastRepaint);
    paced.clockReads = clockReads - readsBefore;
    return paced;
}

// A call may be a log line or a block of a megabyte: either way the window
// repaints every interval, give or take a quarter of it, and the clock is read
// far less often than once a line.
TEST(RepaintPacerTest, RepaintsEveryIntervalWhateverACallCosts) {
    struct Case {
        const char* what;
        int calls;
        Clock::duration work;
        int mostClockReads;
    } const cases[] = {
        {"a second of lines of a microsecond", 1'000'000, 1us, 1'000},
        {"lines of 100 ns", 5'000'000, 100ns, 2'000},
        {"blocks of 5 ms", 200, 5ms, 400},
        {"blocks of 70 ms, each longer than the interval", 20, 70ms, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepaintPacer pacer(&FakeNow, 50ms);
        pacer.Begin();
        const Paced paced = Work(pacer, c.calls, c.work);
        EXPECT_LE(paced.longestWithoutRepaint, std::max<Clock::duration>(50ms * 5 / 4, c.work));
        EXPECT_GE(paced.repaints, (c.work * c.calls) / std::max<Clock::duration>(50ms * 5 / 4, c.work) - 1);
        EXPECT_LE(paced.clockReads, c.mostClockReads);
    }
}

TEST(RepaintPacerTest, NotDueWhileTheClockStandsStill) {
    RepaintPacer pacer(&FakeNow, 50ms);
    pacer.Begin();
    EXPECT_EQ(Work(pacer, 100'000, 0ns).repaints, 0);
    // the interval has passed: due within the calls of one look
    fakeNow += 50ms;
    EXPECT_EQ(Work(pacer, 4096, 0ns).repaints, 1);
}

// After a run of fast lines, a new command (an open counting blocks) does not
// wait thousands of its calls for its first look at the clock.
TEST(RepaintPacerTest, BeginLearnsTheCallsAfresh) {
    RepaintPacer pacer(&FakeNow, 50ms);
    pacer.Begin();
    Work(pacer, 1'000'000, 1us);
    pacer.Begin();
    const Paced paced = Work(pacer, 100, 10ms);
    EXPECT_LE(paced.longestWithoutRepaint, 60ms);
    // and a repaint outside the pacer starts the interval again
    pacer.Repainted();
    EXPECT_EQ(Work(pacer, 4, 10ms).repaints, 0);
}

} // namespace
