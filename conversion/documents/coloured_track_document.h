#pragma once

#include "conversion/documents/kml_document_text.h"
#include "conversion/documents/track_document.h"
#include "conversion/flight/band_runs.h"
#include "conversion/flight/band_scale.h"
#include "conversion/flight/value_range.h"
#include "conversion/output/block_writer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace conversion {

// What a coloured track's mode reads of each point, and how it is shown.
struct ColourBy {
    std::string title;                 // its folder's name: "Altitude (m)", a column's name
    std::string unit;                  // its bands' labels', none for a column
    std::optional<std::size_t> column; // the field it reads; none for the point's altitude
    std::optional<Decimal> low, high;  // a range given; the values' own without it
    bool commaIsPoint = true;          // a decimal comma, in a log not cut at commas
};

// A track coloured by its values: the band Styles of every mode first, then a
// Folder per mode (in a radio folder "Colour" where there are several, the
// first shown) with its legend and a Placemark per run of points in one band
// (see BandRuns). Measure() finds each mode's range; then each mode's folder
// is written in a pass of its own, its runs streamed as they come.
class ColouredTrackDocument : public TrackDocument {
public:
    ColouredTrackDocument(ByteSink& sink, const KmlLook& look, std::vector<ColourBy> modes);
    bool Measures() const override { return true; }
    void Measure(const TrackPoint& point) override;
    int WritePasses() const override { return static_cast<int>(modes_.size()); }
    void StartPass(int pass) override;
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    struct Mode {
        ColourBy by;
        ValueRange range;
        std::optional<std::string> first;   // the first value, for the points before it
        std::optional<BandScale> scale;     // none without values
        std::vector<std::string> runStarts; // by band
    };
    void EndMode();

    BlockWriter out_;
    KmlLook look_;
    std::vector<Mode> modes_;
    Mode* mode_ = nullptr;
    std::optional<BandRuns> runs_;
    std::string line_, previous_; // the point's coordinate line, and the one before's
};

} // namespace conversion
