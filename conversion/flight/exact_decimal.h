#pragma once

#include "conversion/log/log_value.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// A decimal number held exactly, as digits and a power of ten: 0.1 and 2.5 are
// what they say, as binary fractions are not, and a log's value keeps every
// digit it has. Sums, differences and products are exact; there is no division.
class Decimal {
public:
    Decimal() = default; // zero
    static Decimal FromInteger(long long value);
    // A value as the value rule reads a number (see ReadNumber): "-12.50",
    // "3,5", "+.5"; none for any other text.
    static std::optional<Decimal> Parse(std::string_view value);
    static Decimal FromNumber(const Number& number);
    // The shortest decimal that reads back as `value`, which is finite: 0.1
    // gives 0.1, not the binary fraction nearest it.
    static Decimal FromDouble(double value);

    bool IsZero() const { return digits_.empty(); }
    bool IsNegative() const { return negative_; }
    // The shortest plain form, with an ASCII minus: "-2", "0.25", "900".
    std::string Text() const;
    // The double nearest it.
    double ToDouble() const;
    // Its value, for a whole number that fits a long long.
    long long ToInteger() const;

    Decimal Floor() const;
    Decimal Ceil() const;
    Decimal Abs() const;
    // Times 10^power.
    Decimal Shifted(int power) const;
    // The power of ten of its leading digit, floor(log10 |x|); 0 for zero.
    int LeadingPower() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    Decimal(bool negative, std::string digits, int exponent);

    bool negative_ = false; // never for zero
    std::string digits_;    // no zero at either end; empty for zero
    int exponent_ = 0;      // the value is digits_ × 10^exponent_
};

// The double nearest a number's value, where one correctly rounded division
// gives it (at most 15 digits, as logs' values have): false for any other,
// which Decimal reads exactly. Rounding to nearest keeps order, so two such
// doubles that are not equal compare as their decimals do.
bool NearestDouble(const Number& number, double& value);
// The double nearest a number's value, however many digits it has.
double NumberValue(const Number& number);

} // namespace conversion
