/*
 * Produces the fixed pieces of KML text that the documents put together: the head with its
 * namespaces, the red line style, the placemark's start and the geometry's settings. Every line
 * ends in CR LF, and the names taken from a KmlLook are XML-escaped.
 */
#include "conversion/documents/kml_document_text.h"

#include "conversion/documents/xml_text.h"

namespace conversion {

// Any value outside the three cases gives an empty view.
std::string_view AltitudeModeOf(AltitudeSource altitude) {
    switch (altitude) {
    case AltitudeSource::Ground: return "clampToGround";
    case AltitudeSource::Agl: return "relativeToGround";
    case AltitudeSource::Msl: return "absolute";
    }
    return {};
}

std::string KmlHead(const KmlLook& look) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    // gx: is declared only when asked for, and a document writing gx:Track needs it.
    out += look.ogcNamespace ? "<kml xmlns=\"http://www.opengis.net/kml/2.2\""
                             : "<kml xmlns=\"http://earth.google.com/kml/2.2\"";
    if (look.gxNamespace) out += " xmlns:gx=\"http://www.google.com/kml/ext/2.2\"";
    out +=
        ">\r\n"
        " <Document>\r\n"
        "  <name>" +
        XmlText(look.name) + "</name>\r\n";
    return out;
}

std::string KmlStart(const KmlLook& look) {
    std::string out = KmlHead(look);
    // This id must match the one kStyleUrl refers to, so the two change together.
    out +=
        "   <Style id=\"brelquin\">\r\n"
        "    <LineStyle>\r\n"
        "     <color>ff0000ff</color>\r\n"
        "     <width>5</width>\r\n"
        "    </LineStyle>\r\n";
    // the wall in the line's red at half opacity
    if (look.extrude)
        out +=
            "    <PolyStyle>\r\n"
            "     <color>7f0000ff</color>\r\n"
            "    </PolyStyle>\r\n";
    // The Style closes after the optional PolyStyle, so the wall's colour stays inside it.
    out += "   </Style>\r\n";
    return out;
}

std::string PlacemarkStart(const KmlLook& look) {
    return "  <Placemark>\r\n"
           "   <name>" +
           XmlText(look.trackName) + "</name>\r\n";
}

std::string GeometrySettings(const KmlLook& look) {
    std::string out = look.extrude ? "   <extrude>1</extrude>\r\n" : "";
    out +=
        "   <tessellate>1</tessellate>\r\n"
        "   <altitudeMode>";
    // The mode is written as given, for example a value from AltitudeModeOf.
    out += look.altitudeMode;
    out += "</altitudeMode>\r\n";
    return out;
}

} // namespace conversion
