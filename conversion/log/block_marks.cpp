/*
 * Builds the two bit arrays that mark where fields and lines may end, one word for each 64 bytes.
 * A single template body, MarkChunk, is instantiated for three byte types that all answer the same
 * questions: a byte at a time, SSE2 and AVX2. BlockMarker picks one at run time. The SIMD paths
 * are compiled only when the compiler targets them, and the AVX2 path is taken only on a processor
 * that reports AVX2.
 */
#include "conversion/log/block_marks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define TRASOLIN_MARK_SSE2 1
#endif
#if defined(TRASOLIN_MARK_SSE2) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 path uses GNU's target attribute and __builtin_cpu_supports, so it is built only with a
// GNU-style compiler and on top of the SSE2 path.
#define TRASOLIN_MARK_AVX2 1
#endif

namespace conversion {
namespace {

struct ChunkMarks {
    std::uint64_t fieldEnds = 0;
    std::uint64_t lineEnds = 0;
};

// The one body of the marker, for bytes `Bytes::kWidth` at a time. Bytes gives
// Load, Equal and SignedBelow (each byte's answer, a Mask), and | with a byte;
// Mask gives | and Bits (a bit for each byte, the first byte lowest).
template <class Bytes>
[[gnu::always_inline]] inline ChunkMarks MarkChunk(const char* at, char separator) {
    ChunkMarks marks;
    // Each pass gives kWidth bits, shifted to the chunk offset of its first byte: 64 passes of one
    // bit, 4 of 16 or 2 of 32.
    for (std::size_t i = 0; i < kMarkChunk; i += Bytes::kWidth) {
        const Bytes b = Bytes::Load(at + i);
        // taken as signed, the bytes from 0x80 on fall below 0x20 with the control bytes
        const auto stops =
            b.Equal(separator) | b.SignedBelow(0x20) | (b | 0x05).Equal('\'') | (b | 0x02).Equal('>');
        // The or-ing folds bytes that differ only in the masked bits: x|0x05 equals 0x27 for 0x22,
        // 0x23, 0x26 and 0x27, and x|0x02 equals '>' for both '<' and '>'.
        marks.fieldEnds |= std::uint64_t{stops.Bits()} << i;
        marks.lineEnds |= std::uint64_t{b.Equal('\n').Bits()} << i;
    }
    return marks;
}

template <class Bytes>
[[gnu::always_inline]] inline void MarkChunks(const char* bytes, std::size_t size, char separator,
                                              std::uint64_t* fieldEnds, std::uint64_t* lineEnds) {
    // Whole chunks are read even for a last partial one: a size of 100 reads 128 bytes and writes
    // two words to each array.
    for (std::size_t at = 0; at < size; at += kMarkChunk) {
        const ChunkMarks marks = MarkChunk<Bytes>(bytes + at, separator);
        *fieldEnds++ = marks.fieldEnds;
        *lineEnds++ = marks.lineEnds;
    }
}

struct ScalarBytes {
    static constexpr std::size_t kWidth = 1;
    struct Mask {
        bool set;
        Mask operator|(Mask other) const { return {set || other.set}; }
        std::uint32_t Bits() const { return set; }
    };
    // The byte is held as signed char so that the compare below 0x20 behaves like the signed SIMD
    // compares.
    static ScalarBytes Load(const char* at) { return {static_cast<signed char>(*at)}; }
    Mask Equal(char c) const { return {byte == static_cast<signed char>(c)}; }
    Mask SignedBelow(signed char c) const { return {byte < c}; }
    ScalarBytes operator|(int bits) const { return {static_cast<signed char>(byte | bits)}; }
    signed char byte;
};

void MarkScalar(const char* bytes, std::size_t size, char separator, std::uint64_t* fieldEnds,
                std::uint64_t* lineEnds) {
    MarkChunks<ScalarBytes>(bytes, size, separator, fieldEnds, lineEnds);
}

#if defined(TRASOLIN_MARK_SSE2)
struct Sse2Bytes {
    static constexpr std::size_t kWidth = 16;
    struct Mask {
        __m128i lanes;
        Mask operator|(Mask other) const { return {_mm_or_si128(lanes, other.lanes)}; }
        // movemask takes the top bit of each byte, which the compares set on a match, with the
        // first byte lowest.
        std::uint32_t Bits() const { return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)); }
    };
    static Sse2Bytes Load(const char* at) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))}; }
    Mask Equal(char c) const { return {_mm_cmpeq_epi8(lanes, _mm_set1_epi8(c))}; }
    Mask SignedBelow(char c) const { return {_mm_cmplt_epi8(lanes, _mm_set1_epi8(c))}; }
    Sse2Bytes operator|(char bits) const { return {_mm_or_si128(lanes, _mm_set1_epi8(bits))}; }
    __m128i lanes;
};

void MarkSse2(const char* bytes, std::size_t size, char separator, std::uint64_t* fieldEnds,
              std::uint64_t* lineEnds) {
    MarkChunks<Sse2Bytes>(bytes, size, separator, fieldEnds, lineEnds);
}
#endif

#if defined(TRASOLIN_MARK_AVX2)
// Its members run only inside MarkAvx2, on processors that have AVX2.
struct Avx2Bytes {
    static constexpr std::size_t kWidth = 32;
    struct Mask {
        __m256i lanes;
        [[gnu::target("avx2")]] Mask operator|(Mask other) const {
            return {_mm256_or_si256(lanes, other.lanes)};
        }
        [[gnu::target("avx2")]] std::uint32_t Bits() const {
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
        }
    };
    [[gnu::target("avx2")]] static Avx2Bytes Load(const char* at) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))};
    }
    [[gnu::target("avx2")]] Mask Equal(char c) const {
        return {_mm256_cmpeq_epi8(lanes, _mm256_set1_epi8(c))};
    }
    [[gnu::target("avx2")]] Mask SignedBelow(char c) const {
        // AVX2 has no signed less-than on bytes, so greater-than is used with its operands
        // swapped.
        return {_mm256_cmpgt_epi8(_mm256_set1_epi8(c), lanes)};
    }
    [[gnu::target("avx2")]] Avx2Bytes operator|(char bits) const {
        return {_mm256_or_si256(lanes, _mm256_set1_epi8(bits))};
    }
    __m256i lanes;
};

[[gnu::target("avx2")]] void MarkAvx2(const char* bytes, std::size_t size, char separator,
                                      std::uint64_t* fieldEnds, std::uint64_t* lineEnds) {
    MarkChunks<Avx2Bytes>(bytes, size, separator, fieldEnds, lineEnds);
}
#endif

} // namespace

MarkBlock BlockMarker(std::size_t widest) {
#if defined(TRASOLIN_MARK_AVX2)
    // This is checked at run time, because the AVX2 code is compiled by attribute and the
    // processor may lack it.
    if (widest >= 32 && __builtin_cpu_supports("avx2")) return &MarkAvx2;
#endif
#if defined(TRASOLIN_MARK_SSE2)
    // SSE2 needs no run-time check, since this path exists only when the compiler already targets
    // SSE2.
    if (widest >= 16) return &MarkSse2;
#endif
    (void)widest;
    return &MarkScalar;
}

} // namespace conversion
