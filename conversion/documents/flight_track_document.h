#pragma once

#include "conversion/documents/flight_survey.h"
#include "conversion/documents/kml_document_text.h"
#include "conversion/documents/scratch_store.h"
#include "conversion/documents/track_document.h"
#include "conversion/documents/track_writer.h"
#include "conversion/flight/band_runs.h"
#include "conversion/flight/band_scale.h"
#include "conversion/flight/value_range.h"
#include "conversion/output/block_writer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace conversion {

// What a coloured track's mode reads of each point, and how it is shown.
struct ColourBy {
    enum class Reads { Value, Climb, Speed };
    std::string title = {};                 // its folder's name: "Altitude (m)", a column's name
    std::string unit = {};                  // its bands' labels', none for a column
    Reads reads = Reads::Value;             // a value of the point's, or its motion
    std::optional<std::size_t> column = {}; // the field a value is read from; none for the point's altitude
    std::optional<Decimal> low, high;       // a range given; the values' own without it
    bool commaIsPoint = true;               // a decimal comma, in a log not cut at commas
};

// A point's climb in hundredths of m/s and speed in hundredths of km/h.
struct PointMotion {
    std::int32_t climb, speed;
};

// What a flight track shows.
struct FlightTrackSettings {
    KmlLook look;
    std::vector<ColourBy> modes = {}; // none: the track in the look's red
    bool flightsApart = false;        // each flight in a folder with its figures and marks
    double flightGapSeconds = 120;
    FlightColumns columns;
    std::string outputPath = {};         // beside which the flights' figures may wait
    std::optional<TrackData> timed = {}; // each track a gx:Track in time, with these data
};

// A track coloured by its values, or cut into its flights, or both. The band
// Styles of every mode come first, then a Folder per mode (in a radio folder
// "Colour" where there are several, the first shown) with its legend and a
// Placemark per run of points in one band (see BandRuns). With its flights
// apart, each mode's folder holds a Folder per flight with its figures, its
// runs (or its track, uncoloured) and its take-off, landing and highest point.
//
// In time, each run and each uncoloured flight's track is a gx:Track, a point
// where two runs join whole in both, so that the time slider works on them.
//
// The first pass finds each value mode's range and, where the document needs
// them, the flights; the second works out each point's motion, for the ranges
// of climb and speed, which it keeps for the passes to come, and the flights'
// figures. Each mode's folder is then
// written in a pass of its own, its runs streamed as they come.
class FlightTrackDocument : public TrackDocument {
public:
    FlightTrackDocument(ByteSink& sink, FlightTrackSettings settings);
    bool Measures() const override { return true; }
    int MeasurePasses() const override { return survey_ ? 2 : 1; }
    void StartMeasure(int pass) override;
    void Measure(const TrackPoint& point) override;
    int WritePasses() const override { return modes_.empty() ? 1 : static_cast<int>(modes_.size()); }
    void StartPass(int pass) override;
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    struct Mode {
        ColourBy by;
        ValueRange range;
        std::optional<std::string> first;   // the first value, for the points before it
        std::optional<double> firstMotion;  // the first point's climb or speed
        std::optional<BandScale> scale;     // none without values
        std::vector<std::string> runStarts; // by band
    };
    std::string Head();
    // Puts a point in band `band` (none without a value); previous_ is the point before.
    void Put(const PointPieces& point, std::optional<int> band);
    void StartFlight(std::uint64_t flight);
    void EndTrack();
    void EndFlight();
    void EndMode();

    BlockWriter out_;
    FlightTrackSettings settings_;
    TrackWriter tracks_;
    std::vector<Mode> modes_;
    std::optional<FlightSurvey> survey_; // where flights are found
    // every point's climb and speed, where a mode is coloured by them
    std::optional<ScratchStore<PointMotion>> motions_;
    int measurePass_ = 0;

    // the pass under way
    Mode* mode_ = nullptr;
    std::optional<FlightBoundaries::Follower> flights_;
    FlightFigures flight_; // the figures of the flight under way
    std::optional<BandRuns> runs_;
    bool trackOpen_ = false;        // an uncoloured flight's track
    bool runAtPointBefore_ = false; // a run begun at the point before, to be written with the next
    int runBand_ = 0;               // the band of the run under way
    PointPieces point_, previous_;  // the point's text, and the one before's
};

} // namespace conversion
