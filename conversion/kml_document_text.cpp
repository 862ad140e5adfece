/*
 * Puts the KML text that the track documents share. PutKmlStart writes the XML declaration, the
 * kml root in the namespace the look asks for, the Document and its one style. PutGeometrySettings
 * writes the settings that go inside the track's geometry element.
 */
#include "conversion/kml_document_text.h"

namespace conversion {

void PutKmlStart(BlockWriter& out, const KmlLook& look) {
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    out.Put(look.ogcNamespace ? "<kml xmlns=\"http://www.opengis.net/kml/2.2\""
                              : "<kml xmlns=\"http://earth.google.com/kml/2.2\"");
    // The gx prefix is declared only when the look asks for it, as a gx:Track needs.
    if (look.gxNamespace) out.Put(" xmlns:gx=\"http://www.google.com/kml/ext/2.2\"");
    out.Put(">\r\n"
            " <Document>\r\n"
            "  <name>Tarnlevik</name>\r\n"
            "   <Style id=\"brelquin\">\r\n"
            "    <LineStyle>\r\n"
            "     <color>ff0000ff</color>\r\n"
            "     <width>5</width>\r\n"
            "    </LineStyle>\r\n");
    // the wall in the line's red at half opacity
    if (look.extrude)
        out.Put("    <PolyStyle>\r\n"
                "     <color>7f0000ff</color>\r\n"
                "    </PolyStyle>\r\n");
    out.Put("   </Style>\r\n");
}

void PutGeometrySettings(BlockWriter& out, const KmlLook& look) {
    // extrude is written only when set, matching the PolyStyle that PutKmlStart adds for the wall.
    if (look.extrude) out.Put("   <extrude>1</extrude>\r\n");
    out.Put("   <tessellate>1</tessellate>\r\n"
            "   <altitudeMode>");
    out.Put(look.altitudeMode);
    out.Put("</altitudeMode>\r\n");
}

} // namespace conversion
