/*
 * Exercises conversion::Decimal, an exact decimal number, and the ReadNumber and NearestDouble
 * pair that turns log text into a double. The Decimal cases cover parsing with ',' or '.' as the
 * point, the shortest written form, conversion to and from doubles, exact arithmetic, shifts by
 * powers of ten, floor and ceil, ordering, the leading power and integers.
 */
#include "conversion/flight/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using conversion::Decimal;

Decimal D(const std::string& text) { return Decimal::Parse(text).value(); }

TEST(ExactDecimalTest, ReadsValuesAndWritesTheShortestForm) {
    const std::pair<std::string, std::string> cases[] = {
        {"812", "812"},
        {"812.30", "812.3"},
        {"-0052,10", "-52.1"},
        {"+.5", "0.5"},
        {"5.", "5"},
        {"-0.000", "0"},
        {"900", "900"},
        {"0.0025", "0.0025"},
        {"100000000000000000000.000000000000000000001", "100000000000000000000.000000000000000000001"},
    };
    // Text drops leading zeros of the whole part, trailing zeros of the fraction and a bare point.
    // It adds a 0 before a lone fraction and writes negative zero as "0", so "-0052,10" becomes
    // "-52.1".
    for (const auto& [value, text] : cases) EXPECT_EQ(D(value).Text(), text) << value;
    for (const char* other : {"", "-", ".", "1e5", "5 2", "1.2.3", "NaN"})
        EXPECT_FALSE(Decimal::Parse(other)) << other;
}

TEST(ExactDecimalTest, DoublesTakeTheirShortestDecimal) {
    const std::pair<double, std::string> cases[] = {
        {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"}, {5.2, "5.2"},           {-3.7, "-3.7"},
        {-0.0, "0"},  {1e22, "10000000000000000000000"},  {2.5e-7, "0.00000025"}, {123.0, "123"},
    };
    // FromDouble writes the shortest digits that read back as the same double, never with an
    // exponent: 0.1+0.2 needs 17 digits, and 1e22 needs all 23.
    for (const auto& [value, text] : cases) EXPECT_EQ(Decimal::FromDouble(value).Text(), text) << text;
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-812.3").ToDouble(), -812.3);
}

TEST(ExactDecimalTest, NearestDoublesOfLogValuesWhereOneDivisionGivesThem) {
    const std::pair<std::string, double> quick[] = {
        {"812.3", 812.3},
        {"-0,1", -0.1},
        {"123456789012345", 123456789012345.0},
        {"0.00000000000001", 1e-14},
        {"1718447025.12345", 1718447025.12345},
    };
    for (const auto& [text, nearest] : quick) {
        conversion::Number number;
        ASSERT_TRUE(conversion::ReadNumber(text, number));
        double value = 0;
        EXPECT_TRUE(conversion::NearestDouble(number, value)) << text;
        EXPECT_EQ(value, nearest) << text;
    }
    // Each quick text has at most 15 digits after a fraction's "0." and each slow one has 16, with
    // trailing zeros counted as written. So "0.1000000000000000" is declined even though its value
    // is 0.1.
    for (const char* slow : {"1234567890123456", "0.1000000000000000", "0.0000000000000001"}) {
        conversion::Number number;
        ASSERT_TRUE(conversion::ReadNumber(slow, number));
        double value = 0;
        EXPECT_FALSE(conversion::NearestDouble(number, value)) << slow;
    }
}

TEST(ExactDecimalTest, ArithmeticIsExact) {
    struct {
        std::string a, b, sum, difference, product;
    } cases[] = {
        {"0.1", "0.2", "0.3", "-0.1", "0.02"},
        {"1.6", "10", "11.6", "-8.4", "16"},
        {"-2.5", "2.5", "0", "-5", "-6.25"},
        {"999.99", "0.01", "1000", "999.98", "9.9999"},
        {"-7", "-0.125", "-7.125", "-6.875", "0.875"},
        {"0", "-3", "-3", "3", "0"},
        {"100000000000000000000", "0.5", "100000000000000000000.5", "99999999999999999999.5",
         "50000000000000000000"},
    };
    // Results are normalised as parsed values are: 999.99 + 0.01 is "1000", 1.6 * 10 is "16", and
    // 0 * -3 is "0", not "-0".
    for (const auto& c : cases) {
        EXPECT_EQ((D(c.a) + D(c.b)).Text(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((D(c.a) - D(c.b)).Text(), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ((D(c.a) * D(c.b)).Text(), c.product) << c.a << " * " << c.b;
    }
    // Shifted(n) scales by ten to the n, so 2.5 shifted by -3 is 0.0025.
    EXPECT_EQ(D("2.5").Shifted(2).Text(), "250");
    EXPECT_EQ(D("2.5").Shifted(-3).Text(), "0.0025");
}

TEST(ExactDecimalTest, FloorAndCeilOfEitherSign) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"5.2", "5", "6"},   {"-5.2", "-6", "-5"},     {"7", "7", "7"},       {"-7", "-7", "-7"},
        {"0.3", "0", "1"},   {"-0.3", "-1", "0"},      {"900", "900", "900"}, {"0", "0", "0"},
        {"0.001", "0", "1"}, {"-19.99", "-20", "-19"},
    };
    // Floor goes toward minus infinity and Ceil toward plus infinity: -5.2 gives -6 and -5, and
    // -0.3 ceils to "0", not "-0".
    for (const auto& [value, floor, ceil] : cases) {
        EXPECT_EQ(D(value).Floor().Text(), floor) << value;
        EXPECT_EQ(D(value).Ceil().Text(), ceil) << value;
    }
}

TEST(ExactDecimalTest, OrderAndLeadingPower) {
    // each below the next
    const char* ascending[] = {"-1000",
                               "-2.5",
                               "-2.25",
                               "-0.001",
                               "0",
                               "0.0009",
                               "0.3",
                               "0.30000000000000004",
                               "2",
                               "2.5",
                               "10",
                               "100000000000000000000",
                               "100000000000000000000.1"};
    // Only neighbours are compared. The last pair differ by 0.1 at 1e20, where two doubles could
    // not tell them apart.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        EXPECT_LT(D(ascending[i]), D(ascending[i + 1])) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_EQ(D(ascending[i]), D(ascending[i])) << ascending[i];
    }
    EXPECT_EQ(D("0.50"), D(".5"));
    // LeadingPower is the power of ten of the first nonzero digit, with the sign set aside: 812
    // gives 2 and 0.0032 gives -3.
    const std::pair<std::string, int> powers[] = {{"812", 2}, {"5.2", 0}, {"0.0032", -3}, {"-230", 2}};
    for (const auto& [value, power] : powers) EXPECT_EQ(D(value).LeadingPower(), power) << value;
    EXPECT_EQ(D("-16").ToInteger(), -16);
    EXPECT_EQ(D("1.2").Shifted(3).ToInteger(), 1200);
    // The lowest int64 is spelt -max-1 because its magnitude has no int64 literal, and it comes
    // out exactly.
    EXPECT_EQ(Decimal::FromInteger(-9223372036854775807LL - 1).Text(), "-9223372036854775808");
}

} // namespace
