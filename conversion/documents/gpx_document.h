#pragma once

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

// A GPX 1.1 document with one track, a trkpt per point, in segments that break
// where records without fix came between two points; CR LF line ends.
class GpxDocument : public TrackDocument {
public:
    GpxDocument(ByteSink& sink, std::string_view trackName, const GpxColumns& columns);
    // A satellite count or HDOP that GPX cannot take is left out of the point.
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    BlockWriter out_;
    GpxColumns columns_;
    bool first_ = true;
    std::string fittedLatitude_, fittedLongitude_; // coordinates too long for readers, cut
};

} // namespace conversion
