#pragma once

#include "conversion/documents/gx_track_text.h"
#include "conversion/documents/kml_document_text.h"
#include "conversion/documents/track_document.h"
#include "conversion/output/byte_sink.h"
#include "conversion/output/placed_section.h"
#include "conversion/output/serial_queue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace conversion {

// A track in time: a gx:Track with a time and a coordinate per point and an
// array per data column, and a TimeSpan over the flight. KML wants every time
// first, then every coordinate, then each array, and the TimeSpan before them
// all: Measure() takes each section's length and the flight's first and last
// time, and Add() then writes each section at its place (see PlacedSection).
class GxTrackDocument : public TrackDocument {
public:
    // `look` needs the gx namespace; a point without altitude gets 0.
    // `commaIsPoint`: a decimal comma reads as a point, in a log not cut at commas.
    GxTrackDocument(PlacedSink& sink, const KmlLook& look, std::vector<DataColumn> columns,
                    bool commaIsPoint = true);
    bool Measures() const override { return true; }
    void Measure(const TrackPoint& point) override;
    std::uint64_t MeasuredSize() const override;
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    // The sections at their places, with the document's text around them.
    void LayOut();

    PlacedSink& sink_;
    KmlLook look_;
    std::vector<DataColumn> columns_;
    bool commaIsPoint_;
    std::vector<std::uint64_t> lengths_; // of each section's points: times, coordinates, arrays
    // Whether each data column holds numbers or empty values alone, its values
    // then written as read, else as text; and each one's length as text.
    std::vector<bool> numbers_;
    std::vector<std::uint64_t> textLengths_;
    std::string begin_, end_;                              // the first and the last time
    std::vector<std::unique_ptr<PlacedSection>> sections_; // in lengths_' order, once laid out
    std::vector<std::string> closings_;                    // the text after each section's points
    // writes the sections' blocks while the run goes on; last, so that it ends
    // before the sections go
    SerialQueue writing_{PlacedSection::kWriterDepth};
};

} // namespace conversion
