/*
 * Writes a gx:Track KML document in two rounds. Measure() adds up, for each section (the times,
 * the coordinates, then one array per data column), the bytes its points will take, and it notes
 * the first and last time. The first Add() or Finish() then lays the document out, giving each
 * PlacedSection its offset and size, so that each later Add() can put a point's pieces into every
 * section at once. Each data column counts as numbers until a non-empty value is not a number.
 * From then on it is text, and its text length stands in for its number length. Finish() puts the
 * closings, closes the sections, waits on the writing queue and closes the sink.
 */
#include "conversion/documents/gx_track_document.h"

#include "conversion/documents/gx_track_text.h"
#include "conversion/flight/flight_names.h"
#include "conversion/flight/utc_seconds.h"
#include "conversion/log/log_value.h"

#include <algorithm>

namespace conversion {
namespace {

// The sections' blocks take about this much memory together, however many
// columns the log has.
constexpr std::size_t kBlocksMemory = 4 << 20;

} // namespace

// There are two length slots, for times and coordinates, ahead of one per column, and every column
// starts as numbers.
GxTrackDocument::GxTrackDocument(PlacedSink& sink, const KmlLook& look, std::vector<DataColumn> columns,
                                 bool commaIsPoint)
    : sink_(sink),
      look_(look),
      columns_(std::move(columns)),
      commaIsPoint_(commaIsPoint),
      lengths_(2 + columns_.size()),
      numbers_(columns_.size(), true),
      textLengths_(columns_.size()) {}

void GxTrackDocument::Measure(const TrackPoint& point) {
    // begin_ is set until a non-empty time arrives, so it holds the first non-empty time. end_ is
    // overwritten on every point, so it holds the last time.
    if (begin_.empty()) begin_ = point.time;
    end_.assign(point.time);
    // PieceSize only counts bytes. It runs the same PutTime and PutCoordinate as Add(), so the
    // measured lengths match what is written.
    PieceSize time, coordinate;
    PutTime(time, point);
    PutCoordinate(coordinate, point);
    lengths_[0] += time.bytes;
    lengths_[1] += coordinate.bytes;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string_view field = DataField(point, columns_[i].index);
        const std::string_view number = DataValue(field, true);
        // A single non-empty non-number turns the column to text for the rest of the run. Empty
        // values leave the column's kind unchanged.
        if (numbers_[i] && !number.empty() && !IsNumber(number, commaIsPoint_)) numbers_[i] = false;
        // each column's length as numbers and as text, until the column shows which it is
        PieceSize asNumbers, asText;
        // Both lengths are summed for every point because the kind is only settled after the last
        // point; LayOut() keeps one of them.
        PutDataValue(asNumbers, number, true, point.plain);
        PutDataValue(asText, DataValue(field, false), false, point.plain);
        lengths_[2 + i] += asNumbers.bytes;
        textLengths_[i] += asText.bytes;
    }
}

std::uint64_t GxTrackDocument::MeasuredSize() const {
    std::uint64_t size = 0;
    for (const std::uint64_t length : lengths_) size += length;
    return size;
}

void GxTrackDocument::Add(const TrackPoint& point) {
    // Add() must get the same points, in the same order, as Measure(), so that each section fills
    // exactly the length measured for it.
    if (sections_.empty()) LayOut();
    PutTime(*sections_[0], point);
    PutCoordinate(*sections_[1], point);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // By now numbers_[i] is final. A number column writes the value ValueOf reads, and a text
        // column writes the raw field.
        const std::string_view value = DataValue(DataField(point, columns_[i].index), numbers_[i]);
        PutDataValue(*sections_[2 + i], value, numbers_[i], point.plain);
    }
}

void GxTrackDocument::LayOut() {
    std::vector<std::string> openings(lengths_.size());
    closings_.assign(lengths_.size(), "");

    std::string& head = openings[0];
    head = KmlStart(look_);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (!numbers_[i]) lengths_[2 + i] = textLengths_[i];
    head += TrackDataSchema(columns_, numbers_);
    // FlightName replaces the track's name only when both times parse as UTC. This has to come
    // before PlacemarkStart writes the name.
    if (look_.trackNamedByTime && !begin_.empty()) {
        const std::optional<double> begin = UtcTextSeconds(begin_), end = UtcTextSeconds(end_);
        if (begin && end) look_.trackName = FlightName(*begin, *end);
    }
    head += PlacemarkStart(look_);
    if (!begin_.empty())
        head +=
            "   <TimeSpan>\r\n"
            "    <begin>" +
            begin_ +
            "</begin>\r\n"
            "    <end>" +
            end_ +
            "</end>\r\n"
            "   </TimeSpan>\r\n";
    head += kStyleUrl;
    head += "   <gx:Track>\r\n";
    head += GeometrySettings(look_);

    // The coordinates' section closes by opening ExtendedData, and the last array's section closes
    // it. Without columns, the coordinates' section is last and carries the end of the track and
    // the document.
    if (!columns_.empty()) {
        closings_[1] = std::string(kTrackDataOpen);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            openings[2 + i] = TrackArrayOpen(columns_[i].name);
            closings_[2 + i] = kTrackArrayClose;
        }
        closings_.back() += kTrackDataClose;
    }
    closings_.back() += "   </gx:Track>\r\n";
    closings_.back() += kDocumentEnd;

    // Example: if kBlocks times the number of sections were 64, each block would be 4 MiB / 64 =
    // 64 KiB, inside the 16 to 256 KiB clamp.
    const std::size_t blockSize = std::clamp<std::size_t>(
        kBlocksMemory / (PlacedSection::kBlocks * lengths_.size()), 16 << 10, 256 << 10);
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        // Sections follow each other with no gap. Example: a 500-byte head plus 2000 bytes of
        // times makes 2500, so the coordinates start at offset 2500.
        const std::uint64_t size = openings[i].size() + lengths_[i] + closings_[i].size();
        sections_.push_back(std::make_unique<PlacedSection>(sink_, writing_, offset, size, blockSize));
        sections_.back()->Put(openings[i]);
        offset += size;
    }
}

void GxTrackDocument::Finish() {
    // With no point added, this still lays out, so an empty track gets its head and end.
    if (sections_.empty()) LayOut();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i]->Put(closings_[i]);
        sections_[i]->Close();
    }
    // Every queued block must be written before the sink is closed.
    writing_.Wait();
    sink_.Close();
}

} // namespace conversion
