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

} // namespace conversion
