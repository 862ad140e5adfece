/*
 * Keeps the low and high of the values added, holding decimals as read apart from computed
 * doubles; Low and High turn a double into a Decimal only when asked and give the wider bound of
 * the two.
 */
#include "conversion/value_range.h"

#include <algorithm>
#include <cmath>

namespace conversion {

void ValueRange::Add(const Decimal& value) {
    if (!low_ || value < *low_) low_ = value;
    if (!high_ || value > *high_) high_ = value;
}

void ValueRange::Add(double value) {
    // A NaN or an infinity is not counted.
    if (!std::isfinite(value)) return;
    if (!lowComputed_ || value < *lowComputed_) lowComputed_ = value;
    if (!highComputed_ || value > *highComputed_) highComputed_ = value;
}

Decimal ValueRange::Low() const {
    if (!lowComputed_) return *low_;
    const Decimal computed = Decimal::FromDouble(*lowComputed_);
    // Decimals 2.5 and 7 with a computed 1.25 give Low 1.25 and High 7.
    return low_ ? std::min(*low_, computed) : computed;
}

Decimal ValueRange::High() const {
    if (!highComputed_) return *high_;
    const Decimal computed = Decimal::FromDouble(*highComputed_);
    return high_ ? std::max(*high_, computed) : computed;
}

} // namespace conversion
