#include "conversion/documents/gx_track_document.h"

#include "conversion/documents/document_piece.h"
#include "conversion/documents/xml_value.h"
#include "conversion/flight/flight_names.h"
#include "conversion/flight/utc_seconds.h"
#include "conversion/log/log_value.h"

#include <algorithm>

namespace conversion {
namespace {

constexpr std::string_view kWhenOpen = "    <when>", kWhenClose = "</when>\r\n";
constexpr std::string_view kCoordOpen = "    <gx:coord>", kCoordClose = "</gx:coord>\r\n";
constexpr std::string_view kValueOpen = "       <gx:value>", kValueClose = "</gx:value>\r\n";
constexpr std::string_view kNoValue = "       <gx:value/>\r\n";

// The sections' blocks take about this much memory together, however many
// columns the log has.
constexpr std::size_t kBlocksMemory = 4 << 20;

// A data column's field; empty where the record has none, having ended before it.
std::string_view DataField(const TrackPoint& point, std::size_t index) {
    return index < point.fields->Count() ? point.fields->Get(index) : std::string_view();
}

// What a data column writes of a field: a number column the value as read, a
// text column the field as it stands; nothing where that is empty.
std::string_view DataValue(std::string_view field, bool numbers) { return numbers ? ValueOf(field) : field; }

// A point's elements, each told once: Measure() counts them (PieceSize), Add()
// puts them into their sections.

// `open`, the values with a blank between each two, and `close`; the values'
// commas as points where `points`, else kept. Inlined, so that the tags' copies
// are of known sizes.
template <class Target, std::size_t N>
[[gnu::always_inline]] inline void PutElement(Target& target, std::string_view open,
                                              const std::string_view (&values)[N], std::string_view close,
                                              bool plain, bool points = true) {
    PutPiece(target, [&](auto& out) {
        out.Put(open);
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) out.Put(" ");
            if (points) PutValue(out, values[i], plain);
            else PutText(out, values[i], plain);
        }
        out.Put(close);
    });
}

template <class Target>
void PutTime(Target& times, const TrackPoint& point) {
    PutElement(times, kWhenOpen, {point.time}, kWhenClose, true);
}

// the coordinates are checked numbers, their commas to become points
template <class Target>
void PutCoordinate(Target& coordinates, const TrackPoint& point) {
    PutElement(coordinates, kCoordOpen, {point.longitude, point.latitude, point.altitude.value_or("0")},
               kCoordClose, true);
}

// A data column's value (see DataValue): a number's commas as points, a text's
// kept; none as an empty element.
template <class Target>
void PutDataValue(Target& array, std::string_view value, bool numbers, bool plain) {
    if (value.empty()) return PutPiece(array, [](auto& out) { out.Put(kNoValue); });
    PutElement(array, kValueOpen, {value}, kValueClose, plain, numbers);
}

} // namespace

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
    if (begin_.empty()) begin_ = point.time;
    end_.assign(point.time);
    PieceSize time, coordinate;
    PutTime(time, point);
    PutCoordinate(coordinate, point);
    lengths_[0] += time.bytes;
    lengths_[1] += coordinate.bytes;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string_view field = DataField(point, columns_[i].index);
        const std::string_view number = DataValue(field, true);
        if (numbers_[i] && !number.empty() && !IsNumber(number, commaIsPoint_)) numbers_[i] = false;
        // each column's length as numbers and as text, until the column shows which it is
        PieceSize asNumbers, asText;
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
    if (sections_.empty()) LayOut();
    PutTime(*sections_[0], point);
    PutCoordinate(*sections_[1], point);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string_view value = DataValue(DataField(point, columns_[i].index), numbers_[i]);
        PutDataValue(*sections_[2 + i], value, numbers_[i], point.plain);
    }
}

void GxTrackDocument::LayOut() {
    std::vector<std::string> openings(lengths_.size());
    closings_.assign(lengths_.size(), "");

    std::string& head = openings[0];
    head = KmlStart(look_);
    if (!columns_.empty()) {
        // the columns declared, so that Google Earth's elevation profile offers them
        head += "   <Schema id=\"trackData\">\r\n";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const DataColumn& column = columns_[i];
            if (!numbers_[i]) lengths_[2 + i] = textLengths_[i];
            head += "    <gx:SimpleArrayField name=\"" + XmlAttribute(column.name) + "\" type=\"" +
                    (numbers_[i] ? "float" : "string") +
                    "\">\r\n"
                    "     <displayName>" +
                    XmlText(column.name) +
                    "</displayName>\r\n"
                    "    </gx:SimpleArrayField>\r\n";
        }
        head += "   </Schema>\r\n";
    }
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

    if (!columns_.empty()) {
        closings_[1] =
            "    <ExtendedData>\r\n"
            "     <SchemaData schemaUrl=\"#trackData\">\r\n";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            openings[2 + i] =
                "      <gx:SimpleArrayData name=\"" + XmlAttribute(columns_[i].name) + "\">\r\n";
            closings_[2 + i] = "      </gx:SimpleArrayData>\r\n";
        }
        closings_.back() +=
            "     </SchemaData>\r\n"
            "    </ExtendedData>\r\n";
    }
    closings_.back() += "   </gx:Track>\r\n";
    closings_.back() += kDocumentEnd;

    const std::size_t blockSize = std::clamp<std::size_t>(
        kBlocksMemory / (PlacedSection::kBlocks * lengths_.size()), 16 << 10, 256 << 10);
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < lengths_.size(); ++i) {
        const std::uint64_t size = openings[i].size() + lengths_[i] + closings_[i].size();
        sections_.push_back(std::make_unique<PlacedSection>(sink_, writing_, offset, size, blockSize));
        sections_.back()->Put(openings[i]);
        offset += size;
    }
}

void GxTrackDocument::Finish() {
    if (sections_.empty()) LayOut();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        sections_[i]->Put(closings_[i]);
        sections_[i]->Close();
    }
    writing_.Wait();
    sink_.Close();
}

} // namespace conversion
