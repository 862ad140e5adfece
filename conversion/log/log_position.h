#pragma once

#include <string_view>

namespace conversion {

// A position in one column: latitude then longitude, two numbers (see
// ReadNumber) separated by blanks, as "52.123456 21.123456".
struct Position {
    enum class Kind {
        Fix,    // both numbers in range
        NoFix,  // an empty field, or both numbers zero, as a recorder without a fix logs them
        Damaged // anything else
    };
    Kind kind = Kind::NoFix;
    std::string_view latitude, longitude; // a fix's two numbers as they stand in the field
    std::string_view problem;             // what is wrong with a damaged one, after the field's value
};

// Reads a position's field: its value (see ValueOf), and in it each number as
// ReadNumber reads one.
// ReadPosition, a comma no point where the log is cut at commas.
Position ReadPosition(std::string_view field, bool commaIsPoint = true);

} // namespace conversion
