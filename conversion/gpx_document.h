#pragma once

#include "conversion/block_writer.h"
#include "conversion/track_document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Where a GPX point's optional values stand among a record's fields.
struct GpxColumns {
    std::optional<std::size_t> elevation; // Alt_MSL: GPX elevations are above sea level
    std::optional<std::size_t> satellites;
    std::optional<std::size_t> hdop;
};

// A GPX 1.1 document with one track of one segment, a trkpt per point; CR LF
// line ends.
class GpxDocument : public TrackDocument {
public:
    GpxDocument(ByteSink& sink, std::string_view trackName, const GpxColumns& columns);
    // Throws for a latitude or longitude that is no decimal number in range,
    // naming the line. An elevation, satellite count or HDOP that GPX cannot
    // take is left out of the point.
    void Add(const TrackPoint& point) override;
    void Finish() override;

private:
    // A point larger than a block, a piece at a time.
    void PutLongPoint(const TrackPoint& point, const std::optional<std::string_view>& ele,
                      const std::optional<std::string_view>& sat, const std::optional<std::string_view>& hdop);

    BlockWriter out_;
    GpxColumns columns_;
};

// XML Schema's decimal, after a decimal comma has become a point: "-12.5", "7", ".5".
bool IsGpxDecimal(std::string_view text);
// A latitude from -90 to 90, a longitude from -180 up to, not including, 180.
bool IsGpxLatitude(std::string_view text);
bool IsGpxLongitude(std::string_view text);

} // namespace conversion
