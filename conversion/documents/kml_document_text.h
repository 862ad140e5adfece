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
};

// KML's altitude mode for a track at `altitude`.
std::string_view AltitudeModeOf(AltitudeSource altitude);

// From the XML declaration to the end of the document's Style.
std::string KmlStart(const KmlLook& look);

// The Placemark's start: its name, with its styleUrl to follow.
constexpr std::string_view kPlacemarkStart =
    "  <Placemark>\r\n"
    "   <name>Flight</name>\r\n";
constexpr std::string_view kStyleUrl = "   <styleUrl>#brelquin</styleUrl>\r\n";

// A geometry's settings before its points: extrude, tessellate, altitudeMode.
std::string GeometrySettings(const KmlLook& look);

constexpr std::string_view kDocumentEnd =
    "  </Placemark>\r\n"
    " </Document>\r\n"
    "</kml>\r\n";

} // namespace conversion
