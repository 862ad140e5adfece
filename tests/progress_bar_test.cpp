#include "platform/ui/components.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using components::ProgressBar;
using components::ProgressScale;
using components::Property;

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

// The native range, position and filled pixels of 64-bit ranges, and the first
// position of each filled width.
TEST(ProgressScaleTest, RangesShowInTheNativeControlsThirtyTwoBits) {
    struct Case {
        std::int64_t min, max;
        int pixels;
        std::int64_t position;
        int nativeMax, nativePosition, filled;
    } const cases[] = {
        {0, 100, 110, 50, 100, 50, 55},
        {0, 100, 110, 150, 100, 100, 110}, // past the end: full
        {0, 100, 110, -5, 100, 0, 0},
        {0, 0, 110, 0, 1, 0, 0}, // an empty range shows an empty bar
        {10, 20, 100, 15, 10, 5, 50},
        {0, 1'000'000, 110, 999'999, 1'000'000, 999'999, 109},
        // wider than 31 bits: halved until it fits, keeping 30 bits at least
        {0, std::int64_t{1} << 40, 110, std::int64_t{1} << 39, 1 << 30, 1 << 29, 55},
        {0, kLargest, 110, kLargest / 2 + 1, 0x7FFFFFFF, 0x40000000, 55},
        {std::numeric_limits<std::int64_t>::min(), kLargest, 110, 0, 0x7FFFFFFF, 0x40000000, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.position);
        const ProgressScale scale(c.min, c.max, c.pixels);
        EXPECT_EQ(scale.NativeMax(), c.nativeMax);
        EXPECT_EQ(scale.NativePosition(c.position), c.nativePosition);
        EXPECT_EQ(scale.FilledPixels(c.position), c.filled);
        // the first position filling as many pixels fills them, the one before it fewer
        const std::int64_t first = scale.FirstPositionFilling(c.filled);
        EXPECT_EQ(scale.FilledPixels(first), c.filled);
        if (first > c.min) {
            EXPECT_LT(scale.FilledPixels(first - 1), c.filled);
        }
    }
    EXPECT_EQ(ProgressScale(0, 10, 110).FirstPositionFilling(111), kLargest)
        << "no position fills more than the bar";
}

// Records the positions its bar tells it of.
class PositionRecorder : public components::ControlPeer {
public:
    explicit PositionRecorder(const ProgressBar& bar, std::vector<std::int64_t>& told)
        : bar_(bar), told_(told) {}
    void Update(Property changed) override {
        if (changed == Property::Position) told_.push_back(bar_.Position());
    }

private:
    const ProgressBar& bar_;
    std::vector<std::int64_t>& told_;
};

// A run sets the position once per line; the peer hears of it exactly when the
// filled width changes, and the model always holds the exact position.
TEST(ProgressBarTest, PeerHearsOfEachNewFilledWidthOnce) {
    struct Case {
        std::int64_t max;
        int pixels;
    } const cases[] = {{10, 0}, {1000, 4}, {10, 3}, {3, 110}, {100'000, 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " over " << c.pixels << " pixels");
        std::vector<std::int64_t> told;
        ProgressBar bar("ProgressBar1");
        EXPECT_TRUE(bar.StaticEdge()) << "born with the sunken edge, as the native control";
        bar.AttachPeer(std::make_unique<PositionRecorder>(bar, told));
        bar.SetPixelWidth(c.pixels);
        bar.SetMax(c.max);
        std::vector<std::int64_t> changes; // where the picture changes
        int filled = bar.FilledPixels();
        for (std::int64_t line = 1; line <= c.max + 5; ++line) {
            bar.SetPosition(line);
            ASSERT_EQ(bar.Position(), std::min(line, c.max));
            // a width not known yet: every new position may look new
            if (line <= c.max && (c.pixels == 0 || bar.FilledPixels() != filled)) changes.push_back(line);
            filled = bar.FilledPixels();
        }
        EXPECT_EQ(told, changes);
        EXPECT_EQ(filled, c.pixels);
        // going back shows at once
        told.clear();
        bar.SetPosition(0);
        EXPECT_EQ(told, std::vector<std::int64_t>{0});
    }
}

} // namespace
