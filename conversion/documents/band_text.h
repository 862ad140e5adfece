#pragma once

#include "conversion/documents/kml_document_text.h"
#include "conversion/flight/band_scale.h"
#include "conversion/flight/colour_ramp.h"

#include <string>
#include <string_view>

namespace conversion {

// The text of a coloured track's bands, line by line, CR LF after each.

// Band `band`'s Style id among mode `mode`'s: "m1b3".
std::string BandStyleId(int mode, int band);
// One Style per band: the line in the band's colour, 4 wide, and with the
// look's wall a PolyStyle of the same colour half transparent.
std::string BandStyles(const BandScale& scale, RampKind ramp, int mode, const KmlLook& look);
// The legend as an HTML table, highest band first: a cell in each band's
// colour and its label; "no values" without a scale.
std::string LegendHtml(const BandScale* scale, RampKind ramp, std::string_view unit);
// A line's Placemark up to its first coordinate, named `name`, styled by the
// Style `style`, with the look's geometry settings; kRunEnd ends it.
std::string LineStart(std::string_view name, std::string_view style, const KmlLook& look);
// A run's: named by its band's label, styled by its band's Style.
std::string RunStart(const BandScale& scale, int mode, int band, std::string_view unit, const KmlLook& look);
constexpr std::string_view kRunEnd =
    "     </coordinates>\r\n"
    "    </LineString>\r\n"
    "   </Placemark>\r\n";

} // namespace conversion
