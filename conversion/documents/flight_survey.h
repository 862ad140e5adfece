#pragma once

#include "conversion/documents/delayed_motion.h"
#include "conversion/documents/scratch_store.h"
#include "conversion/documents/track_document.h"
#include "conversion/flight/flight_figures.h"
#include "conversion/flight/flight_splitter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace conversion {

// What a flight's figures and motion read of a point besides its track.
struct FlightColumns {
    std::optional<std::size_t> msl, agl; // Alt_MSL and Alt_AGL, where the log has them
    bool commaIsPoint = true;            // a decimal comma, in a log not cut at commas
};

// Reads points as a flight's figures and motion take them. A point without a
// height that the log has elsewhere keeps the one before's, so that a gap in a
// column is no fall or climb.
class FlightPointReader {
public:
    explicit FlightPointReader(const FlightColumns& columns) : columns_(columns) {}
    // The point with its time in UTC.
    const FlightPoint& Read(const TrackPoint& point);
    // Its time alone.
    double ReadTime(const TrackPoint& point) { return point_.time = TimeOf(point); }
    // The point read last, its height Alt_MSL where the log has that column.
    MotionPoint Motion() const;
    // Forgets the points read, for a pass over the log again.
    void Restart() { *this = FlightPointReader(columns_); }

private:
    double TimeOf(const TrackPoint& point) const;

    FlightColumns columns_;
    FlightPoint point_;
    double msl_ = 0; // the last Alt_MSL read
};

// The passes over a log that find its flights, for a document that shows them
// or works out its points' motion within them: the first takes each point's
// time (see FlightSplitter), the second each point's motion and each flight's
// figures.
class FlightSurvey {
public:
    // `outputPath`: the output's, beside which the figures may wait (see ScratchStore).
    FlightSurvey(double gapSeconds, const FlightColumns& columns, std::string outputPath)
        : splitter_(gapSeconds), reader_(columns), figures_(std::move(outputPath)) {}

    void AddTime(const TrackPoint& point) { splitter_.Add(reader_.ReadTime(point)); }
    void EndTimes();
    // Takes the next point; `take(const Motion&)` is handed each point's
    // motion once it is known, in their order.
    template <class Take>
    void AddMotion(const TrackPoint& point, Take&& take);

    const FlightBoundaries& Boundaries() const { return boundaries_; }
    // Once the second pass is over, each flight's figures in turn, from the
    // first flight's again after each StartReading().
    void StartReading() { figures_.Rewind(); }
    const FlightFigures& NextFigures() { return figures_.Next(); }

private:
    FlightSplitter splitter_;
    FlightPointReader reader_;
    FlightBoundaries boundaries_;
    std::optional<FlightBoundaries::Follower> flights_;
    DelayedMotion<FlightPoint> motion_;
    FlightFiguresAccumulator figuresSoFar_;
    ScratchStore<FlightFigures> figures_;
};

template <class Take>
void FlightSurvey::AddMotion(const TrackPoint& point, Take&& take) {
    flights_->Next();
    motion_.Next() = reader_.Read(point);
    auto sum = [&](const FlightPoint& kept, const Motion& motion) {
        figuresSoFar_.Add(kept, motion);
        take(motion);
    };
    motion_.Push(reader_.Motion(), sum);
    if (flights_->EndsFlight()) {
        motion_.EndFlight(sum);
        figures_.Add(figuresSoFar_.Figures());
        figuresSoFar_ = FlightFiguresAccumulator();
    }
}

} // namespace conversion
