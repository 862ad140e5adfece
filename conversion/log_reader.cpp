#include "conversion/log_reader.h"

#include "conversion/field_splitter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(TRASOLIN_NO_AVX2)
#define TRASOLIN_AVX2 1
#include <immintrin.h>
#endif

namespace conversion {
namespace {
constexpr std::size_t kChunk = 64;
constexpr char kCtrlZ = 0x1A;
// A field copy larger than this is let go after its line, so that one long
// value does not keep its memory for the rest of the run.
constexpr std::size_t kKeptCopy = 1 << 16;

// Where 64 bytes hold a separator or a stop, and where they hold an LF. The
// stops are every control byte (NUL, LF, CR among them) and 0x22, 0x23, 0x26,
// 0x27 (the two quotes among them), a superset of the rare bytes cheap to find.
struct ChunkMarks {
    std::uint64_t fieldEnds = 0;
    std::uint64_t lineEnds = 0;
};

// 16 bytes at a time with SSE2, which every x86-64 processor has.
#if defined(__SSE2__)
struct Baseline {
    static ChunkMarks Mark(const char* at) {
        const __m128i semicolons = _mm_set1_epi8(';');
        const __m128i lineFeeds = _mm_set1_epi8('\n');
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        const __m128i quoteBits = _mm_set1_epi8(0x05);
        const __m128i quotesWithBits = _mm_set1_epi8('\'');
        ChunkMarks marks;
        for (int i = 0; i < 4; ++i) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            const __m128i ends = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(b, semicolons), _mm_cmpeq_epi8(_mm_min_epu8(b, lastControl), b)),
                _mm_cmpeq_epi8(_mm_or_si128(b, quoteBits), quotesWithBits));
            const auto fieldEnds = static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
            const auto lineEnds = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lineFeeds)));
            marks.fieldEnds |= std::uint64_t{fieldEnds} << (16 * i);
            marks.lineEnds |= std::uint64_t{lineEnds} << (16 * i);
        }
        return marks;
    }
};
#else
struct Baseline { // bytes one by one where there is no SSE2
    static ChunkMarks Mark(const char* at) {
        ChunkMarks marks;
        for (std::size_t i = 0; i < kChunk; ++i) {
            const auto b = static_cast<unsigned char>(at[i]);
            if (b == ';' || b < 0x20 || (b | 0x05) == '\'') marks.fieldEnds |= std::uint64_t{1} << i;
            if (b == '\n') marks.lineEnds |= std::uint64_t{1} << i;
        }
        return marks;
    }
};
#endif

#if defined(TRASOLIN_AVX2)
// The same 32 bytes at a time, on processors that have AVX2.
struct Avx2 {
    [[gnu::target("avx2")]] static ChunkMarks Mark(const char* at) {
        const __m256i semicolons = _mm256_set1_epi8(';');
        const __m256i lineFeeds = _mm256_set1_epi8('\n');
        const __m256i lastControl = _mm256_set1_epi8(0x1F);
        const __m256i quoteBits = _mm256_set1_epi8(0x05);
        const __m256i quotesWithBits = _mm256_set1_epi8('\'');
        ChunkMarks marks;
        for (int i = 0; i < 2; ++i) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * i));
            const __m256i ends = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpeq_epi8(b, semicolons),
                                _mm256_cmpeq_epi8(_mm256_min_epu8(b, lastControl), b)),
                _mm256_cmpeq_epi8(_mm256_or_si256(b, quoteBits), quotesWithBits));
            const auto fieldEnds = static_cast<std::uint32_t>(_mm256_movemask_epi8(ends));
            const auto lineEnds =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lineFeeds)));
            marks.fieldEnds |= std::uint64_t{fieldEnds} << (32 * i);
            marks.lineEnds |= std::uint64_t{lineEnds} << (32 * i);
        }
        return marks;
    }
};
#endif

// Marks `size` bytes from `bytes` a chunk at a time, as far as whole chunks reach.
template <class Marker>
[[gnu::always_inline]] inline void MarkChunks(const char* bytes, std::size_t size, std::uint64_t* fieldEnds,
                                              std::uint64_t* lineEnds) {
    for (std::size_t at = 0; at < size; at += kChunk) {
        const ChunkMarks marks = Marker::Mark(bytes + at);
        *fieldEnds++ = marks.fieldEnds;
        *lineEnds++ = marks.lineEnds;
    }
}

void MarkBaseline(const char* bytes, std::size_t size, std::uint64_t* fieldEnds, std::uint64_t* lineEnds) {
    MarkChunks<Baseline>(bytes, size, fieldEnds, lineEnds);
}

#if defined(TRASOLIN_AVX2)
[[gnu::target("avx2")]] void MarkAvx2(const char* bytes, std::size_t size, std::uint64_t* fieldEnds,
                                      std::uint64_t* lineEnds) {
    MarkChunks<Avx2>(bytes, size, fieldEnds, lineEnds);
}
#endif

} // namespace

LogReader::LogReader(ByteSource& source, std::size_t blockSize)
    : source_(source),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      buffer_(std::make_unique<char[]>(blockSize_ + 1 + kChunk)),
      fieldEnds_(std::make_unique<std::uint64_t[]>(blockSize_ / kChunk + 1)),
      lineEnds_(std::make_unique<std::uint64_t[]>(blockSize_ / kChunk + 1)),
      inPlace_(!AnsiCodePageHasLeadBytes()),
#if defined(TRASOLIN_AVX2)
      markBlock_(__builtin_cpu_supports("avx2") ? &MarkAvx2 : &MarkBaseline)
#else
      markBlock_(&MarkBaseline)
#endif
{
    buffer_[0] = '\n';
    fieldEnds_[0] = lineEnds_[0] = 1;
}

bool LogReader::Refill() {
    if (exhausted_) return false;
    char* const data = buffer_.get();
    std::size_t n = source_.Read(data, blockSize_);
    if (const void* z = std::memchr(data, kCtrlZ, n)) {
        // nothing after a Ctrl-Z is read
        n = static_cast<std::size_t>(static_cast<const char*>(z) - data);
        exhausted_ = true;
    }
    if (n == 0) exhausted_ = true;
    pos_ = 0;
    end_ = n;
    data[end_] = '\n'; // ends every search at the block's end
    markBlock_(data, end_ + 1, fieldEnds_.get(), lineEnds_.get());
    return n > 0;
}

void LogReader::ReadFieldsByteByByte(LineFields& fields) {
    const std::size_t wanted = fields.Capacity();
    for (std::string& copy : fields.copies_) {
        if (copy.capacity() > kKeptCopy) std::string().swap(copy);
        else copy.clear();
    }
    FieldTracker tracker(';');
    ScanLine([&](unsigned char b) {
        const std::size_t field = tracker.Next(b);
        if (field < wanted) fields.copies_[field] += static_cast<char>(b);
        return tracker.Count() < wanted && !tracker.Ended();
    });
    fields.count_ = std::min(tracker.Finish(), wanted);
    for (std::size_t i = 0; i < fields.count_; ++i) fields.views_[i] = fields.copies_[i];
}

} // namespace conversion
