/*
 * Writes tracks as KML text: a LineString of coordinate lines, or a gx:Track whose whens go
 * straight out while its coordinates and data values wait in TrackParts until Close. Survey,
 * called on every point first, settles which data columns are numeric, and Schema and Lay follow
 * that. For each track, Start's text goes out, Lay cuts each point into pieces for Put, and Close
 * hands on the held parts in order.
 */
#include "conversion/documents/track_writer.h"

#include "conversion/documents/kml_tuple.h"
#include "conversion/documents/xml_text.h"

namespace conversion {
namespace {

// Appends pieces to a point's text, as a ring takes them (see PutPiece).
struct PieceAppend {
    std::string* text;
    std::size_t used = 0;

    std::size_t BlockSize() const { return 64 << 10; }
    // Grows the text by `bytes` and returns where they start; Advance then sets the size to the
    // bytes actually written there, so Room's size is only an upper bound.
    char* Room(std::size_t bytes) {
        used = text->size();
        text->resize(used + bytes);
        return text->data() + used;
    }
    void Advance(std::size_t bytes) { text->resize(used + bytes); }
    // a piece longer than a block, a run at a time
    void Put(std::string_view run) { text->append(run); }
    template <class Copy>
    void Put(std::string_view run, Copy&& copy) {
        const std::size_t at = text->size();
        text->resize(at + run.size());
        // `copy` returns the end of what it wrote, which may fall short of run.size(); the text is
        // cut back to that end.
        text->resize(static_cast<std::size_t>(copy(text->data() + at, run) - text->data()));
    }
};

constexpr std::string_view kLineEnd =
    "     </coordinates>\r\n"
    "    </LineString>\r\n"
    "   </Placemark>\r\n";
constexpr std::string_view kGxTrackEnd =
    "    </gx:Track>\r\n"
    "   </Placemark>\r\n";

} // namespace

TrackWriter::TrackWriter(BlockWriter& out, const KmlLook& look, std::optional<TrackData> timed)
    : out_(out), look_(look), timed_(std::move(timed)) {
    if (timed_) {
        numbers_.assign(timed_->columns.size(), true);
        // Part 0 gathers the gx:coord lines, and part 1 + i the values of data column i.
        parts_.emplace(1 + timed_->columns.size(), timed_->outputPath);
    }
}

void TrackWriter::Survey(const TrackPoint& point) {
    if (!timed_) return;
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const std::string_view value = DataValue(DataField(point, timed_->columns[i].index), true);
        // An empty value leaves the flag alone, so a column with gaps can stay numeric.
        if (numbers_[i] && !value.empty() && !IsNumber(value, timed_->commaIsPoint)) numbers_[i] = false;
    }
}

std::string TrackWriter::Schema() const { return timed_ ? TrackDataSchema(timed_->columns, numbers_) : ""; }

void TrackWriter::Lay(const TrackPoint& point, PointPieces& pieces) const {
    pieces.text.clear();
    pieces.ends.clear();
    PieceAppend append{&pieces.text};
    if (!timed_) {
        PutPiece(append, [&](auto& out) { LayTuple(out, point.longitude, point.latitude, point.altitude); });
        pieces.ends.push_back(pieces.text.size());
        return;
    }
    PutTime(append, point);
    // `ends` is cumulative, and Piece(i) spans ends[i-1] to ends[i]; with two data columns it ends
    // with four offsets: the when, the coord, then one for each column.
    pieces.ends.push_back(pieces.text.size());
    PutCoordinate(append, point);
    pieces.ends.push_back(pieces.text.size());
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const std::string_view value = DataValue(DataField(point, timed_->columns[i].index), numbers_[i]);
        PutDataValue(append, value, numbers_[i], point.plain);
        pieces.ends.push_back(pieces.text.size());
    }
}

std::string TrackWriter::Start(std::string_view name, std::string_view style) const {
    return "   <Placemark>\r\n"
           "    <name>" +
           XmlText(name) +
           "</name>\r\n"
           "    <styleUrl>#" +
           std::string(style) + "</styleUrl>\r\n" + (timed_ ? "    <gx:Track>\r\n" : "    <LineString>\r\n") +
           GeometrySettings(look_) + (timed_ ? "" : "     <coordinates>\r\n");
}

void TrackWriter::Put(const PointPieces& point) {
    out_.Put(point.Piece(0)); // the coordinate line, or the when
    if (!timed_) return;
    // Piece part + 1 goes to part `part`: with two columns, the coord goes to part 0 and the
    // values to parts 1 and 2, which are the constructor's 1 + columns parts.
    for (std::size_t part = 0; part + 1 < point.ends.size(); ++part)
        parts_->Append(part, point.Piece(part + 1));
}

void TrackWriter::Close() {
    if (!timed_) return out_.Put(kLineEnd);
    auto put = [&](std::string_view text) { out_.Put(text); };
    // The coordinates follow every when, and Put has already streamed all of those.
    parts_->HandOn(0, put);
    if (!timed_->columns.empty()) {
        out_.Put(kTrackDataOpen);
        for (std::size_t i = 0; i < timed_->columns.size(); ++i) {
            out_.Put(TrackArrayOpen(timed_->columns[i].name));
            parts_->HandOn(1 + i, put);
            out_.Put(kTrackArrayClose);
        }
        out_.Put(kTrackDataClose);
    }
    out_.Put(kGxTrackEnd);
    parts_->Restart();
}

} // namespace conversion
