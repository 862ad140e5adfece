#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace conversion {

// Copies a coordinate to `out`, turning its commas into points (KML's tuples are
// separated by commas, so decimal commas would split them); returns the end of
// the copy. It reads nothing outside `value`. Coordinates are short: those of 4
// to 16 bytes go as two pieces that overlap in the middle, mended in a register
// on the way.
inline char* CopyCoordinate(char* out, std::string_view value) {
    const char* in = value.data();
    const std::size_t n = value.size();
#if defined(__SSE2__)
    // '.' is ',' + 2, and a comma's compare mask is -1
    auto mend = [](__m128i v) {
        const __m128i commas = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
        return _mm_sub_epi8(v, _mm_add_epi8(commas, commas));
    };
    if (n >= 8 && n <= 16) {
        const __m128i pieces =
            mend(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)),
                                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + n - 8))));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pieces);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 8), _mm_unpackhi_epi64(pieces, pieces));
        return out + n;
    }
    if (n >= 4 && n < 8) {
        std::int32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        const __m128i pieces = mend(_mm_unpacklo_epi32(_mm_cvtsi32_si128(head), _mm_cvtsi32_si128(tail)));
        head = _mm_cvtsi128_si32(pieces);
        tail = _mm_cvtsi128_si32(_mm_srli_si128(pieces, 4));
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &tail, 4);
        return out + n;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] == ',' ? '.' : in[i];
    return out + n;
}

} // namespace conversion
