/*
 * Writes a GPX 1.1 document from a log's points, either as one track or, with flights, as one
 * track per flight plus waypoints for each flight's take-off, landing and highest point. In the
 * measure passes the survey finds the flights and sums up their figures. StartPass() writes every
 * flight's waypoints before any track and then rewinds the figures, so that Add() can name and
 * describe each flight's track as it opens it. Coordinates, heights and counts that are too long
 * for XML Schema readers are shortened or left out, and a longitude of 180 is written as -180.
 */
#include "conversion/documents/gpx_document.h"

#include "conversion/documents/document_piece.h"
#include "conversion/documents/flight_text.h"
#include "conversion/flight/flight_names.h"
#include "conversion/flight/utc_seconds.h"
#include "conversion/documents/xml_text.h"
#include "conversion/log/log_value.h"

#include <algorithm>
#include <limits>
#include <string>

namespace conversion {
namespace {

// Digits below '0' wrap around in unsigned char, so a single comparison covers '0' to '9'.
bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Only a plus sign and digits are accepted, so an empty string or a lone "+" fails.
bool IsNonNegativeInteger(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// `field`'s value, where the point has it and `accepts` takes it.
template <class Accepts>
std::optional<std::string_view> Value(const TrackPoint& point, const std::optional<std::size_t>& field,
                                      Accepts accepts) {
    const std::optional<std::string_view> value = PointValue(point, field);
    if (!value || !accepts(*value)) return std::nullopt;
    return value;
}

// XML Schema's readers need take no more than 18 digits of a decimal (libxml2
// takes 24), so a longer value is left out where GPX lets it go.
constexpr std::size_t kMostDigits = 18;

[[gnu::noinline]] bool FitsReadersCounted(std::string_view value) {
    return static_cast<std::size_t>(std::count_if(value.begin(), value.end(), IsDigit)) <= kMostDigits;
}

inline bool FitsReaders(std::string_view value) {
    // A value of no more than 18 characters can hold no more than 18 digits, so counting is needed
    // only for longer ones.
    return value.size() <= kMostDigits || FitsReadersCounted(value);
}

// A coordinate too long for readers, its whole part's leading zeros left out
// and its fraction cut after the 18th digit: it moves by less than a nanometre.
[[gnu::noinline]] std::string_view CutCoordinate(std::string_view value, std::string& fitted) {
    fitted.clear();
    std::size_t at = 0;
    if (value[0] == '-' || value[0] == '+') fitted += value[at++];
    while (at + 1 < value.size() && value[at] == '0' && IsDigit(value[at + 1])) ++at;
    std::size_t digits = 0;
    // Non-digits are always copied, and copying stops at the 19th digit. For example,
    // "-12.3456789012345678901" becomes "-12.3456789012345678".
    for (; at < value.size() && (!IsDigit(value[at]) || digits < kMostDigits); ++at) {
        digits += IsDigit(value[at]);
        fitted += value[at];
    }
    return fitted;
}

inline std::string_view FittedCoordinate(std::string_view value, std::string& fitted) {
    return FitsReaders(value) ? value : CutCoordinate(value, fitted);
}

// GPX's longitudes run from -180 up to, not including, 180: 180 is written as -180.
std::string_view LongitudeSign(std::string_view& longitude) {
    // This is a quick check first: a value that could be 180 needs a '1' in its first or second
    // character.
    if (longitude.size() < 3 || (longitude[0] != '1' && longitude[1] != '1')) return {};
    Number number;
    // Only a positive value with a whole part of "180" gets the sign; for example, "+180" is
    // written as "-180".
    if (!ReadNumber(longitude, number) || number.whole != "180" || number.negative) return {};
    if (longitude[0] == '+') longitude.remove_prefix(1);
    return "-";
}

// `description` escaped already.
std::string TrackStart(std::string_view name, std::string_view description) {
    std::string out = " <trk>\r\n  <name>" + XmlText(name) + "</name>\r\n";
    // An empty description leaves out the desc element.
    if (!description.empty()) out += "  <desc>" + std::string(description) + "</desc>\r\n";
    return out + "  <trkseg>\r\n";
}
constexpr std::string_view kTrackEnd =
    "  </trkseg>\r\n"
    " </trk>\r\n";

// A flight's marks as waypoints, at Alt_MSL where the log has it.
std::string Waypoints(const FlightFigures& figures) {
    std::string out;
    for (const FlightMark& mark : MarksOf(figures)) {
        const FlightPoint& point = *mark.point;
        // GPX's longitudes stop short of 180
        const double longitude = point.longitude >= 180 ? point.longitude - 360 : point.longitude;
        const UtcFields time = UtcFieldsOf(point.time);
        out +=
            " <wpt lat=\"" + ShortestText(point.latitude) + "\" lon=\"" + ShortestText(longitude) + "\">\r\n";
        // A waypoint's ele is written only from Alt_MSL, so it is left out where the log lacks
        // that column.
        if (point.altitudeMsl) out += "  <ele>" + ShortestText(*point.altitudeMsl) + "</ele>\r\n";
        out += "  <time>" + time.Date() + "T" + time.Time() + "Z</time>\r\n  <name>" + XmlText(mark.name) +
               "</name>\r\n </wpt>\r\n";
    }
    return out;
}

} // namespace

GpxDocument::GpxDocument(ByteSink& sink, std::string_view trackName, const GpxColumns& columns,
                         std::optional<GpxFlights> flights)
    : out_(sink), columns_(columns) {
    out_.Put(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<gpx version=\"1.1\" creator=\"Trasolin " TRASOLIN_VERSION
        "\""
        " xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n");
    // With flights, each track is opened in Add() when its flight starts; without them, the single
    // track starts here.
    if (flights) survey_.emplace(flights->gapSeconds, flights->columns, flights->outputPath);
    else out_.Put(TrackStart(trackName, {}));
}

void GpxDocument::Measure(const TrackPoint& point) {
    // The second pass is needed only for the figures, so each point's motion is ignored.
    if (measurePass_ == 0) survey_->AddTime(point);
    else survey_->AddMotion(point, [](const Motion&) {});
}

void GpxDocument::StartPass(int) {
    const FlightBoundaries& boundaries = survey_->Boundaries();
    survey_->StartReading();
    // GPX puts waypoints before tracks, so every flight's marks are written first.
    for (std::uint64_t flight = 1; flight <= boundaries.Flights(); ++flight)
        out_.Put(Waypoints(survey_->NextFigures()));
    // This rewinds again so that Add() reads the figures from the first flight on.
    survey_->StartReading();
    flights_.emplace(boundaries);
}

void GpxDocument::Add(const TrackPoint& point) {
    // The comma operator advances the follower first and only then asks whether this point ends a
    // flight.
    const bool endsFlight = flights_ && (flights_->Next(), flights_->EndsFlight());
    // first_ is set at the first point and after each flight's end, so each flight's track opens
    // here with its figures as the description.
    if (flights_ && first_) {
        const FlightFigures& figures = survey_->NextFigures();
        out_.Put(
            TrackStart(NumberedFlightName(flights_->Flight(), figures.takeOff.time, figures.landing.time),
                       FiguresLines(FigureRows(figures))));
    }
    // A point that follows a loss of fix starts a new segment, unless it opens the track.
    if (point.afterNoFix && !first_) out_.Put("  </trkseg>\r\n  <trkseg>\r\n");
    first_ = false;
    const std::string_view latitude = FittedCoordinate(point.latitude, fittedLatitude_);
    std::string_view longitude = FittedCoordinate(point.longitude, fittedLongitude_);
    const std::string_view sign = LongitudeSign(longitude);
    std::optional<std::string_view> ele = point.altitude;
    // A height that is too long is left out, since GPX lets ele go.
    if (ele && !FitsReaders(*ele)) ele.reset();
    // A satellite count must be a whole number that is not negative and short enough to read.
    const std::optional<std::string_view> sat = Value(point, columns_.satellites, [](std::string_view value) {
        return IsNonNegativeInteger(value) && FitsReaders(value);
    });
    const std::optional<std::string_view> hdop = Value(point, columns_.hdop, [&](std::string_view value) {
        return IsNumber(value, columns_.commaIsPoint) && FitsReaders(value);
    });
    const std::optional<std::string_view> time =
        point.time.empty() ? std::nullopt : std::optional<std::string_view>(point.time);

    // the point's values are checked numbers that need no escaping
    PutPiece(out_, [&](auto& out) {
        auto element = [&](std::string_view open, const std::optional<std::string_view>& value,
                           std::string_view close) {
            if (!value) return;
            out.Put(open);
            PutValue(out, *value, true);
            out.Put(close);
        };
        out.Put("   <trkpt lat=\"");
        PutValue(out, latitude, true);
        out.Put("\" lon=\"");
        // The sign is empty except for a longitude of 180.
        out.Put(sign);
        PutValue(out, longitude, true);
        out.Put("\">\r\n");
        element("    <ele>", ele, "</ele>\r\n");
        element("    <time>", time, "</time>\r\n");
        element("    <sat>", sat, "</sat>\r\n");
        element("    <hdop>", hdop, "</hdop>\r\n");
        out.Put("   </trkpt>\r\n");
    });
    // The flight's track closes with its last point, and the next point opens the next flight's
    // track.
    if (endsFlight) {
        out_.Put(kTrackEnd);
        first_ = true;
    }
}

void GpxDocument::Finish() {
    // a track of its own, or one per flight, each ended with the flight
    if (!survey_) out_.Put(kTrackEnd);
    out_.Put("</gpx>\r\n");
    out_.Close();
}

} // namespace conversion
