#pragma once

// The text of a track in time (gx:Track), which the timed track and the
// coloured tracks in time share: its points' elements, each told once as a
// piece (see PutPiece), and its data arrays' declaration and wrapping.

#include "conversion/documents/document_piece.h"
#include "conversion/documents/track_document.h"
#include "conversion/log/log_value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A column of the log that a gx:Track carries as an array of values.
struct DataColumn {
    std::size_t index; // among the record's fields
    std::string name;  // as the header gives it
};

constexpr std::string_view kWhenOpen = "    <when>", kWhenClose = "</when>\r\n";
constexpr std::string_view kCoordOpen = "    <gx:coord>", kCoordClose = "</gx:coord>\r\n";
constexpr std::string_view kValueOpen = "       <gx:value>", kValueClose = "</gx:value>\r\n";
constexpr std::string_view kNoValue = "       <gx:value/>\r\n";

// A data column's field; empty where the record has none, having ended before it.
inline std::string_view DataField(const TrackPoint& point, std::size_t index) {
    return index < point.fields->Count() ? point.fields->Get(index) : std::string_view();
}

// What a data column writes of a field: a number column the value as read, a
// text column the field as it stands; nothing where that is empty.
inline std::string_view DataValue(std::string_view field, bool numbers) {
    return numbers ? ValueOf(field) : field;
}

// A point's elements, each told once: counted (PieceSize) where a document is
// measured, put where it is written.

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
inline void PutTime(Target& times, const TrackPoint& point) {
    PutElement(times, kWhenOpen, {point.time}, kWhenClose, true);
}

// the coordinates are checked numbers, their commas to become points
template <class Target>
inline void PutCoordinate(Target& coordinates, const TrackPoint& point) {
    PutElement(coordinates, kCoordOpen, {point.longitude, point.latitude, point.altitude.value_or("0")},
               kCoordClose, true);
}

// A data column's value (see DataValue): a number's commas as points, a text's
// kept; none as an empty element.
template <class Target>
inline void PutDataValue(Target& array, std::string_view value, bool numbers, bool plain) {
    if (value.empty()) return PutPiece(array, [](auto& out) { out.Put(kNoValue); });
    PutElement(array, kValueOpen, {value}, kValueClose, plain, numbers);
}

// The data columns declared in the Document, as float arrays where
// `numbers[i]`, else string ones, so that Google Earth's elevation profile
// offers them.
std::string TrackDataSchema(const std::vector<DataColumn>& columns, const std::vector<bool>& numbers);
// A track's arrays: kTrackDataOpen, then each array's open, values and close,
// then kTrackDataClose.
constexpr std::string_view kTrackDataOpen =
    "    <ExtendedData>\r\n"
    "     <SchemaData schemaUrl=\"#trackData\">\r\n";
std::string TrackArrayOpen(std::string_view name);
constexpr std::string_view kTrackArrayClose = "      </gx:SimpleArrayData>\r\n";
constexpr std::string_view kTrackDataClose =
    "     </SchemaData>\r\n"
    "    </ExtendedData>\r\n";

} // namespace conversion
