#pragma once

#include "conversion/documents/kml_document_text.h"
#include "conversion/flight/flight_figures.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The text of a flight apart, line by line, CR LF after each.

// The figures as an HTML table, a row each (see FigureRows).
std::string FiguresHtml(const std::vector<FigureRow>& rows);
// The figures as plain lines, "Label: value", escaped, CR LF between them.
std::string FiguresLines(const std::vector<FigureRow>& rows);

// Flight `number`'s Folder up to its features: its name and its figures.
std::string FlightFolderStart(std::uint64_t number, const FlightFigures& figures);
constexpr std::string_view kFlightFolderEnd = "   </Folder>\r\n";

// The flight's take-off, landing and highest point, a Placemark each, at the
// track's height as the look places it.
std::string FlightMarks(const FlightFigures& figures, const KmlLook& look);

// A mark's name and place, as both documents write them.
struct FlightMark {
    std::string name;
    const FlightPoint* point;
};
std::vector<FlightMark> MarksOf(const FlightFigures& figures);
// A coordinate or height in its shortest form that reads back as it.
std::string ShortestText(double value);

} // namespace conversion
