#pragma once

#include "conversion/flight/band_scale.h"
#include "conversion/flight/exact_decimal.h"

#include <array>
#include <cstdint>
#include <string>

namespace conversion {

// An sRGB colour.
struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;

    // "#rrggbb", as a legend writes it.
    std::string Hex() const;
    // KML's own order, aabbggrr, with the given opacity.
    std::string Kml(std::uint8_t alpha = 0xff) const;
    friend bool operator==(const Colour&, const Colour&) = default;
};

using ColourRamp = std::array<Colour, 16>;

// Altitude's, speed's and a column's: viridis in 16 even steps, from dark
// blue-violet (low) to bright yellow (high), perceptually even.
const ColourRamp& SequentialRamp();
// Climb's: ColorBrewer's Blues for sink and Reds for climb, each in its eight
// darker classes, meeting in their palest at zero.
const ColourRamp& DivergingRamp();

// The sequential ramp's entry for band `band` of `count`:
// round((band + 0.5)·16/count − 0.5), a half rounded up.
int SequentialEntry(int band, int count);
// The diverging ramp's entry for a climb band centred at `centre`, over the
// scale's reach m: the one whose sixteenth of −m..m holds the centre, the end
// ones for centres beyond it.
int DivergingEntry(const Decimal& centre, const Decimal& reach);

// A band's colour: climb's from the diverging ramp by its centre, any other's
// from the sequential ramp by its place.
enum class RampKind { Sequential, Diverging };
Colour BandColour(const BandScale& scale, int band, RampKind ramp);

} // namespace conversion
