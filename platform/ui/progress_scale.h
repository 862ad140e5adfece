#pragma once

// How a progress bar's 64-bit range shows in a native control: the controls
// count in 32 bits, so a range too wide for them is scaled down by a power of
// two; and what the user sees is the filled part's width in pixels, worked out
// from the native numbers as the control draws it.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace components {

class ProgressScale {
public:
    ProgressScale() = default;
    ProgressScale(std::int64_t min, std::int64_t max, int pixelWidth)
        : min_(min),
          span_(max > min ? static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min) : 0),
          pixelWidth_(std::max(pixelWidth, 0)) {
        while ((span_ >> shift_) > kNativeLimit) ++shift_;
    }

    // The control's range is 0 .. NativeMax(); never empty, so an empty range
    // shows an empty bar.
    int NativeMax() const { return std::max<int>(static_cast<int>(span_ >> shift_), 1); }
    int NativePosition(std::int64_t position) const { return static_cast<int>(Offset(position) >> shift_); }

    // The width of the bar's filling area, in pixels.
    int PixelWidth() const { return pixelWidth_; }
    // How many pixels of the bar are filled at `position`, or at a native position.
    int FilledPixels(std::int64_t position) const { return NativeFilledPixels(NativePosition(position)); }
    int NativeFilledPixels(int nativePosition) const {
        // below 2^31 times below 2^31: no overflow in 64 bits
        const auto native = static_cast<std::uint64_t>(std::clamp(nativePosition, 0, NativeMax()));
        return static_cast<int>(native * static_cast<std::uint64_t>(pixelWidth_) /
                                static_cast<std::uint64_t>(NativeMax()));
    }
    // The first position that fills `pixels` pixels or more; past the range's
    // end (the largest int64) when none does.
    std::int64_t FirstPositionFilling(int pixels) const {
        if (pixels <= 0) return min_;
        if (pixels > pixelWidth_) return std::numeric_limits<std::int64_t>::max();
        // the least native n with n * width / nativeMax >= pixels
        const auto nativeMax = static_cast<std::uint64_t>(NativeMax());
        const auto width = static_cast<std::uint64_t>(pixelWidth_);
        const std::uint64_t native = (static_cast<std::uint64_t>(pixels) * nativeMax + width - 1) / width;
        if (native << shift_ > span_) return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(min_) + (native << shift_));
    }

private:
    static constexpr std::uint64_t kNativeLimit = 0x7FFFFFFF;

    std::uint64_t Offset(std::int64_t position) const {
        if (position <= min_) return 0;
        return std::min(static_cast<std::uint64_t>(position) - static_cast<std::uint64_t>(min_), span_);
    }

    std::int64_t min_ = 0;
    std::uint64_t span_ = 0;
    int pixelWidth_ = 0;
    int shift_ = 0;
};

} // namespace components
