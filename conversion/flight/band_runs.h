#pragma once

#include <optional>

namespace conversion {

// Cuts a track into runs of consecutive points in the same band, point by
// point, keeping nothing but the run it is in: each run after the first starts
// at the run before's last point, so that the line stays unbroken, and a run of
// one point takes in the next point. A point without a value is in the band of
// the next one that has one until the first value, and of the one before it
// after that.
class BandRuns {
public:
    // `firstBand`: the band of the track's first point that has a value.
    explicit BandRuns(int firstBand) : band_(firstBand) {}

    // What to do with a point: Start a run and put it; Continue the run with
    // it; Change, closing the run and starting one that puts the point before
    // again, then this one; TakeIn, putting it, closing the run and starting
    // one at it.
    enum class Step { Start, Continue, Change, TakeIn };
    // The point's band, none where it has no value. Band() is then the run's
    // band, the new one's after a Change or a TakeIn.
    Step Next(std::optional<int> band) {
        const int of = band.value_or(band_);
        if (points_ == 0) {
            band_ = of;
            points_ = 1;
            return Step::Start;
        }
        if (of == band_) {
            points_ = 2;
            return Step::Continue;
        }
        band_ = of;
        const bool alone = points_ == 1;
        points_ = alone ? 1 : 2;
        return alone ? Step::TakeIn : Step::Change;
    }
    int Band() const { return band_; }
    bool Started() const { return points_ > 0; }

private:
    int band_;
    int points_ = 0; // in the run, counted up to two: all that tells the steps apart
};

} // namespace conversion
