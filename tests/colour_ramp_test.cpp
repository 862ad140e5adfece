/*
 * Tests the colours a coloured track uses. Colour writes itself as HTML hex or in KML's
 * alpha-blue-green-red order. The sequential ramp runs dark to bright and the diverging one blue
 * through pale to red. SequentialEntry and DivergingEntry choose a ramp entry for a band, and
 * BandColour combines them with a BandScale.
 */
#include "conversion/flight/colour_ramp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using conversion::BandScale;
using conversion::Colour;
using conversion::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text).value(); }

// Relative luminance by sRGB's primaries, near enough to order lightness.
double Luminance(const Colour& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; }

// KML reverses the byte order and puts alpha first, ff by default: 44 01 54 becomes ff540144.
TEST(ColourRampTest, HexForTheLegendAndKmlOrder) {
    const Colour violet{0x44, 0x01, 0x54};
    EXPECT_EQ(violet.Hex(), "#440154");
    EXPECT_EQ(violet.Kml(), "ff540144");
    EXPECT_EQ(violet.Kml(0x80), "80540144");
    EXPECT_EQ((Colour{0xfd, 0xe7, 0x25}).Hex(), "#fde725");
}

TEST(ColourRampTest, SequentialRunsFromDarkToBright) {
    const auto& ramp = conversion::SequentialRamp();
    for (std::size_t i = 0; i + 1 < ramp.size(); ++i)
        EXPECT_LT(Luminance(ramp[i]), Luminance(ramp[i + 1])) << i;
    EXPECT_GT(ramp.front().blue, ramp.front().green); // cool at the low end
    EXPECT_GT(ramp.back().red, ramp.back().blue);     // warm at the high
}

// Sixteen entries: the first eight bluer than red and the last eight redder, lightness rising to
// the middle and falling after it.
TEST(ColourRampTest, DivergingRunsFromBlueThroughPaleToRed) {
    const auto& ramp = conversion::DivergingRamp();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_GT(ramp[i].blue, ramp[i].red) << i;
        EXPECT_GT(ramp[15 - i].red, ramp[15 - i].blue) << 15 - i;
    }
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_LT(Luminance(ramp[i]), Luminance(ramp[i + 1])) << i;
        EXPECT_GT(Luminance(ramp[8 + i]), Luminance(ramp[9 + i])) << 8 + i;
    }
    // Both middle entries are light on the 0..255 scale, so values near zero look pale.
    EXPECT_GT(Luminance(ramp[7]), 220); // pale on either side of zero
    EXPECT_GT(Luminance(ramp[8]), 220);
}

// Each band takes the entry at its centre fraction (band + 0.5) / count of the 16 entries, rounded
// down. For 9 bands, band 5 gives 5.5 / 9 × 16 ≈ 9.8, so entry 9.
TEST(ColourRampTest, BandsSpreadOverTheSequentialRamp) {
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {8}},
        {2, {4, 12}},
        {8, {1, 3, 5, 7, 9, 11, 13, 15}},
        {9, {0, 2, 4, 6, 8, 9, 11, 13, 15}},
        {12, {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15}},
        {16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const auto& [count, entries] : cases) {
        std::vector<int> got;
        for (int band = 0; band < count; ++band) got.push_back(conversion::SequentialEntry(band, count));
        EXPECT_EQ(got, entries) << count << " bands";
    }
}

// An entry is (centre / reach + 1) × 8, rounded down and held to 0..15. Centre 0.5 over 5.2 gives
// 8.77, so entry 8. Centre −5.5 gives below 0, so entry 0.
TEST(ColourRampTest, ClimbBandsTakeTheirCentresOverM) {
    // −3.7..5.2: m = 5.2, bands −6..6, centres −5.5..5.5
    const BandScale climb = BandScale::Symmetric(D("-3.7"), D("5.2"));
    std::vector<int> entries;
    for (int band = 0; band < climb.Count(); ++band)
        entries.push_back(conversion::DivergingEntry(climb.Centre(band), climb.Reach()));
    EXPECT_EQ(entries, (std::vector<int>{0, 1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 15}));

    // Exact decimals matter here: −2.6 / 5.2 lands on 4 exactly, while a hair below it falls to 3.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"0", "1", 8},      // no climb at all: the pale red above zero
        {"-2.6", "5.2", 4}, // on a sixteenth's edge exactly
        {"-2.6000000000000001", "5.2", 3},
        {"-1", "1", 0},
        {"1", "1", 15},
        {"-7", "5.2", 0}, // beyond m: the end entries
        {"9", "5.2", 15},
    };
    for (const auto& [centre, reach, entry] : cases)
        EXPECT_EQ(conversion::DivergingEntry(D(centre), D(reach)), entry) << centre << " over " << reach;
}

// Altitude's 9 bands reach both ends of the sequential ramp. Climb's bands 5 and 6, centred at
// ∓0.5, take the pale entries 7 and 8. A still scale's one band has centre 0 and so takes entry 8.
TEST(ColourRampTest, ABandsColourFromItsRamp) {
    const BandScale altitude = BandScale::Spanning(D("0"), D("812"));
    EXPECT_EQ(BandColour(altitude, 0, conversion::RampKind::Sequential), conversion::SequentialRamp()[0]);
    EXPECT_EQ(BandColour(altitude, 8, conversion::RampKind::Sequential), conversion::SequentialRamp()[15]);
    const BandScale climb = BandScale::Symmetric(D("-3.7"), D("5.2"));
    EXPECT_EQ(BandColour(climb, 5, conversion::RampKind::Diverging).Hex(), "#deebf7");
    EXPECT_EQ(BandColour(climb, 6, conversion::RampKind::Diverging).Hex(), "#fee0d2");
    const BandScale still = BandScale::Symmetric(D("0"), D("0"));
    EXPECT_EQ(BandColour(still, 0, conversion::RampKind::Diverging).Hex(), "#fee0d2");
}

} // namespace
