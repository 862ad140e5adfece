/*
 * Tests the reading of one log field. ValueOf trims blanks and strips one pair of matching quotes.
 * ReadNumber splits a signed decimal with "." or "," into whole and fraction digits.
 * Number::AtMost compares a number exactly against a limit given as text. IsBareNumber and
 * IsBareCoordinate are quick checks that work from a mask of a field's non-digit positions, and
 * they are checked here against ValueOf plus ReadNumber over every short field.
 */
#include "conversion/log/log_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using conversion::Number;
using conversion::ReadNumber;
using conversion::ValueOf;

// Quotes are only stripped as a matching pair after trimming, and blanks inside them are then
// trimmed too; mismatched quotes or a lone quote stay as they are.
TEST(LogValueTest, ValueOfDropsBlanksAndOnePairOfQuotes) {
    const std::pair<std::string, std::string> cases[] = {
        {"52.1", "52.1"}, {" 52.1\t", "52.1"}, {"'52.1'", "52.1"}, {"\" 52,1 \"", "52,1"},
        {" ' 7 ' ", "7"}, {"''52''", "'52'"},  {"'52\"", "'52\""}, {"'", "'"},
        {"''", ""},       {" \t ", ""},        {"", ""},           {"a b", "a b"},
    };
    for (const auto& [field, value] : cases) EXPECT_EQ(ValueOf(field), value) << "[" << field << "]";
}

// Leading zeros leave the whole part, so "0052" gives "52" and "0" gives "", but the fraction
// keeps its digits as written. At least one digit is needed, and at most one leading sign.
TEST(LogValueTest, NumbersAndTheirParts) {
    struct {
        std::string value;
        bool number;
        std::string whole, fraction;
        bool negative = false;
    } cases[] = {
        {"52.123", true, "52", "123"},
        {"-0052,10", true, "52", "10", true},
        {"+.5", true, "", "5"},
        {"5.", true, "5", ""},
        {"0", true, "", ""},
        {"-0.000", true, "", "000", true},
        {"1234567890123", true, "1234567890123", ""},
        {"", false, "", ""},
        {".", false, "", ""},
        {"-", false, "", ""},
        {"+-5", false, "", ""},
        {"5-", false, "", ""},
        {"1.2.3", false, "", ""},
        {"1e5", false, "", ""},
        {"NaN", false, "", ""},
        {"5 2", false, "", ""},
        {" 5", false, "", ""},
        {"5,5,5", false, "", ""},
    };
    for (const auto& c : cases) {
        Number number;
        ASSERT_EQ(ReadNumber(c.value, number), c.number) << c.value;
        if (!c.number) continue;
        EXPECT_EQ(number.whole, c.whole) << c.value;
        EXPECT_EQ(number.fraction, c.fraction) << c.value;
        EXPECT_EQ(number.negative, c.negative) << c.value;
    }
}

// The comparison is exact rather than through a double, so "90.0000000000000001" is out of range
// and a 20-digit value does not overflow.
TEST(LogValueTest, LimitsAreExact) {
    const std::pair<std::string, bool> latitudes[] = {
        {"90", true},
        {"90.000", true},
        {"-90,0", true},
        {"0090", true},
        {"89.9999999", true},
        {"90.0000000000000001", false},
        {"91", false},
        {"100", false},
        {"9", true},
        {"-0", true},
        {"12345678901234567890", false},
    };
    for (const auto& [value, inRange] : latitudes) {
        Number number;
        ASSERT_TRUE(ReadNumber(value, number)) << value;
        EXPECT_EQ(number.AtMost("90"), inRange) << value;
    }
}

// Every field of up to five bytes over the bytes that matter: the bare-number
// checks by a field's digit marks say yes only where the plain way reads the
// same number, and a coordinate only where it is in range and not zero.
TEST(LogValueTest, MarkedChecksAgreeWithThePlainWay) {
    const std::string bytes = "019.,-+ x";
    for (std::size_t length = 0; length <= 5; ++length) {
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) combinations *= bytes.size();
        // Over all lengths this makes 1+9+81+729+6561+59049 = 66430 fields.
        for (std::size_t k = 0; k < combinations; ++k) {
            std::string field;
            // Reads k as base-9 digits, lowest first: k=10 at length 2 gives "11".
            for (std::size_t i = 0, rest = k; i < length; ++i, rest /= bytes.size())
                field += bytes[rest % bytes.size()];
            // Bit i is set where byte i is not a digit: "1.5" gives 0b010.
            std::uint64_t nonDigits = 0;
            for (std::size_t i = 0; i < field.size(); ++i)
                if (field[i] < '0' || field[i] > '9') nonDigits |= std::uint64_t{1} << i;
            Number number;
            const bool plain = ReadNumber(ValueOf(field), number);
            // A quick yes must match a plain read of a field that needed no trimming.
            EXPECT_TRUE(!conversion::IsBareNumber(field, nonDigits) || (plain && ValueOf(field) == field))
                << field;
            for (const char* limit : {"9", "90", "180"}) {
                if (!conversion::IsBareCoordinate(field, nonDigits, limit)) continue;
                EXPECT_TRUE(plain && number.AtMost(limit) && !number.IsZero()) << field << " " << limit;
            }
            // and the usual ones are taken at once
            const bool usual =
                plain && ValueOf(field) == field && field.find_first_of(".,") != std::string::npos;
            // The converse: an untrimmed number with a separator must not be refused.
            EXPECT_TRUE(!usual || conversion::IsBareNumber(field, nonDigits)) << field;
        }
    }
}

} // namespace
