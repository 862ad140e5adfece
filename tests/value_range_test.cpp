/*
 * Checks that ValueRange keeps the least and greatest of the values added to it. Logged numbers
 * come from ReadNumber and keep their original text, and they are compared beyond a double's
 * precision. Computed doubles are shown at their shortest decimal, and values that are not finite
 * are skipped.
 */
#include "conversion/flight/value_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using conversion::Number;
using conversion::ValueRange;

// A parse failure is reported through EXPECT_TRUE, and the default Number is returned.
Number N(std::string_view value) {
    Number number;
    EXPECT_TRUE(conversion::ReadNumber(value, number)) << value;
    return number;
}

// The leading zero and the decimal comma in "-011,50" are accepted, and the value stays above -12,
// so Low keeps "-12".
TEST(ValueRangeTest, LeastAndGreatestOfLoggedAndComputedValues) {
    ValueRange range;
    EXPECT_TRUE(range.Empty());
    for (const char* value : {"812.3", "-12", "0.30000000000000000001", "540", "-011,50"})
        range.Add(N(value));
    ASSERT_FALSE(range.Empty());
    EXPECT_EQ(range.Low().Text(), "-12");
    EXPECT_EQ(range.High().Text(), "812.3");
    // digits beyond a double's count
    range.Add(N("812.29999999999999999"));
    EXPECT_EQ(range.High().Text(), "812.3");
    range.Add(N("812.30000000000000001"));
    EXPECT_EQ(range.High().Text(), "812.30000000000000001");
    range.Add(N("812.3"));
    EXPECT_EQ(range.High().Text(), "812.30000000000000001");

    // a computed value at its shortest decimal
    range.Add(-12.5);
    // 812.3000000000001 is the shortest decimal of this double and lies above every logged 812.3…;
    // it is in turn beaten by the logged "812.30000000000011".
    range.Add(812.3000000000001);
    EXPECT_EQ(range.Low().Text(), "-12.5");
    EXPECT_EQ(range.High().Text(), "812.3000000000001");
    range.Add(N("812.30000000000011"));
    EXPECT_EQ(range.High().Text(), "812.30000000000011");

    ValueRange computed;
    // NaN and infinity are skipped, and 0.1 + 0.2 lies between -3.7 and 5.2, so it changes neither
    // end.
    for (double value : {5.2, -3.7, std::nan(""), std::numeric_limits<double>::infinity(), 0.1 + 0.2})
        computed.Add(value);
    EXPECT_EQ(computed.Low().Text(), "-3.7");
    EXPECT_EQ(computed.High().Text(), "5.2");
}

// Negative infinity is dropped just as NaN is, so a range fed only such values reports Empty.
TEST(ValueRangeTest, ValuesThatAreNotFiniteLeaveItEmpty) {
    ValueRange range;
    range.Add(std::nan(""));
    range.Add(-std::numeric_limits<double>::infinity());
    EXPECT_TRUE(range.Empty());
}

} // namespace
