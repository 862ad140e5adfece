#pragma once

#include "conversion/log/field_list.h"
#include "conversion/log/log_value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace conversion {

// A record that the run keeps, as a document takes it.
struct TrackPoint {
    std::uint64_t lineNumber = 0;
    std::string_view longitude, latitude;
    // checked numbers, as the value rule reads them (see ValueOf)
    std::optional<std::string_view> altitude; // the one the options chose, where the log has it
    std::string_view time;                    // in UTC, where the output carries time
    const LineFields* fields = nullptr;       // the record's fields, for a document's other columns
    bool plain = false;                       // every field plain text (see LineFields::Plain)
    bool afterNoFix = false;                  // records without fix came between it and the point before
};

// The value (see ValueOf) of field `field` of a point, where the field is
// given and the record has it.
inline std::optional<std::string_view> PointValue(const TrackPoint& point, std::optional<std::size_t> field) {
    if (!field || *field >= point.fields->Count()) return std::nullopt;
    return ValueOf(point.fields->Get(*field));
}

// A document of a flight's track, written into a sink (see ByteSink). Without
// Finish(), the sink's output does not take the place of what was there.
class TrackDocument {
public:
    virtual ~TrackDocument() = default;
    // Whether the document is to be told every point by Measure() before the
    // same points, in the same order, by Add(): one whose parts do not follow
    // the points' order lays them out first.
    virtual bool Measures() const { return false; }
    // How many times it is told every point by Measure(), each pass begun by
    // StartMeasure(0, 1, ...): a pass may need what the one before found.
    virtual int MeasurePasses() const { return 1; }
    virtual void StartMeasure(int) {}
    virtual void Measure(const TrackPoint&) {}
    // The bytes the points measured so far take in the document, its head and
    // end aside.
    virtual std::uint64_t MeasuredSize() const { return 0; }
    // How many times a document measured first is told every point by Add(),
    // each pass begun by StartPass(0, 1, ...).
    virtual int WritePasses() const { return 1; }
    virtual void StartPass(int) {}
    virtual void Add(const TrackPoint& point) = 0;
    // Writes the document's end and closes its sink.
    virtual void Finish() = 0;
};

} // namespace conversion
