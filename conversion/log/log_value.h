#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace conversion {

// The value a log's field holds: blanks (space, TAB) dropped at both ends, then
// one pair of matching quotes around it, then blanks again.
inline std::string_view ValueOf(std::string_view field) {
    auto trim = [](std::string_view v) {
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
        return v;
    };
    // the common field, a bare number, goes through two comparisons
    if (!field.empty() && field.front() > '\'' && field.back() > '\'') return field;
    field = trim(field);
    if (field.size() >= 2 && (field.front() == '"' || field.front() == '\'') && field.back() == field.front())
        field = trim(field.substr(1, field.size() - 2));
    return field;
}

// A number as a value reads: an optional sign, digits with at most one point (a
// comma counting as one), at least one digit. Its digits as they stand, so that
// no rounding lets 90.0000000000000001 by.
struct Number {
    bool negative = false;
    std::string_view whole;    // the whole part's digits, leading zeros left out
    std::string_view fraction; // the digits after the point

    bool HasFraction() const { return fraction.find_first_not_of('0') != std::string_view::npos; }
    bool IsZero() const { return whole.empty() && !HasFraction(); }
    // Whether its size is at most `limit`, a whole number's digits.
    bool AtMost(std::string_view limit) const {
        if (whole.size() != limit.size()) return whole.size() < limit.size();
        if (whole[0] != limit[0]) return whole[0] < limit[0];
        const int order = whole.compare(limit);
        return order < 0 || (order == 0 && !HasFraction());
    }
};

// Reads `value` (see ValueOf) as a Number; false for any other text. A comma
// reads as a point unless the log's fields are cut at commas.
inline bool ReadNumber(std::string_view value, Number& number, bool commaIsPoint = true) {
    auto digits = [&](std::size_t from) {
        std::size_t end = from;
        while (end < value.size() && static_cast<unsigned char>(value[end] - '0') < 10) ++end;
        return end;
    };
    std::size_t at = 0;
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) number.negative = value[at++] == '-';
    const std::size_t wholeEnd = digits(at);
    bool anyDigit = wholeEnd > at;
    std::size_t zeros = at;
    while (zeros < wholeEnd && value[zeros] == '0') ++zeros;
    number.whole = value.substr(zeros, wholeEnd - zeros);
    at = wholeEnd;
    if (at < value.size() && (value[at] == '.' || (value[at] == ',' && commaIsPoint))) {
        const std::size_t fractionEnd = digits(++at);
        anyDigit |= fractionEnd > at;
        number.fraction = value.substr(at, fractionEnd - at);
        at = fractionEnd;
    }
    return at == value.size() && anyDigit;
}

inline bool IsNumber(std::string_view value, bool commaIsPoint = true) {
    Number number;
    return ReadNumber(value, number, commaIsPoint);
}

// Whether a field is a bare number, as logs write them, by the marks of its
// bytes that are not digits (`nonDigits`, bit i for byte i): at most a sign first
// and one point. False for any other field, which may still read as a number by
// ReadNumber on its value.
[[gnu::always_inline]] inline bool IsBareNumber(std::string_view field, std::uint64_t nonDigits) {
    const char* const in = field.data();
    const std::size_t n = field.size();
    std::size_t sign = 0;
    if ((nonDigits & 1) && (in[0] == '-' || in[0] == '+')) {
        sign = 1;
        nonDigits &= nonDigits - 1;
    }
    if (nonDigits == 0) return n > sign;
    if (nonDigits & (nonDigits - 1)) return false;
    const auto point = static_cast<std::size_t>(__builtin_ctzll(nonDigits));
    // "." and "," alone have 0x2E once 0x02 is set
    return (in[point] | 0x02) == '.' && (point > sign || point + 1 < n);
}

// Whether a field is a bare number with a point (see IsBareNumber) no farther
// from zero than `limit` (whole digits, "90" or "180") and not zero: a
// coordinate as logs write them. False for any other, which may still be one.
[[gnu::always_inline]] inline bool IsBareCoordinate(std::string_view field, std::uint64_t nonDigits,
                                                    std::string_view limit) {
    const char* const in = field.data();
    std::size_t sign = 0;
    if ((nonDigits & 1) && (in[0] == '-' || in[0] == '+')) {
        sign = 1;
        nonDigits &= nonDigits - 1;
    }
    if (nonDigits == 0 || (nonDigits & (nonDigits - 1))) return false;
    const auto point = static_cast<std::size_t>(__builtin_ctzll(nonDigits));
    const std::size_t whole = point - sign;
    // a leading zero (zero itself among them) and a whole part as long as the
    // limit's that is not below it go the plain way
    if ((in[point] | 0x02) != '.' || whole == 0 || in[sign] == '0' || whole > limit.size()) return false;
    if (whole < limit.size()) return true;
    for (std::size_t i = 0; i < whole; ++i)
        if (in[sign + i] != limit[i]) return in[sign + i] < limit[i];
    return false;
}

} // namespace conversion
