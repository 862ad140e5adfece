#include "conversion/gpx_document.h"

#include "conversion/coordinate_copy.h"
#include "conversion/errors.h"
#include "conversion/xml_text.h"
#include "platform/error.h"

#include <string>

namespace conversion {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point among them, the decimal comma counting as one.
bool IsUnsignedDecimal(std::string_view text) {
    bool digit = false, point = false;
    for (char c : text) {
        if (IsDigit(c)) digit = true;
        else if ((c == '.' || c == ',') && !point) point = true;
        else return false;
    }
    return digit;
}

// Whether a decimal's size is at most `limit` (below it when `inclusive` is
// false), read from its digits so that no rounding lets 90.0000000000000001 by.
bool WithinLimit(std::string_view text, int limit, bool inclusive) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    std::size_t point = 0;
    while (point < text.size() && text[point] != '.' && text[point] != ',') ++point;
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == text.size() ? "" : text.substr(point + 1);
    while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
    if (whole.size() > 3) return false;
    int value = 0;
    for (char c : whole) value = value * 10 + (c - '0');
    if (value != limit) return value < limit;
    return inclusive && fraction.find_first_not_of('0') == std::string_view::npos;
}

bool IsNonNegativeInteger(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

[[noreturn]] void BadCoordinate(const TrackPoint& point, std::string_view what, std::string_view value,
                                std::string_view range) {
    throw LineError(platform::Error(std::string(what) + " \"" + std::string(value) +
                                    "\" is not a decimal number " + std::string(range)),
                    point.lineNumber);
}

} // namespace

bool IsGpxDecimal(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    return IsUnsignedDecimal(text);
}

bool IsGpxLatitude(std::string_view text) { return IsGpxDecimal(text) && WithinLimit(text, 90, true); }

bool IsGpxLongitude(std::string_view text) {
    if (!IsGpxDecimal(text)) return false;
    // -180 is a longitude, 180 is not
    return WithinLimit(text, 180, text[0] == '-');
}

GpxDocument::GpxDocument(ByteSink& sink, std::string_view trackName, const GpxColumns& columns)
    : out_(sink), columns_(columns) {
    out_.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<gpx version=\"1.1\" creator=\"Trasolin " TRASOLIN_VERSION "\""
             " xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
             " <trk>\r\n"
             "  <name>" + XmlText(trackName) + "</name>\r\n"
             "  <trkseg>\r\n");
}

std::optional<std::string_view> GpxDocument::Value(const TrackPoint& point,
                                                   const std::optional<std::size_t>& field,
                                                   bool (*accepts)(std::string_view)) const {
    if (!field || *field >= point.fields->Count()) return std::nullopt;
    const std::string_view value = point.fields->Get(*field);
    if (!accepts(value)) return std::nullopt;
    return value;
}

void GpxDocument::Add(const TrackPoint& point) {
    if (!IsGpxLatitude(point.latitude)) BadCoordinate(point, "latitude", point.latitude, "from -90 to 90");
    if (!IsGpxLongitude(point.longitude))
        BadCoordinate(point, "longitude", point.longitude, "from -180 up to 180");
    const std::optional<std::string_view> ele = Value(point, columns_.elevation, IsGpxDecimal);
    const std::optional<std::string_view> sat = Value(point, columns_.satellites, IsNonNegativeInteger);
    const std::optional<std::string_view> hdop = Value(point, columns_.hdop, IsGpxDecimal);

    // the point in one piece, its values being checked numbers that need no escaping
    constexpr std::string_view kParts[] = {"   <trkpt lat=\"", "\" lon=\"",    "\">\r\n",
                                           "    <ele>",        "</ele>\r\n",  "    <time>",
                                           "</time>\r\n",      "    <sat>",    "</sat>\r\n",
                                           "    <hdop>",       "</hdop>\r\n", "   </trkpt>\r\n"};
    std::size_t size = point.latitude.size() + point.longitude.size() + point.time.size();
    for (std::string_view part : kParts) size += part.size();
    for (const auto& value : {ele, sat, hdop}) size += value ? value->size() : 0;
    if (size > BlockWriter::kBlockSize) return PutLongPoint(point, ele, sat, hdop);
    char* const start = out_.Room(size);
    char* out = start;
    auto put = [&](std::string_view text) { out += text.copy(out, text.size()); };
    auto element = [&](std::string_view open, std::string_view value, std::string_view close) {
        put(open);
        out = CopyCoordinate(out, value);
        put(close);
    };
    put(kParts[0]);
    out = CopyCoordinate(out, point.latitude);
    put(kParts[1]);
    out = CopyCoordinate(out, point.longitude);
    put(kParts[2]);
    if (ele) element(kParts[3], *ele, kParts[4]);
    if (!point.time.empty()) element(kParts[5], point.time, kParts[6]);
    if (sat) element(kParts[7], *sat, kParts[8]);
    if (hdop) element(kParts[9], *hdop, kParts[10]);
    put(kParts[11]);
    out_.Advance(static_cast<std::size_t>(out - start));
}

void GpxDocument::PutLongPoint(const TrackPoint& point, const std::optional<std::string_view>& ele,
                               const std::optional<std::string_view>& sat,
                               const std::optional<std::string_view>& hdop) {
    auto element = [&](std::string_view open, std::string_view value, std::string_view close) {
        out_.Put(open);
        out_.PutWithPoints(value);
        out_.Put(close);
    };
    element("   <trkpt lat=\"", point.latitude, "\"");
    element(" lon=\"", point.longitude, "\">\r\n");
    if (ele) element("    <ele>", *ele, "</ele>\r\n");
    if (!point.time.empty()) element("    <time>", point.time, "</time>\r\n");
    if (sat) element("    <sat>", *sat, "</sat>\r\n");
    if (hdop) element("    <hdop>", *hdop, "</hdop>\r\n");
    out_.Put("   </trkpt>\r\n");
}

void GpxDocument::Finish() {
    out_.Put("  </trkseg>\r\n"
             " </trk>\r\n"
             "</gpx>\r\n");
    out_.Close();
}

} // namespace conversion
