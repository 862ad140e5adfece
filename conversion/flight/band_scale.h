#pragma once

#include "conversion/flight/exact_decimal.h"
#include "conversion/flight/value_range.h"
#include "conversion/log/log_value.h"
#include "platform/errors.h"

#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A range given with its low end not below its high end.
class BandRangeError : public platform::Error {
public:
    BandRangeError() : Error("A range's low end must be below its high end") {}
};

// The bands a mode's values are coloured by: Count() bands of one width from
// the first edge, each half-open [a, a + w) but the last, which is closed. The
// width is the smallest d·10^k, d in {1, 2, 2.5, 5}, for which
// ⌈hi/w⌉ − ⌊lo/w⌋ ≤ 16, worked out on exact decimals; the bands run from
// ⌊lo/w⌋·w. Values beyond the bands go to the end bands.
class BandScale {
public:
    static constexpr int kMostBands = 16;

    // Over the values' range lo..hi (lo > hi throws BandRangeError); where
    // they are equal, the one band ⌊lo⌋..⌊lo⌋ + 1.
    static BandScale Spanning(const Decimal& lo, const Decimal& hi);
    // Climb's: over −m..m, m the larger magnitude of lo and hi; where m is 0,
    // the one band −1..1, so that no climb at all takes the ramp's middle.
    static BandScale Symmetric(const Decimal& lo, const Decimal& hi);
    // Over a range given as from:to, as it stands (from ≥ to throws
    // BandRangeError). `seen`, the values' own range, tells whether any lie
    // beyond the bands: an end band that takes such values is labelled "< a"
    // or "≥ b".
    static BandScale Given(const Decimal& from, const Decimal& to, const ValueRange& seen);

    int Count() const { return static_cast<int>(edges_.size()) - 1; }
    const Decimal& Width() const { return width_; }
    // Edge i of 0..Count(): band b runs from Edge(b) to Edge(b + 1).
    const Decimal& Edge(int i) const { return edges_[static_cast<std::size_t>(i)]; }
    Decimal Centre(int band) const;
    // The larger magnitude of the range's ends, m: a climb band's colour is its
    // centre's over m.
    const Decimal& Reach() const { return reach_; }

    int BandOf(const Decimal& value) const;
    // Of a value as the log has it (see ReadNumber); most cost a conversion to
    // double and a few comparisons.
    int BandOf(const Number& value) const;
    // Of a finite value; a computed value falls as its shortest decimal would.
    int BandOf(double value) const;

    // "300–400 m", "−2 to −1 m/s" (with a negative edge), "< 0 m" and "≥ 900 m"
    // for end bands that take values beyond them; edges in their shortest form.
    // An empty unit writes none.
    std::string Label(int band, std::string_view unit) const;

private:
    BandScale(const Decimal& first, const Decimal& width, int count, const Decimal& reach);
    static BandScale Covering(const Decimal& lo, const Decimal& hi, const Decimal& reach);

    Decimal width_;
    Decimal reach_;
    std::vector<Decimal> edges_;
    std::vector<double> edgeValues_; // the doubles nearest the edges, for computed values
    bool takesBelow_ = false;        // values below the first edge were seen
    bool takesAbove_ = false;        // values above the last edge were seen
};

} // namespace conversion
