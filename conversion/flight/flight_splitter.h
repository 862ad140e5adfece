#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace conversion {

// Where a log's flights start, as the ordinals of its kept records (from 0).
// Each start is kept as its distance from the one before in 7-bit groups, so
// that a log of a few flights costs a few bytes. A flight has 2 points at the
// least, so the worst case is one byte for every two records: 1.5 MB for a log
// of 3M records that is nothing but flights of two points.
class FlightBoundaries {
public:
    std::uint64_t Records() const { return records_; }
    std::uint64_t Flights() const { return flights_; }

    // The flights followed record by record in a later pass. It refers to the
    // boundaries, which outlive it.
    class Follower {
    public:
        explicit Follower(const FlightBoundaries& boundaries) : boundaries_(&boundaries) {}
        // Takes the next kept record: true where it starts a flight, as the
        // first record does.
        bool Next();
        // The flight of the record taken, from 1.
        std::uint64_t Flight() const { return flight_; }
        // Whether the record taken is its flight's last.
        bool EndsFlight() const { return taken_ + 1 == nextStart_; }

    private:
        const FlightBoundaries* boundaries_;
        std::size_t read_ = 0;        // the bytes of the starts read
        std::uint64_t taken_ = ~0ULL; // the record taken: none yet
        std::uint64_t nextStart_ = 0; // the next flight's first record, or the records' count
        std::uint64_t flight_ = 0;
    };
    Follower Follow() const { return Follower(*this); }

private:
    friend class FlightSplitter;
    void AddStart(std::uint64_t record);

    std::vector<std::uint8_t> starts_; // the flights' after the first
    std::uint64_t lastStart_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t flights_ = 0;
};

// Finds a log's flights from its kept records' times in a first pass. A new
// flight starts where the time from one record to the next exceeds the gap or
// goes back. A flight of fewer than 2 points or shorter than 10 s (a landing
// that did not last, a stray record) joins the one before it. Those at the
// log's start, before any that stands, join the first that does; a log with no
// flight that stands is one flight.
class FlightSplitter {
public:
    static constexpr double kDefaultGapSeconds = 120;
    static constexpr double kShortestSeconds = 10;

    explicit FlightSplitter(double gapSeconds = kDefaultGapSeconds) : gap_(gapSeconds) {}
    // The next kept record's time, in seconds (see UtcSeconds).
    void Add(double time);
    // The flights of the records added.
    FlightBoundaries Finish();

private:
    void EndRun(); // the run of records since the last split ends

    double gap_;
    FlightBoundaries boundaries_;
    double lastTime_ = 0;
    std::uint64_t runStart_ = 0; // the record the run began with
    double runStartTime_ = 0;
    std::uint64_t runRecords_ = 0;
    bool anyStands_ = false; // a flight long enough to stand has ended
};

} // namespace conversion
