/*
 * Builds the text of a single flight: its figures as an HTML table or as plain lines, the opening
 * of its KML Folder, and a Placemark for each of its marks. MarksOf names the take-off, landing
 * and highest point and points into the figures, and the GPX waypoints use it as well.
 */
#include "conversion/documents/flight_text.h"

#include "conversion/documents/xml_text.h"
#include "conversion/flight/flight_names.h"

#include <charconv>

namespace conversion {

std::string FiguresHtml(const std::vector<FigureRow>& rows) {
    std::string html = "<table>";
    for (const FigureRow& row : rows)
        html += "<tr><td>" + XmlText(row.label) + "</td><td>" + XmlText(row.value) + "</td></tr>";
    // Each cell is escaped here, and FlightFolderStart escapes the whole table once more.
    return html + "</table>";
}

std::string FiguresLines(const std::vector<FigureRow>& rows) {
    std::string lines;
    // CR LF goes only between lines, never after the last one.
    for (const FigureRow& row : rows)
        lines += (lines.empty() ? "" : "\r\n") + XmlText(row.label) + ": " + XmlText(row.value);
    return lines;
}

// Escaping the table a second time puts its HTML into the description as text, for the viewer to
// show as a table.
std::string FlightFolderStart(std::uint64_t number, const FlightFigures& figures) {
    return "   <Folder>\r\n"
           "    <name>" +
           XmlText(NumberedFlightName(number, figures.takeOff.time, figures.landing.time)) +
           "</name>\r\n"
           "    <description>" +
           XmlText(FiguresHtml(FigureRows(figures))) + "</description>\r\n";
}

std::vector<FlightMark> MarksOf(const FlightFigures& figures) {
    // The marks point into `figures`, so `figures` must outlive them.
    const FlightPoint& highest = figures.highest;
    // The highest mark is named by its Alt_MSL where that was read, and otherwise by its altitude.
    return {{TakeOffName(figures.takeOff.time), &figures.takeOff},
            {LandingName(figures.landing.time), &figures.landing},
            {HighestName(highest.altitudeMsl.value_or(highest.altitude)), &highest}};
}

std::string ShortestText(double value) {
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same double, and 32
    // characters are enough for any double.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string FlightMarks(const FlightFigures& figures, const KmlLook& look) {
    std::string out;
    for (const FlightMark& mark : MarksOf(figures)) {
        // KML takes longitude, latitude and height in that order, comma-separated; the height here
        // is the track's altitude, not Alt_MSL.
        const FlightPoint& point = *mark.point;
        out +=
            "   <Placemark>\r\n"
            "    <name>" +
            XmlText(mark.name) +
            "</name>\r\n"
            "    <Point>\r\n"
            "     <altitudeMode>" +
            std::string(look.altitudeMode) +
            "</altitudeMode>\r\n"
            "     <coordinates>" +
            ShortestText(point.longitude) + "," + ShortestText(point.latitude) + "," +
            ShortestText(point.altitude) +
            "</coordinates>\r\n"
            "    </Point>\r\n"
            "   </Placemark>\r\n";
    }
    return out;
}

} // namespace conversion
