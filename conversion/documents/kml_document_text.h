#pragma once

#include "conversion/documents/altitude_source.h"

#include <string>
#include <string_view>

namespace conversion {

// The text that the KML documents share, line by line, CR LF after each.

// How a document's head looks.
struct KmlLook {
    bool ogcNamespace = false; // the OGC's namespace, for documents the window cannot write
    bool gxNamespace = false;  // Google's extensions declared as gx:
    bool extrude = false;      // a wall under the track, drawn by a PolyStyle
    std::string_view altitudeMode = "clampToGround";
    // the Document's name: the log's file name where the window cannot write the document
    std::string name = "Tarnlevik";
    std::string trackName = "Flight"; // the track's placemark
    // a timed track's placemark by its day and span in UTC instead (see FlightName)
    bool trackNamedByTime = false;
};

// KML's altitude mode for a track at `altitude`.
std::string_view AltitudeModeOf(AltitudeSource altitude);

// From the XML declaration to the Document's name.
std::string KmlHead(const KmlLook& look);
// From the XML declaration to the end of the document's Style.
std::string KmlStart(const KmlLook& look);

// The Placemark's start: its name, with its styleUrl to follow.
std::string PlacemarkStart(const KmlLook& look);
constexpr std::string_view kStyleUrl = "   <styleUrl>#brelquin</styleUrl>\r\n";

// A geometry's settings before its points: extrude, tessellate, altitudeMode.
std::string GeometrySettings(const KmlLook& look);

constexpr std::string_view kDocumentEnd =
    "  </Placemark>\r\n"
    " </Document>\r\n"
    "</kml>\r\n";

} // namespace conversion
