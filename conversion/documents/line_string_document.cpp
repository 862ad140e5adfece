/*
 * Writes a KML line string document: the constructor puts everything up to the opening coordinates
 * tag, Draw() adds a line per record, and Finish() puts the end and closes the sink.
 */
#include "conversion/documents/line_string_document.h"

namespace conversion {

KmlLook LineStringLook(AltitudeSource altitude, bool extrude) {
    KmlLook look;
    // Example: Agl without a wall keeps the older namespace, while Msl, or any wall, takes the
    // OGC's.
    look.ogcNamespace = altitude == AltitudeSource::Msl || extrude;
    look.extrude = extrude;
    look.altitudeMode = AltitudeModeOf(altitude);
    return look;
}

// The head is written here, so every Draw() comes after it.
LineStringDocument::LineStringDocument(ByteSink& sink, const KmlLook& look) : out_(sink) {
    out_.Put(KmlStart(look));
    out_.Put(PlacemarkStart(look));
    out_.Put(kStyleUrl);
    out_.Put("   <LineString>\r\n");
    out_.Put(GeometrySettings(look));
    out_.Put("    <coordinates>\r\n");
}

void LineStringDocument::Finish() {
    out_.Put(
        "            </coordinates>\r\n"
        "   </LineString>\r\n");
    out_.Put(kDocumentEnd);
    // Closing comes last, once the document's end is in the writer.
    out_.Close();
}

} // namespace conversion
