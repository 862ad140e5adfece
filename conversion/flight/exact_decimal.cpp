#include "conversion/flight/exact_decimal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace conversion {

namespace {

// Whole numbers as digit strings, most significant first, of any length.
std::string AddDigits(const std::string& a, const std::string& b) {
    // The sum gets one more digit than the longer input so that a final carry fits; the
    // constructor strips it when unused. For example, "99" + "1" gives "100".
    std::string sum(std::max(a.size(), b.size()) + 1, '0');
    int carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        int digit = carry;
        if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
        if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
        sum[sum.size() - 1 - i] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    return sum;
}

// `a` − `b`, where a ≥ b.
std::string SubtractDigits(const std::string& a, const std::string& b) {
    std::string difference = a;
    int borrow = 0;
    // The borrow out of the top digit is always zero when a ≥ b. Leading zeros remain, so "100" −
    // "1" gives "099".
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit = (a[a.size() - 1 - i] - '0') - borrow;
        if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
        borrow = digit < 0;
        difference[a.size() - 1 - i] = static_cast<char>('0' + digit + 10 * borrow);
    }
    return difference;
}

} // namespace

Decimal::Decimal(bool negative, std::string digits, int exponent)
    : negative_(negative), digits_(std::move(digits)), exponent_(exponent) {
    // Normalises the value: trailing zeros move into the exponent and leading zeros are cut.
    // Digits "01200" with exponent −3 become "12" with exponent −1, which is 1.2. Any all-zero
    // string becomes Decimal(), so every zero is the same value.
    const std::size_t first = digits_.find_first_not_of('0');
    if (first == std::string::npos) {
        *this = Decimal();
        return;
    }
    const std::size_t last = digits_.find_last_not_of('0');
    exponent_ += static_cast<int>(digits_.size() - 1 - last);
    digits_ = digits_.substr(first, last + 1 - first);
}

Decimal Decimal::FromInteger(long long value) {
    // the magnitude taken unsigned, so that the least long long has one
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    return Decimal(value < 0, std::to_string(magnitude), 0);
}

std::optional<Decimal> Decimal::Parse(std::string_view value) {
    Number number;
    if (!ReadNumber(value, number)) return std::nullopt;
    return FromNumber(number);
}

// For "12.5", the digits "125" with exponent −1.
Decimal Decimal::FromNumber(const Number& number) {
    std::string digits(number.whole);
    digits += number.fraction;
    return Decimal(number.negative, std::move(digits), -static_cast<int>(number.fraction.size()));
}

Decimal Decimal::FromDouble(double value) {
    // scientific: "-5.2e+00", never hundreds of zeros
    char text[64];
    // With no precision given, the shortest digits that read back to the same double are written.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view form(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = form.find('e');
    const std::string_view mantissa = form.substr(0, e);
    std::string digits;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (char c : mantissa) {
        if (c == '.') afterPoint = true;
        if (c < '0' || c > '9') continue;
        digits += c;
        fractionDigits += afterPoint;
    }
    int power = 0;
    const std::string_view exponent = form.substr(e + 1);
    // from_chars does not accept a leading '+', so it is stepped over. "-5.2e+00" gives digits
    // "52" and exponent 0 − 1.
    std::from_chars(exponent.data() + (exponent[0] == '+'), exponent.data() + exponent.size(), power);
    return Decimal(value < 0, std::move(digits), power - fractionDigits);
}

std::string Decimal::Text() const {
    if (IsZero()) return "0";
    std::string text = negative_ ? "-" : "";
    // The three forms: "12" with exponent 2 is "1200"; "125" with −1 is "12.5"; "5" with −3 is
    // "0.005".
    if (exponent_ >= 0) return text + digits_ + std::string(static_cast<std::size_t>(exponent_), '0');
    const auto fraction = static_cast<std::size_t>(-exponent_);
    if (fraction < digits_.size()) {
        const std::size_t whole = digits_.size() - fraction;
        return text + digits_.substr(0, whole) + "." + digits_.substr(whole);
    }
    return text + "0." + std::string(fraction - digits_.size(), '0') + digits_;
}

double Decimal::ToDouble() const {
    // digits and an exponent, no point: what strtod reads the same in every locale
    const std::string form =
        (negative_ ? "-" : "") + (IsZero() ? "0" : digits_) + "e" + std::to_string(exponent_);
    return std::strtod(form.c_str(), nullptr);
}

// Expects a whole number: a negative exponent adds no division.
long long Decimal::ToInteger() const {
    long long value = 0;
    for (char c : digits_) value = value * 10 + (c - '0');
    for (int i = 0; i < exponent_; ++i) value *= 10;
    return negative_ ? -value : value;
}

Decimal Decimal::Floor() const {
    if (exponent_ >= 0) return *this;
    // the fraction is not zero, as no digit string ends in one
    const auto fraction = static_cast<std::size_t>(-exponent_);
    const Decimal truncated = fraction < digits_.size()
                                  ? Decimal(negative_, digits_.substr(0, digits_.size() - fraction), 0)
                                  : Decimal();
    // Truncation goes toward zero, so a negative value steps down one more. For −2.5 this gives −2
    // − 1 = −3, and for −0.3 it gives 0 − 1 = −1.
    return negative_ ? truncated - FromInteger(1) : truncated;
}

// ⌈2.5⌉ = −⌊−2.5⌋ = 3.
Decimal Decimal::Ceil() const { return -(-*this).Floor(); }

Decimal Decimal::Abs() const { return Decimal(false, digits_, exponent_); }

Decimal Decimal::Shifted(int power) const { return Decimal(negative_, digits_, exponent_ + power); }

// The power of the leading digit: 12.5 ("125", exponent −1) gives 1.
int Decimal::LeadingPower() const { return IsZero() ? 0 : static_cast<int>(digits_.size()) - 1 + exponent_; }

Decimal Decimal::operator-() const { return Decimal(!negative_, digits_, exponent_); }

// Example: 1.5 + 0.25 aligns at exponent −2 as "150" + "25", giving 1.75. For opposite signs, the
// smaller magnitude is taken from the larger, and the result keeps the larger's sign.
Decimal operator+(const Decimal& a, const Decimal& b) {
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    // both written with the lesser exponent
    const int exponent = std::min(a.exponent_, b.exponent_);
    const std::string x = a.digits_ + std::string(static_cast<std::size_t>(a.exponent_ - exponent), '0');
    const std::string y = b.digits_ + std::string(static_cast<std::size_t>(b.exponent_ - exponent), '0');
    if (a.negative_ == b.negative_) return Decimal(a.negative_, AddDigits(x, y), exponent);
    if (a.Abs() >= b.Abs()) return Decimal(a.negative_, SubtractDigits(x, y), exponent);
    return Decimal(b.negative_, SubtractDigits(y, x), exponent);
}

// Each digit product is added in place and its carry moved one cell left at once. The exponents
// add, so 1.5 × 0.2 gives "030" with exponent −2, which is 0.3.
Decimal operator*(const Decimal& a, const Decimal& b) {
    if (a.IsZero() || b.IsZero()) return Decimal();
    std::vector<int> product(a.digits_.size() + b.digits_.size(), 0);
    for (std::size_t i = a.digits_.size(); i-- > 0;) {
        for (std::size_t j = b.digits_.size(); j-- > 0;) {
            product[i + j + 1] += (a.digits_[i] - '0') * (b.digits_[j] - '0');
            product[i + j] += product[i + j + 1] / 10;
            product[i + j + 1] %= 10;
        }
    }
    std::string digits;
    for (int digit : product) digits += static_cast<char>('0' + digit);
    return Decimal(a.negative_ != b.negative_, std::move(digits), a.exponent_ + b.exponent_);
}

bool NearestDouble(const Number& number, double& value) {
    // up to 15 digits, the digits as a whole number and the power of ten are
    // both exact doubles
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // More digits than this return false, and callers then go through Decimal.
    if (number.whole.size() + number.fraction.size() > 15) return false;
    std::int64_t digits = 0;
    for (const char c : number.whole) digits = digits * 10 + (c - '0');
    for (const char c : number.fraction) digits = digits * 10 + (c - '0');
    // "12.5" is 125 / 1e1: one division of two exact doubles, rounded once.
    value = static_cast<double>(number.negative ? -digits : digits) / kPowersOfTen[number.fraction.size()];
    return true;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.negative_ != b.negative_)
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.IsZero() || b.IsZero()) return b.IsZero() <=> a.IsZero();
    // of two magnitudes, the one with the higher leading power is larger; with the
    // same, their digits tell, a prefix being the smaller as no string ends in 0
    std::strong_ordering magnitude = a.LeadingPower() <=> b.LeadingPower();
    // Example: 12.5 against 12.25 share leading power 1, and "125" against "1225" differs at the
    // third digit, so 12.5 is the larger.
    if (magnitude == 0) magnitude = a.digits_.compare(b.digits_) <=> 0;
    // For two negatives, the larger magnitude is the smaller value.
    return a.negative_ ? 0 <=> magnitude : magnitude;
}

double NumberValue(const Number& number) {
    double value = 0;
    if (NearestDouble(number, value)) return value;
    return Decimal::FromNumber(number).ToDouble();
}

} // namespace conversion
