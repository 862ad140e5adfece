#pragma once

#include "conversion/documents/gx_track_text.h"
#include "conversion/documents/kml_document_text.h"
#include "conversion/documents/track_document.h"
#include "conversion/documents/track_parts.h"
#include "conversion/output/block_writer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A point's text as a track writes it, in pieces: its coordinate line; or in
// time, its when, its gx:coord and its value of each data column.
struct PointPieces {
    std::string text;
    std::vector<std::size_t> ends; // of each piece in `text`

    std::string_view Piece(std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(from, ends[i] - from);
    }
};

// What a track in time carries besides its points' times and coordinates.
struct TrackData {
    std::vector<DataColumn> columns;
    bool commaIsPoint = true; // a decimal comma, in a log not cut at commas
    std::string outputPath;   // beside which a long track's parts may wait
};

// Writes a document's tracks one after another, each from Open() to Close():
// as LineStrings of coordinate lines, or in time as gx:Tracks, their whens
// streamed and their coordinates and data arrays kept till the track ends
// (see TrackParts).
class TrackWriter {
public:
    TrackWriter(BlockWriter& out, const KmlLook& look, std::optional<TrackData> timed);

    // A first pass's look at every point: whether each data column holds
    // numbers alone, which decides its type.
    void Survey(const TrackPoint& point);
    // The data columns' declaration, for the Document's head; none untimed.
    std::string Schema() const;

    void Lay(const TrackPoint& point, PointPieces& pieces) const;
    // A track's text up to its first point: named `name`, styled by `style`.
    std::string Start(std::string_view name, std::string_view style) const;
    void Open(const std::string& start) { out_.Put(start); }
    void Put(const PointPieces& point);
    void Close();

private:
    BlockWriter& out_;
    KmlLook look_;
    std::optional<TrackData> timed_;
    std::vector<bool> numbers_;       // of each data column
    std::optional<TrackParts> parts_; // coordinates, then each array
};

} // namespace conversion
