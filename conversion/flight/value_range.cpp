/*
 * Keeps the least and greatest values of a pass. Log values are held exactly as Decimals, each
 * beside its nearest double for a quick check. Computed doubles are held apart, and Low and High
 * merge them in at their shortest decimal.
 */
#include "conversion/flight/value_range.h"

#include <algorithm>
#include <cmath>

namespace conversion {

void ValueRange::Add(const Number& value) {
    double nearest = 0;
    const bool quick = NearestDouble(value, nearest);
    // strictly between the doubles nearest the least and the greatest, a value
    // is strictly between them
    if (quick && low_ && nearest > lowNearest_ && nearest < highNearest_) return;
    const Decimal exact = Decimal::FromNumber(value);
    // Where NearestDouble gives none, the double is taken from the exact value.
    if (!quick) nearest = exact.ToDouble();
    if (!low_ || exact < *low_) {
        low_ = exact;
        lowNearest_ = nearest;
    }
    if (!high_ || exact > *high_) {
        high_ = exact;
        highNearest_ = nearest;
    }
}

void ValueRange::Add(double value) {
    if (!std::isfinite(value)) return;
    if (!lowComputed_ || value < *lowComputed_) lowComputed_ = value;
    if (!highComputed_ || value > *highComputed_) highComputed_ = value;
}

Decimal ValueRange::Low() const {
    // Only a range that is not empty may be asked, so with no computed value low_ is set.
    if (!lowComputed_) return *low_;
    const Decimal computed = Decimal::FromDouble(*lowComputed_);
    return low_ ? std::min(*low_, computed) : computed;
}

Decimal ValueRange::High() const {
    if (!highComputed_) return *high_;
    const Decimal computed = Decimal::FromDouble(*highComputed_);
    return high_ ? std::max(*high_, computed) : computed;
}

} // namespace conversion
