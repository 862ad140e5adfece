#pragma once

#include "conversion/flight/exact_decimal.h"
#include "conversion/log/log_value.h"

#include <optional>

namespace conversion {

// The least and the greatest of a mode's values over a pass: a log's values
// exactly, computed ones (climb, speed) as doubles, taken at their shortest
// decimal when asked.
class ValueRange {
public:
    // A value as the log has it (see ReadNumber); most cost a conversion to
    // double and two comparisons.
    void Add(const Number& value);
    // A value that is not finite is left out.
    void Add(double value);

    bool Empty() const { return !low_ && !lowComputed_; }
    // Of a range that is not empty.
    Decimal Low() const;
    Decimal High() const;

private:
    std::optional<Decimal> low_, high_;
    double lowNearest_ = 0, highNearest_ = 0; // the doubles nearest them
    std::optional<double> lowComputed_, highComputed_;
};

} // namespace conversion
