#include "conversion/flight/band_scale.h"

#include <algorithm>
#include <array>

namespace conversion {

namespace {

// A candidate width, coefficient × 10^exponent, the coefficient 1, 2, 25 or 5.
struct BandWidth {
    int coefficient;
    int exponent;

    Decimal Value() const { return Decimal::FromInteger(coefficient).Shifted(exponent); }
    // x / w, exactly: 100 / coefficient is a whole number for each of them.
    Decimal Divide(const Decimal& x) const {
        return (x * Decimal::FromInteger(100 / coefficient)).Shifted(-exponent - 2);
    }
};

// The smallest width for which ⌈hi/w⌉ − ⌊lo/w⌋ ≤ 16, lo < hi.
BandWidth SmallestWidth(const Decimal& lo, const Decimal& hi) {
    // the count is at least (hi − lo)/w, so any width below (hi − lo)/100 needs
    // over 16 bands: the search starts at that decade, and ends within two
    const int power = (hi - lo).LeadingPower() - 2;
    const Decimal most = Decimal::FromInteger(BandScale::kMostBands);
    for (int k = power;; ++k) {
        // 1, 2, 2.5 and 5 times 10^k, in that order
        for (const BandWidth w : {BandWidth{1, k}, BandWidth{2, k}, BandWidth{25, k - 1}, BandWidth{5, k}})
            if (w.Divide(hi).Ceil() - w.Divide(lo).Floor() <= most) return w;
    }
}

// A number as a label writes it: the shortest form, a minus sign U+2212.
std::string EdgeText(const Decimal& edge) {
    const std::string text = edge.Text();
    return edge.IsNegative() ? "\u2212" + text.substr(1) : text;
}

} // namespace

BandScale::BandScale(const Decimal& first, const Decimal& width, int count, const Decimal& reach)
    : width_(width), reach_(reach) {
    for (int i = 0; i <= count; ++i) {
        edges_.push_back(first + Decimal::FromInteger(i) * width);
        edgeValues_.push_back(edges_.back().ToDouble());
    }
}

BandScale BandScale::Covering(const Decimal& lo, const Decimal& hi, const Decimal& reach) {
    const BandWidth width = SmallestWidth(lo, hi);
    const Decimal first = width.Divide(lo).Floor();
    const auto count = static_cast<int>((width.Divide(hi).Ceil() - first).ToInteger());
    return BandScale(first * width.Value(), width.Value(), count, reach);
}

BandScale BandScale::Spanning(const Decimal& lo, const Decimal& hi) {
    if (hi < lo) throw BandRangeError();
    const Decimal reach = std::max(lo.Abs(), hi.Abs());
    if (lo == hi) return BandScale(lo.Floor(), Decimal::FromInteger(1), 1, reach);
    return Covering(lo, hi, reach);
}

BandScale BandScale::Symmetric(const Decimal& lo, const Decimal& hi) {
    const Decimal m = std::max(lo.Abs(), hi.Abs());
    if (m.IsZero())
        return BandScale(Decimal::FromInteger(-1), Decimal::FromInteger(2), 1, Decimal::FromInteger(1));
    return Covering(-m, m, m);
}

BandScale BandScale::Given(const Decimal& from, const Decimal& to, const ValueRange& seen) {
    if (!(from < to)) throw BandRangeError();
    BandScale scale = Covering(from, to, std::max(from.Abs(), to.Abs()));
    if (!seen.Empty()) {
        scale.takesBelow_ = seen.Low() < scale.edges_.front();
        scale.takesAbove_ = seen.High() > scale.edges_.back();
    }
    return scale;
}

Decimal BandScale::Centre(int band) const {
    static const Decimal half = Decimal::FromInteger(5).Shifted(-1);
    return (Edge(band) + Edge(band + 1)) * half;
}

int BandScale::BandOf(const Decimal& value) const {
    // the inner edges at or below the value are its band's number
    return static_cast<int>(std::upper_bound(edges_.begin() + 1, edges_.end() - 1, value) -
                            (edges_.begin() + 1));
}

int BandScale::BandOf(const Number& value) const {
    double nearest = 0;
    if (NearestDouble(value, nearest)) {
        const int band = BandOf(nearest);
        // only a value on the double nearest the edge below it needs its digits
        if (band == 0 || nearest != edgeValues_[static_cast<std::size_t>(band)]) return band;
    }
    return BandOf(Decimal::FromNumber(value));
}

int BandScale::BandOf(double value) const {
    // the double nearest an edge lies on the same side of a value as the edge
    // does of the value's shortest decimal
    return static_cast<int>(std::upper_bound(edgeValues_.begin() + 1, edgeValues_.end() - 1, value) -
                            (edgeValues_.begin() + 1));
}

std::string BandScale::Label(int band, std::string_view unit) const {
    std::string label;
    if (band == 0 && takesBelow_) {
        label = "< " + EdgeText(Edge(1));
    } else if (band == Count() - 1 && takesAbove_) {
        label = "\u2265 " + EdgeText(Edge(band));
    } else {
        const Decimal &lower = Edge(band), &upper = Edge(band + 1);
        const bool negative = lower.IsNegative() || upper.IsNegative();
        label = EdgeText(lower) + (negative ? " to " : "\u2013") + EdgeText(upper);
    }
    if (!unit.empty()) (label += ' ') += unit;
    return label;
}

} // namespace conversion
