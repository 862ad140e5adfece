/*
 * Writes a GPX document as track points arrive. The constructor puts the XML declaration, the gpx
 * root, a named trk and an open trkseg; Add puts one trkpt per point; Finish closes the segment,
 * the track and the root, then closes the writer. A point after a loss of fix starts a new trkseg,
 * except the very first point. A point is normally copied into one reserved block of the
 * BlockWriter, and one whose pieces could be larger than a block goes through PutLongPoint a piece
 * at a time.
 */
#include "conversion/gpx_document.h"

#include "conversion/coordinate_copy.h"
#include "conversion/log_value.h"
#include "conversion/xml_text.h"

#include <algorithm>
#include <limits>
#include <string>

namespace conversion {
namespace {

// The subtraction is taken as unsigned char, so bytes below '0' wrap round to large values and one
// compare covers both ends: '/' gives 255 and ':' gives 10, and both are refused.
bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// One or more decimal digits with an optional leading '+': "+12" and "0" pass, while "", "+", "-3"
// and "1.5" fail.
bool IsNonNegativeInteger(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// The point's pieces, copied where they go; each returns the end of its copy.
[[gnu::always_inline]] inline char* Put(char* out, std::string_view text) {
    return out + text.copy(out, text.size());
}
[[gnu::always_inline]] inline char* PutElement(char* out, std::string_view open, std::string_view value,
                                               std::string_view close) {
    return Put(CopyCoordinate(Put(out, open), value), close);
}

// `field`'s value, as values read, where the point has it and `accepts` takes it.
template <class Accepts>
std::optional<std::string_view> Value(const TrackPoint& point, const std::optional<std::size_t>& field,
                                      Accepts accepts) {
    // There is no value when the column is not known, or when the point has no more fields than
    // the index, as in a short record.
    if (!field || *field >= point.fields->Count()) return std::nullopt;
    const std::string_view value = ValueOf(point.fields->Get(*field));
    if (!accepts(value)) return std::nullopt;
    return value;
}

// GPX's longitudes run from -180 up to, not including, 180: 180 is written as -180.
std::string_view LongitudeSign(std::string_view& longitude) {
    // This cheap test comes before any parsing: "180", "+180" and "-180" each have a '1' in one of
    // their first two bytes, so a value without one cannot read 180.
    if (longitude.size() < 3 || (longitude[0] != '1' && longitude[1] != '1')) return {};
    Number number;
    // Only a non-negative value whose whole part reads 180 gets a sign; "-180" is already in range
    // and keeps its own.
    if (!ReadNumber(longitude, number) || number.whole != "180" || number.negative) return {};
    // The '+' is dropped so that the returned '-' takes its place, and "+180.0" is written as
    // "-180.0".
    if (longitude[0] == '+') longitude.remove_prefix(1);
    return "-";
}

} // namespace

// The trkseg opened here stays open for Add, and Finish closes it.
GpxDocument::GpxDocument(ByteSink& sink, std::string_view trackName, const GpxColumns& columns)
    : out_(sink), columns_(columns) {
    out_.Put(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<gpx version=\"1.1\" creator=\"Trasolin " TRASOLIN_VERSION
        "\""
        " xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
        " <trk>\r\n"
        "  <name>" +
        XmlText(trackName) +
        "</name>\r\n"
        "  <trkseg>\r\n");
}

void GpxDocument::Add(const TrackPoint& point) {
    // A point after a loss of fix closes the open segment and opens another, so the track breaks
    // where the fix was lost; the first point has no earlier segment to close.
    if (point.afterNoFix && !first_) out_.Put("  </trkseg>\r\n  <trkseg>\r\n");
    first_ = false;
    std::string_view longitude = point.longitude;
    const std::string_view sign = LongitudeSign(longitude);
    const std::optional<std::string_view>& ele = point.altitude;
    const std::optional<std::string_view> sat = Value(point, columns_.satellites, IsNonNegativeInteger);
    const std::optional<std::string_view> hdop = Value(point, columns_.hdop, IsNumber);

    // the point in one piece, its values being checked numbers that need no escaping
    static constexpr std::string_view kParts[] = {
        "   <trkpt lat=\"", "\" lon=\"", "\">\r\n",    "    <ele>",  "</ele>\r\n",  "    <time>",
        "</time>\r\n",      "    <sat>", "</sat>\r\n", "    <hdop>", "</hdop>\r\n", "   </trkpt>\r\n"};
    // The fixed text of a point that has every optional element is summed once: 111 bytes.
    static constexpr std::size_t kPartsSize = [] {
        std::size_t size = 0;
        for (std::string_view part : kParts) size += part.size();
        return size;
    }();
    // This is an upper bound, because the tags of absent elements count too, so the reservation is
    // never short; Advance then takes only what was written.
    std::size_t size =
        kPartsSize + point.latitude.size() + sign.size() + longitude.size() + point.time.size();
    for (const auto& value : {ele, sat, hdop}) size += value ? value->size() : 0;
    // A point that cannot fit in one block is written in pieces instead.
    if (size > BlockWriter::kBlockSize) return PutLongPoint(point, sign, longitude, ele, sat, hdop);
    char* const start = out_.Room(size);
    char* out = Put(start, kParts[0]);
    out = CopyCoordinate(out, point.latitude);
    out = Put(Put(out, kParts[1]), sign);
    out = CopyCoordinate(out, longitude);
    out = Put(out, kParts[2]);
    if (ele) out = PutElement(out, kParts[3], *ele, kParts[4]);
    if (!point.time.empty()) out = PutElement(out, kParts[5], point.time, kParts[6]);
    if (sat) out = PutElement(out, kParts[7], *sat, kParts[8]);
    if (hdop) out = PutElement(out, kParts[9], *hdop, kParts[10]);
    out = Put(out, kParts[11]);
    out_.Advance(static_cast<std::size_t>(out - start));
}

// Writes the same elements in the same order as Add, each through the writer's own Put and
// PutWithPoints, so no piece needs to fit in a block.
void GpxDocument::PutLongPoint(const TrackPoint& point, std::string_view sign, std::string_view longitude,
                               const std::optional<std::string_view>& ele,
                               const std::optional<std::string_view>& sat,
                               const std::optional<std::string_view>& hdop) {
    auto element = [&](std::string_view open, std::string_view value, std::string_view close) {
        out_.Put(open);
        out_.PutWithPoints(value);
        out_.Put(close);
    };
    element("   <trkpt lat=\"", point.latitude, "\"");
    // The sign from LongitudeSign is joined to the attribute's opening text, so it comes right
    // before the longitude.
    element(std::string(" lon=\"") + std::string(sign), longitude, "\">\r\n");
    if (ele) element("    <ele>", *ele, "</ele>\r\n");
    if (!point.time.empty()) element("    <time>", point.time, "</time>\r\n");
    if (sat) element("    <sat>", *sat, "</sat>\r\n");
    if (hdop) element("    <hdop>", *hdop, "</hdop>\r\n");
    out_.Put("   </trkpt>\r\n");
}

// Closes the last trkseg left open by the constructor or Add, then the track and the root, and
// closes the writer so its blocks reach the sink.
void GpxDocument::Finish() {
    out_.Put(
        "  </trkseg>\r\n"
        " </trk>\r\n"
        "</gpx>\r\n");
    out_.Close();
}

} // namespace conversion
