#pragma once

// The track documents a run must write, spelt out apart from the writers, for
// the tests and the fuzz targets to hold them to.

#include <string>

namespace testing_support {

// From the XML declaration to the Style's end: the root element with its
// namespace attributes, the Document's name, and the wall's PolyStyle when
// `wall` is set.
inline std::string ExpectedDocumentStart(
    const std::string& namespaces = "xmlns=\"http://earth.google.com/kml/2.2\"", bool wall = false,
    const std::string& name = "Tarnlevik") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<kml " +
           namespaces +
           ">\r\n"
           " <Document>\r\n"
           "  <name>" +
           name +
           "</name>\r\n"
           "   <Style id=\"brelquin\">\r\n"
           "    <LineStyle>\r\n"
           "     <color>ff0000ff</color>\r\n"
           "     <width>5</width>\r\n"
           "    </LineStyle>\r\n" +
           std::string(wall ? "    <PolyStyle>\r\n"
                              "     <color>7f0000ff</color>\r\n"
                              "    </PolyStyle>\r\n"
                            : "") +
           "   </Style>\r\n";
}

inline std::string ExpectedTrack(const std::string& coordinates, bool flat = true) {
    return ExpectedDocumentStart() +
           "  <Placemark>\r\n"
           "   <name>Flight</name>\r\n"
           "   <styleUrl>#brelquin</styleUrl>\r\n"
           "   <LineString>\r\n"
           "   <tessellate>1</tessellate>\r\n" +
           std::string(flat ? "   <altitudeMode>clampToGround</altitudeMode>\r\n"
                            : "   <altitudeMode>relativeToGround</altitudeMode>\r\n") +
           "    <coordinates>\r\n" + coordinates +
           "            </coordinates>\r\n"
           "   </LineString>\r\n"
           "  </Placemark>\r\n"
           " </Document>\r\n"
           "</kml>\r\n";
}

} // namespace testing_support
