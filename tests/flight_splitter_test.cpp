/*
 * Feeds record times one by one into FlightSplitter, and Finish then hands back FlightBoundaries.
 * A second pass walks those boundaries with a Follower, calling Next once per record, and Next is
 * true exactly at the records that begin a flight. Judging by the cases, a flight ends at a gap
 * longer than the limit or at time going back. A flight shorter than 10 s joins the one before it,
 * or the first flight that stands when it comes at the start.
 */
#include "conversion/flight/flight_splitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using conversion::FlightBoundaries;
using conversion::FlightSplitter;

// `count` times from `from`, `step` apart.
std::vector<double> Times(double from, int count, double step = 1) {
    // Times(0, 31) is 0 through 30, a span of 30 s.
    std::vector<double> times;
    for (int i = 0; i < count; ++i) times.push_back(from + i * step);
    return times;
}

std::vector<double> Joined(std::initializer_list<std::vector<double>> pieces) {
    std::vector<double> times;
    for (const auto& piece : pieces) times.insert(times.end(), piece.begin(), piece.end());
    return times;
}

// A fresh splitter for each call, so no case sees another's records.
FlightBoundaries Split(const std::vector<double>& times, double gap = FlightSplitter::kDefaultGapSeconds) {
    FlightSplitter splitter(gap);
    for (double time : times) splitter.Add(time);
    return splitter.Finish();
}

// The records that start a flight, as a second pass finds them.
std::vector<std::uint64_t> Starts(const FlightBoundaries& boundaries) {
    std::vector<std::uint64_t> starts;
    // Next must be called once for every record, in order, for its answer to line up with that
    // record.
    FlightBoundaries::Follower follower = boundaries.Follow();
    for (std::uint64_t record = 0; record < boundaries.Records(); ++record)
        if (follower.Next()) starts.push_back(record);
    return starts;
}

// Split records a gap only when it is longer than the limit: 30 to 200 is 170 s and splits, while
// 30 to 150 is exactly 120 s and does not. A repeated time is no step back. Times(300, 6) spans 5
// s and joins, so the next start is record 31 + 6 = 37. Times(200, 20, 0.5) spans 9.5 s and joins,
// while Times(400, 21, 0.5) spans 10 s and stands at 51. With three short records at the head, the
// flight from record 3 takes them in, and its start is reported at 0.
TEST(FlightSplitterTest, FlightsOfLogs) {
    const struct {
        const char* what;
        std::vector<double> times;
        std::vector<std::uint64_t> starts;
        double gap = FlightSplitter::kDefaultGapSeconds;
    } cases[] = {
        {"a point a second", Times(0, 31), {0}},
        {"a gap over 120 s", Joined({Times(0, 31), Times(200, 31)}), {0, 31}},
        {"a gap of 120 s exactly", Joined({Times(0, 31), Times(150, 31)}), {0}},
        {"a gap over a given 60 s", Joined({Times(0, 31), Times(100, 31)}), {0, 31}, 60},
        {"time going back", Joined({Times(0, 31), Times(10, 31)}), {0, 31}},
        {"time standing still", Joined({Times(0, 31), Times(30, 5, 0), Times(31, 10)}), {0}},
        {"a flight of 5 s joins the one before",
         Joined({Times(0, 31), Times(300, 6), Times(600, 31)}),
         {0, 37}},
        {"one of 9.5 s joins, one of 10 s stands",
         Joined({Times(0, 31), Times(200, 20, 0.5), Times(400, 21, 0.5)}),
         {0, 51}},
        {"a flight of one point joins", Joined({Times(0, 31), {500}, Times(1000, 31)}), {0, 32}},
        {"one record with its time gone back joins", Joined({Times(100, 31), {5}, Times(400, 31)}), {0, 32}},
        {"short flights at the start join the first that stands",
         Joined({{0, 1}, {300}, Times(600, 31), Times(1000, 31)}),
         {0, 34}},
        {"no flight stands: one flight", {0, 500, 1000, 1001}, {0}},
        {"one record", {42}, {0}},
        {"no records", {}, {}},
    };
    for (const auto& c : cases) {
        const FlightBoundaries boundaries = Split(c.times, c.gap);
        EXPECT_EQ(boundaries.Records(), c.times.size()) << c.what;
        EXPECT_EQ(boundaries.Flights(), c.starts.size()) << c.what;
        EXPECT_EQ(Starts(boundaries), c.starts) << c.what;
    }
}

// Flight is numbered from 1. EndsFlight is true on the last record of each flight, including the
// records a short flight lent to the one before.
TEST(FlightSplitterTest, ASecondPassFollowsTheFlights) {
    // records 0-30 a flight, 31-36 a short one joining it, 37-67 the second
    const FlightBoundaries boundaries = Split(Joined({Times(0, 31), Times(300, 6), Times(600, 31)}));
    FlightBoundaries::Follower follower = boundaries.Follow();
    for (std::uint64_t record = 0; record < boundaries.Records(); ++record) {
        EXPECT_EQ(follower.Next(), record == 0 || record == 37) << record;
        EXPECT_EQ(follower.Flight(), record < 37 ? 1u : 2u) << record;
        EXPECT_EQ(follower.EndsFlight(), record == 36 || record == 67) << record;
    }
    EXPECT_FALSE(follower.Next()); // past the last record
}

TEST(FlightSplitterTest, FlightsFarApart) {
    // starts 200, 20,200 and 2,120,200 records on: distances of two, three and
    // four bytes
    std::vector<double> times = Times(0, 200);
    const std::vector<double> next = Times(1000, 20000, 0.5), third = Times(20000, 2100000, 0.25),
                              last = Times(600000, 2, 10);
    for (const auto* piece : {&next, &third, &last}) times.insert(times.end(), piece->begin(), piece->end());
    EXPECT_EQ(Starts(Split(times)), (std::vector<std::uint64_t>{0, 200, 20200, 2120200}));
}

} // namespace
