/*
 * Builds a coloured track's band text as strings: one Style per band, with a line and optionally a
 * wall, and an HTML legend table. Both take each band's colour from BandColour with the same scale
 * and ramp, so a band's legend cell matches its Style.
 */
#include "conversion/documents/band_text.h"

#include "conversion/documents/xml_text.h"

#include <cstdio>

namespace conversion {

std::string BandStyleId(int mode, int band) {
    // 32 bytes hold "m", "b", two ints of at most 11 characters each and the NUL, so snprintf
    // never cuts the id: mode 1, band 3 gives "m1b3".
    char id[32];
    std::snprintf(id, sizeof id, "m%db%d", mode, band);
    return id;
}

std::string BandStyles(const BandScale& scale, RampKind ramp, int mode, const KmlLook& look) {
    std::string out;
    for (int band = 0; band < scale.Count(); ++band) {
        const Colour colour = BandColour(scale, band, ramp);
        out += "  <Style id=\"" + BandStyleId(mode, band) +
               "\">\r\n"
               "   <LineStyle>\r\n"
               "    <color>" +
               colour.Kml() +
               "</color>\r\n"
               "    <width>4</width>\r\n"
               "   </LineStyle>\r\n";
        // The wall is written only when the look extrudes, in the line's colour given alpha 0x7f.
        if (look.extrude)
            out +=
                "   <PolyStyle>\r\n"
                "    <color>" +
                colour.Kml(0x7f) +
                "</color>\r\n"
                "   </PolyStyle>\r\n";
        out += "  </Style>\r\n";
    }
    return out;
}

std::string LegendHtml(const BandScale* scale, RampKind ramp, std::string_view unit) {
    // A missing scale, or one with no bands, gives the text "no values" instead of a table.
    if (!scale || scale->Count() == 0) return "no values";
    std::string html = "<table>";
    // Counting down puts the highest band in the top row; each label is escaped as XML text.
    for (int band = scale->Count() - 1; band >= 0; --band)
        html += "<tr><td style=\"background-color:" + BandColour(*scale, band, ramp).Hex() +
                ";width:2em\">&#160;</td><td>" + XmlText(scale->Label(band, unit)) + "</td></tr>";
    return html + "</table>";
}

} // namespace conversion
