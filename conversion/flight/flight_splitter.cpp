/*
 * FlightSplitter reads records' times in a first pass and splits them into runs at gaps or
 * backward steps. Each run that stands, after the first one that stands, adds a start to
 * FlightBoundaries. Starts are kept as differences in 7-bit groups, the high bit set on every byte
 * of a number but its last. A Follower decodes them in step with the records in a later pass.
 */
#include "conversion/flight/flight_splitter.h"

#include <utility>

namespace conversion {

void FlightBoundaries::AddStart(std::uint64_t record) {
    // For example, record 300 after a last start of 0 is stored as 0xac (44 with the high bit) and
    // then 0x02.
    for (std::uint64_t distance = record - lastStart_;; distance >>= 7) {
        const auto group = static_cast<std::uint8_t>(distance & 0x7f);
        if (distance < 0x80) {
            starts_.push_back(group);
            break;
        }
        starts_.push_back(group | 0x80);
    }
    lastStart_ = record;
}

bool FlightBoundaries::Follower::Next() {
    ++taken_;
    // The first call wraps taken_ from ~0 to 0, which equals nextStart_, so record 0 starts flight
    // 1.
    if (taken_ != nextStart_ || taken_ >= boundaries_->records_) return false;
    ++flight_;
    // With every start read, nextStart_ becomes the records' count, so EndsFlight holds at the
    // last record.
    if (read_ == boundaries_->starts_.size()) {
        nextStart_ = boundaries_->records_;
        return true;
    }
    std::uint64_t distance = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t group = boundaries_->starts_[read_++];
        distance |= static_cast<std::uint64_t>(group & 0x7f) << shift;
        if (!(group & 0x80)) break;
    }
    nextStart_ += distance;
    return true;
}

void FlightSplitter::Add(double time) {
    const std::uint64_t record = boundaries_.records_++;
    // A gap exactly equal to the limit does not split.
    if (record > 0 && (time - lastTime_ > gap_ || time < lastTime_)) EndRun();
    if (runRecords_ == 0) {
        runStart_ = record;
        runStartTime_ = time;
    }
    ++runRecords_;
    lastTime_ = time;
}

void FlightSplitter::EndRun() {
    const bool stands = runRecords_ >= 2 && lastTime_ - runStartTime_ >= kShortestSeconds;
    // one that does not stand joins the flight before it, or, with none
    // before it, the first that stands, which then starts at record 0
    if (stands && anyStands_) boundaries_.AddStart(runStart_);
    anyStands_ |= stands;
    runRecords_ = 0;
}

FlightBoundaries FlightSplitter::Finish() {
    if (boundaries_.records_ > 0) {
        EndRun();
        boundaries_.flights_ = 1;
        // Each start ends in exactly one byte without the high bit, so counting those bytes and
        // adding the first flight gives the total.
        for (const std::uint8_t group : boundaries_.starts_) boundaries_.flights_ += !(group & 0x80);
    }
    return std::move(boundaries_);
}

} // namespace conversion
