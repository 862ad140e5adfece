#include "conversion/gpx_document.h"

#include "conversion/xml_value.h"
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
    const std::size_t point = text.find_first_of(".,");
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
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
    throw platform::Error("line " + std::to_string(point.lineNumber) + ": " + std::string(what) + " \"" +
                          std::string(value) + "\" is not a decimal number " + std::string(range));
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

void GpxDocument::PutElement(std::string_view open, std::string_view value, std::string_view close) {
    const std::size_t bound = open.size() + XmlSizeBound(value.size()) + close.size();
    if (bound > BlockWriter::kBlockSize) {
        out_.Put(open);
        out_.PutCoordinate(value); // a checked number, nothing to escape
        out_.Put(close);
        return;
    }
    char* const start = out_.Room(bound);
    char* out = start + open.copy(start, open.size());
    out = CopyXmlValue(out, value);
    out += close.copy(out, close.size());
    out_.Advance(static_cast<std::size_t>(out - start));
}

void GpxDocument::Add(const TrackPoint& point) {
    if (!IsGpxLatitude(point.latitude)) BadCoordinate(point, "latitude", point.latitude, "from -90 to 90");
    if (!IsGpxLongitude(point.longitude))
        BadCoordinate(point, "longitude", point.longitude, "from -180 up to 180");
    PutElement("   <trkpt lat=\"", point.latitude, "\"");
    PutElement(" lon=\"", point.longitude, "\">\r\n");
    if (auto ele = Value(point, columns_.elevation, IsGpxDecimal)) PutElement("    <ele>", *ele, "</ele>\r\n");
    if (!point.time.empty()) PutElement("    <time>", point.time, "</time>\r\n");
    if (auto sat = Value(point, columns_.satellites, IsNonNegativeInteger))
        PutElement("    <sat>", *sat, "</sat>\r\n");
    if (auto hdop = Value(point, columns_.hdop, IsGpxDecimal)) PutElement("    <hdop>", *hdop, "</hdop>\r\n");
    out_.Put("   </trkpt>\r\n");
}

void GpxDocument::Finish() {
    out_.Put("  </trkseg>\r\n"
             " </trk>\r\n"
             "</gpx>\r\n");
    out_.Close();
}

} // namespace conversion
