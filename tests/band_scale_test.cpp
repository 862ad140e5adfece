/*
 * Tests BandScale, which cuts decimal values into equal bands. Spanning covers the low..high it is
 * given, Symmetric mirrors the range about zero, and Given takes a fixed range whose end bands
 * open up when seen values pass beyond it. Each test builds a scale and checks its width, count,
 * edges, labels, centres, reach and the band a value falls in. A value may come as a Decimal, a
 * parsed Number or a double, and all three must fall alike.
 */
#include "conversion/flight/band_scale.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using conversion::BandScale;
using conversion::Decimal;
using conversion::ValueRange;

// D takes the parsed value directly, so every literal given to it must parse.
Decimal D(const std::string& text) { return Decimal::Parse(text).value(); }

// Reads a text the way a log's field is read, failing the test (naming the text) if it is not a
// number, though a Number is still returned.
conversion::Number N(std::string_view value) {
    conversion::Number number;
    EXPECT_TRUE(conversion::ReadNumber(value, number)) << value;
    return number;
}

// The values a log held, given by its lowest and highest, for Given's cases about values beyond
// the range.
ValueRange Seen(std::string_view lo, std::string_view hi) {
    ValueRange seen;
    seen.Add(N(lo));
    seen.Add(N(hi));
    return seen;
}

// Worked: 0..812 takes a width of 100 and rounds the top up to 900, giving 9 bands. Symmetric
// −3.7..5.2 spans ±5.2, rounded out to −6..6 by 1, giving 12 bands. A label joins its edges with
// an en dash, or with "to" when the first edge is negative, and writes a true minus sign. A Given
// range with values beyond an end opens that end band as "< x" or "≥ x".
TEST(BandScaleTest, WidthsAndEdgesOfRanges) {
    struct {
        const char* what;
        std::function<BandScale()> make;
        std::string width, first, last;
        int count;
        std::string firstLabel, lastLabel;
    } cases[] = {
        {"altitude 0..812", [] { return BandScale::Spanning(D("0"), D("812")); }, "100", "0", "900", 9,
         "0–100 m", "800–900 m"},
        {"climb -3.7..5.2", [] { return BandScale::Symmetric(D("-3.7"), D("5.2")); }, "1", "-6", "6", 12,
         "−6 to −5 m", "5–6 m"},
        {"the same values unmirrored", [] { return BandScale::Spanning(D("-3.7"), D("5.2")); }, "1", "-4",
         "6", 10, "−4 to −3 m", "5–6 m"},
        {"one value", [] { return BandScale::Spanning(D("812.3"), D("812.3")); }, "1", "812", "813", 1,
         "812–813 m", "812–813 m"},
        {"one negative value", [] { return BandScale::Spanning(D("-3.5"), D("-3.5")); }, "1", "-4", "-3", 1,
         "−4 to −3 m", "−4 to −3 m"},
        {"no climb at all", [] { return BandScale::Symmetric(D("0"), D("0")); }, "2", "-1", "1", 1,
         "−1 to 1 m", "−1 to 1 m"},
        {"negative values", [] { return BandScale::Spanning(D("-250"), D("-20")); }, "20", "-260", "-20", 12,
         "−260 to −240 m", "−40 to −20 m"},
        // 1.6 / 0.1 is 16 exactly, not 16.000000000000004 as in doubles
        {"16 bands on the dot", [] { return BandScale::Spanning(D("0"), D("1.6")); }, "0.1", "0", "1.6", 16,
         "0–0.1 m", "1.5–1.6 m"},
        {"a width of 2.5", [] { return BandScale::Spanning(D("0"), D("37")); }, "2.5", "0", "37.5", 15,
         "0–2.5 m", "35–37.5 m"},
        {"a width of 5", [] { return BandScale::Spanning(D("0"), D("70")); }, "5", "0", "70", 14, "0–5 m",
         "65–70 m"},
        {"small fractions", [] { return BandScale::Spanning(D("0.001"), D("0.0042")); }, "0.0002", "0.001",
         "0.0042", 16, "0.001–0.0012 m", "0.004–0.0042 m"},
        {"more digits than a double has",
         [] { return BandScale::Spanning(D("100000000000000000000"), D("100000000000000000005")); }, "0.5",
         "100000000000000000000", "100000000000000000005", 10,
         "100000000000000000000–100000000000000000000.5 m",
         "100000000000000000004.5–100000000000000000005 m"},
        {"a range given, values beyond both ends",
         [] { return BandScale::Given(D("-100"), D("1000"), Seen("-300", "1200")); }, "100", "-100", "1000",
         11, "< 0 m", "≥ 900 m"},
        {"a range given, values within it",
         [] { return BandScale::Given(D("0"), D("900"), Seen("100", "500")); }, "100", "0", "900", 9,
         "0–100 m", "800–900 m"},
        {"a range given, values beyond one end",
         [] { return BandScale::Given(D("-2"), D("3"), Seen("-5", "1")); }, "0.5", "-2", "3", 10, "< −1.5 m",
         "2.5–3 m"},
        {"a range given, no values", [] { return BandScale::Given(D("-2"), D("3"), ValueRange()); }, "0.5",
         "-2", "3", 10, "−2 to −1.5 m", "2.5–3 m"},
    };
    for (const auto& c : cases) {
        const BandScale scale = c.make();
        EXPECT_EQ(scale.Width().Text(), c.width) << c.what;
        // Asserted, since the edge and label checks below index by the count.
        ASSERT_EQ(scale.Count(), c.count) << c.what;
        EXPECT_EQ(scale.Edge(0).Text(), c.first) << c.what;
        EXPECT_EQ(scale.Edge(c.count).Text(), c.last) << c.what;
        EXPECT_EQ(scale.Label(0, "m"), c.firstLabel) << c.what;
        EXPECT_EQ(scale.Label(c.count - 1, "m"), c.lastLabel) << c.what;
    }
}

TEST(BandScaleTest, EdgesStepByTheWidthAndLabelsNameThem) {
    const BandScale climb = BandScale::Symmetric(D("-3.7"), D("5.2"));
    const char* labels[] = {"−6 to −5 m/s", "−5 to −4 m/s", "−4 to −3 m/s", "−3 to −2 m/s",
                            "−2 to −1 m/s", "−1 to 0 m/s",  "0–1 m/s",      "1–2 m/s",
                            "2–3 m/s",      "3–4 m/s",      "4–5 m/s",      "5–6 m/s"};
    // Each band's label names its own two edges, stepping by the width 1 from −6 up to 6.
    for (int band = 0; band < climb.Count(); ++band) EXPECT_EQ(climb.Label(band, "m/s"), labels[band]);
    const BandScale altitude = BandScale::Spanning(D("0"), D("812"));
    EXPECT_EQ(altitude.Label(3, "m"), "300–400 m");
    // An empty unit drops the space as well as the unit.
    EXPECT_EQ(altitude.Label(3, ""), "300–400"); // a column's, which has no unit
}

// A band holds its low edge but not its high one, except the last, which holds 900. Values below
// or above the scale fall into the end bands, as −5 and 1200 do. The 22-digit value below 400
// stays in band 3, which a double would round to 400.
TEST(BandScaleTest, ValuesFallInHalfOpenBandsTheLastClosed) {
    const BandScale altitude = BandScale::Spanning(D("0"), D("812"));
    const std::pair<std::string, int> logged[] = {
        {"-5", 0},  {"0", 0},   {"99.99", 0}, {"100", 1}, {"399.9999999999999999999", 3},
        {"400", 4}, {"812", 8}, {"899.9", 8}, {"900", 8}, {"1200", 8},
    };
    for (const auto& [value, band] : logged) {
        EXPECT_EQ(altitude.BandOf(D(value)), band) << value;
        EXPECT_EQ(altitude.BandOf(N(value)), band) << value;
    }

    const BandScale climb = BandScale::Symmetric(D("-3.7"), D("5.2"));
    // −0.0 falls with 0 into band 6, not into band 5 below it.
    const std::pair<double, int> computed[] = {
        {-7.0, 0}, {-6.0, 0}, {-1.0, 5}, {-0.0001, 5}, {0.0, 6}, {-0.0, 6}, {1.0, 7}, {5.2, 11}, {6.0, 11},
    };
    for (const auto& [value, band] : computed) EXPECT_EQ(climb.BandOf(value), band) << value;

    // a computed value falls as its shortest decimal does
    const BandScale tenths = BandScale::Spanning(D("0"), D("1.6"));
    EXPECT_EQ(tenths.BandOf(0.3), 3);
    // The sum's shortest decimal is 0.30000000000000004, which is at least 0.3, so it falls in
    // band 3.
    EXPECT_EQ(tenths.BandOf(0.1 + 0.2), 3); // 0.30000000000000004
    // This double's shortest decimal is below 0.3, so it falls in band 2.
    EXPECT_EQ(tenths.BandOf(0.29999999999999993), 2);
    EXPECT_EQ(tenths.BandOf(D("0.2999999999999999999999")), 2);
    EXPECT_EQ(tenths.BandOf(N("0.2999999999999999999999")), 2);
    // A decimal comma is read as a point.
    EXPECT_EQ(tenths.BandOf(N("0,3")), 3);
}

// A centre is the midpoint of a band: climb's band 0 spans −6..−5, giving −5.5. Reach is the
// larger magnitude of the symmetric ends, 5.2 here and 4 for −4..2.5. A still scale reaches 1.
// Spanning 0..37's band 1 spans 2.5..5, giving 3.75.
TEST(BandScaleTest, CentresAndReach) {
    const BandScale climb = BandScale::Symmetric(D("-3.7"), D("5.2"));
    EXPECT_EQ(climb.Reach().Text(), "5.2");
    EXPECT_EQ(climb.Centre(0).Text(), "-5.5");
    EXPECT_EQ(climb.Centre(6).Text(), "0.5");
    EXPECT_EQ(BandScale::Symmetric(D("0"), D("0")).Reach().Text(), "1");
    EXPECT_EQ(BandScale::Symmetric(D("0"), D("0")).Centre(0).Text(), "0");
    EXPECT_EQ(BandScale::Given(D("-4"), D("2.5"), ValueRange()).Reach().Text(), "4");
    EXPECT_EQ(BandScale::Spanning(D("0"), D("37")).Centre(1).Text(), "3.75");
}

// Given needs its low end below its high end, throwing BandRangeError otherwise. Spanning throws
// only when the ends are reversed, since equal ends make its one-value case.
TEST(BandScaleTest, ARangeRunsUpwards) {
    EXPECT_THROW(BandScale::Given(D("5"), D("5"), ValueRange()), conversion::BandRangeError);
    EXPECT_THROW(BandScale::Given(D("6"), D("5"), ValueRange()), conversion::BandRangeError);
    EXPECT_THROW(BandScale::Spanning(D("6"), D("5")), conversion::BandRangeError);
}

} // namespace
