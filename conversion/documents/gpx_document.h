#pragma once

#include "conversion/documents/flight_survey.h"
#include "conversion/documents/track_document.h"
#include "conversion/output/block_writer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Where a GPX point's optional values stand among a record's fields; its
// elevation is the point's altitude, Alt_MSL, as GPX elevations are above sea level.
struct GpxColumns {
    std::optional<std::size_t> satellites;
    std::optional<std::size_t> hdop;
    bool commaIsPoint = true; // a decimal comma, in a log not cut at commas
};

// How a GPX cuts its log into flights.
struct GpxFlights {
    double gapSeconds = 120;
    FlightColumns columns;
    std::string outputPath; // beside which the flights' figures may wait
};

// A GPX 1.1 document with one track, a trkpt per point, in segments that break
// where records without fix came between two points; CR LF line ends. With its
// flights apart, a track per flight, named as the flight and with its figures,
// after a waypoint for each flight's take-off, landing and highest point: the
// first passes find the flights (see FlightSurvey).
class GpxDocument : public TrackDocument {
public:
    GpxDocument(ByteSink& sink, std::string_view trackName, const GpxColumns& columns,
                std::optional<GpxFlights> flights = std::nullopt);
    bool Measures() const override { return survey_.has_value(); }
    int MeasurePasses() const override { return 2; }
    void StartMeasure(int pass) override {
        measurePass_ = pass;
        if (pass == 1) survey_->EndTimes();
    }
    void Measure(const TrackPoint& point) override;
    void StartPass(int pass) override;
    // A satellite count or HDOP that GPX cannot take is left out of the point.
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    BlockWriter out_;
    GpxColumns columns_;
    std::optional<FlightSurvey> survey_;
    int measurePass_ = 0;
    std::optional<FlightBoundaries::Follower> flights_;
    bool first_ = true;
    std::string fittedLatitude_, fittedLongitude_; // coordinates too long for readers, cut
};

} // namespace conversion
