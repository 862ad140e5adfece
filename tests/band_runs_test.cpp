#include "conversion/flight/band_runs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using conversion::BandRuns;

// The runs that BandRuns makes of points 0, 1, ... in `bands` (-1: no value),
// as "band:points" each: "0:0,1 1:1,2".
std::string Runs(const std::vector<int>& bands, int firstBand) {
    BandRuns runs(firstBand);
    std::string text;
    auto start = [&](int band) {
        if (!text.empty()) text += ' ';
        text.append(std::to_string(band)).append(":");
    };
    auto put = [&](std::size_t point) {
        if (text.back() != ':') text += ',';
        text += std::to_string(point);
    };
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::optional<int> band = bands[i] < 0 ? std::nullopt : std::optional<int>(bands[i]);
        switch (runs.Next(band)) {
        case BandRuns::Step::Start: start(runs.Band()); break;
        case BandRuns::Step::Continue: break;
        case BandRuns::Step::Change:
            start(runs.Band());
            put(i - 1);
            break;
        case BandRuns::Step::TakeIn:
            put(i);
            start(runs.Band());
            break;
        }
        put(i);
    }
    return text;
}

TEST(BandRunsTest, RunsJoinAtTheirEndsAndAPointAloneTakesInTheNext) {
    const struct {
        std::vector<int> bands;
        int firstBand;
        std::string runs;
    } cases[] = {
        {{}, 0, ""},
        {{3}, 3, "3:0"},
        {{2, 2, 2}, 2, "2:0,1,2"},
        // each run from the run before's last point
        {{0, 0, 1, 1, 2}, 0, "0:0,1 1:1,2,3 2:3,4"},
        {{4, 4, 0, 4, 4}, 4, "4:0,1 0:1,2 4:2,3,4"},
        // a first run of one point takes in the next, and so does one started there
        {{0, 1, 1}, 0, "0:0,1 1:1,2"},
        {{0, 1, 2, 2}, 0, "0:0,1 1:1,2 2:2,3"},
        // points without a value: before the first value in its band, after it in the one before's
        {{-1, -1, 2, 2}, 2, "2:0,1,2,3"},
        {{-1, 1, -1, 2, -1}, 1, "1:0,1,2 2:2,3,4"},
        {{-1, -1}, 5, "5:0,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        EXPECT_EQ(Runs(c.bands, c.firstBand), c.runs);
    }
}

} // namespace
