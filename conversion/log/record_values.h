#pragma once

#include "conversion/log/damaged_records.h"
#include "conversion/log/field_list.h"
#include "conversion/log/log_value.h"

#include <cstdint>
#include <string_view>

namespace conversion {

// A recorder without a fix logs zero: "0." or "0," and nothing but zeros after it.
inline bool IsNoFix(std::string_view field) {
    if (field.size() < 2 || field[0] != '0' || (field[1] != '.' && field[1] != ',')) return false;
    return field.find_first_not_of('0', 2) == std::string_view::npos;
}

// The number a field holds and its value (see ValueOf), the plain way.
inline bool ReadValueNumber(std::string_view field, std::string_view& value, Number& number,
                            bool commaIsPoint) {
    value = ValueOf(field);
    return ReadNumber(value, number, commaIsPoint);
}

// Whether field `index`, below the count, is a bare coordinate no farther from
// zero than `limit` and not zero (see IsBareCoordinate).
[[gnu::always_inline]] inline bool IsBareCoordinate(const LineFields& fields, std::size_t index,
                                                    std::string_view limit) {
    const std::string_view field = fields.At(index);
    std::uint64_t nonDigits;
    return fields.NonDigits(field, nonDigits) && IsBareCoordinate(field, nonDigits, limit);
}

// Whether field `index`, below the count, is a bare number (see IsBareNumber).
[[gnu::always_inline]] inline bool IsBareNumber(const LineFields& fields, std::size_t index) {
    const std::string_view field = fields.At(index);
    std::uint64_t nonDigits;
    return fields.NonDigits(field, nonDigits) && IsBareNumber(field, nonDigits);
}

// A coordinate's field as the pass tells it apart, and its value (see ValueOf).
struct Coordinate {
    std::string_view value;
    bool number = false;  // the value is a number
    bool zero = false;    // that is zero
    bool inRange = false; // and no farther from zero than the limit
};

// Reads a coordinate's field, `limit` its largest size's whole digits.
inline Coordinate ReadCoordinate(std::string_view field, std::string_view limit, bool commaIsPoint) {
    Coordinate coordinate;
    Number number;
    coordinate.number = ReadValueNumber(field, coordinate.value, number, commaIsPoint);
    coordinate.zero = coordinate.number && number.IsZero();
    coordinate.inRange = number.AtMost(limit);
    return coordinate;
}

// Reads a height's field: a number's value, or none for one that is not (its
// value empty where the field holds nothing but blanks and quotes).
inline bool ReadHeight(std::string_view field, std::string_view& value, bool commaIsPoint) {
    Number number;
    return ReadValueNumber(field, value, number, commaIsPoint);
}

// Why a record with its coordinates and height read is not drawn: the first of
// them, in the order they are fetched, that is not a number in range, or a height
// that is empty where one is needed.
[[gnu::cold]] inline Fault FaultOf(Coordinate longitude, std::string_view longitudeField, Coordinate latitude,
                                   std::string_view latitudeField, std::string_view altitude,
                                   std::string_view altitudeField) {
    if (!longitude.number) return {"longitude", longitudeField, "is not a number"};
    if (!longitude.inRange) return {"longitude", longitudeField, "is out of range"};
    if (!latitude.number) return {"latitude", latitudeField, "is not a number"};
    if (!latitude.inRange) return {"latitude", latitudeField, "is out of range"};
    if (!altitude.empty()) return {"altitude", altitudeField, "is not a number"};
    return {"altitude", altitudeField, "is empty"};
}

} // namespace conversion
