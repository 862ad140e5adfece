/*
 * Turns the bands of a BandScale into colours and writes colours out as text. A band's colour
 * comes from one of two fixed 16-entry ramps. The sequential ramp is indexed by the band's place
 * among the scale's bands, and the diverging ramp by where the band's centre falls within
 * −reach..reach. Colours are written as "#rrggbb" for legends, or in KML's alpha-first, blue-first
 * order.
 */
#include "conversion/flight/colour_ramp.h"

#include <initializer_list>

namespace conversion {

namespace {

std::string HexDigits(std::initializer_list<std::uint8_t> values) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Each byte becomes two lowercase digits, high nibble first: 0x1a gives "1a".
    for (const std::uint8_t value : values) (text += digits[value >> 4]) += digits[value & 0x0f];
    return text;
}

} // namespace

std::string Colour::Hex() const { return '#' + HexDigits({red, green, blue}); }

std::string Colour::Kml(std::uint8_t alpha) const { return HexDigits({alpha, blue, green, red}); }

const ColourRamp& SequentialRamp() {
    static const ColourRamp ramp = {{
        {0x44, 0x01, 0x54},
        {0x48, 0x1a, 0x6c},
        {0x47, 0x2f, 0x7d},
        {0x41, 0x44, 0x87},
        {0x39, 0x56, 0x8c},
        {0x31, 0x68, 0x8e},
        {0x2a, 0x78, 0x8e},
        {0x23, 0x88, 0x8e},
        {0x1f, 0x98, 0x8b},
        {0x22, 0xa8, 0x84},
        {0x35, 0xb7, 0x79},
        {0x54, 0xc5, 0x68},
        {0x7a, 0xd1, 0x51},
        {0xa5, 0xdb, 0x36},
        {0xd2, 0xe2, 0x1b},
        {0xfd, 0xe7, 0x25},
    }};
    return ramp;
}

const ColourRamp& DivergingRamp() {
    static const ColourRamp ramp = {{
        {0x08, 0x30, 0x6b},
        {0x08, 0x51, 0x9c},
        {0x21, 0x71, 0xb5},
        {0x42, 0x92, 0xc6},
        {0x6b, 0xae, 0xd6},
        {0x9e, 0xca, 0xe1},
        {0xc6, 0xdb, 0xef},
        {0xde, 0xeb, 0xf7},
        {0xfe, 0xe0, 0xd2},
        {0xfc, 0xbb, 0xa1},
        {0xfc, 0x92, 0x72},
        {0xfb, 0x6a, 0x4a},
        {0xef, 0x3b, 0x2c},
        {0xcb, 0x18, 0x1d},
        {0xa5, 0x0f, 0x15},
        {0x67, 0x00, 0x0d},
    }};
    return ramp;
}

// With count 4, band 1 gives (16 + 8) / 4 = 6. With count 16, each band gets its own entry, and a
// single band gets entry 8.
int SequentialEntry(int band, int count) { return (16 * band + 8) / count; }

int DivergingEntry(const Decimal& centre, const Decimal& reach) {
    // A reach of zero would let every step of the loop below pass for a centre at or above zero,
    // so the middle entry is taken directly.
    if (reach.IsZero()) return 8;
    // the entry is ⌊8·(centre/m + 1)⌋: the most k for which k·m ≤ 8·(centre + m),
    // found without dividing so that a centre on a sixteenth's edge counts exactly
    const Decimal scaled = (centre + reach) * Decimal::FromInteger(8);
    int entry = 0;
    while (entry < 15 && reach * Decimal::FromInteger(entry + 1) <= scaled) ++entry;
    return entry;
}

Colour BandColour(const BandScale& scale, int band, RampKind ramp) {
    if (ramp == RampKind::Diverging)
        return DivergingRamp()[DivergingEntry(scale.Centre(band), scale.Reach())];
    return SequentialRamp()[SequentialEntry(band, scale.Count())];
}

} // namespace conversion
