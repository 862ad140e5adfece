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
// A field copy larger than this is let go after its line, so that one long
// value does not keep its memory for the rest of the run.
constexpr std::size_t kKeptCopy = 1 << 16;

// Where 64 bytes hold a separator, and where they may hold a line end or a rare
// byte: the stops are every control byte (NUL, LF, CR and Ctrl-Z among them) and
// 0x22, 0x23, 0x26, 0x27 (the two quotes among them), a superset cheap to find.
struct ChunkMasks {
    std::uint64_t separators = 0;
    std::uint64_t stops = 0;
};

// 16 bytes at a time with SSE2, which every x86-64 processor has.
#if defined(__SSE2__)
struct Baseline {
    static ChunkMasks Classify(const char* at) {
        const __m128i semicolons = _mm_set1_epi8(';');
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        const __m128i quoteBits = _mm_set1_epi8(0x05);
        const __m128i quotesWithBits = _mm_set1_epi8('\'');
        ChunkMasks masks;
        for (int i = 0; i < 4; ++i) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            const auto separators =
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, semicolons)));
            const auto stops = static_cast<std::uint32_t>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(b, lastControl), b),
                             _mm_cmpeq_epi8(_mm_or_si128(b, quoteBits), quotesWithBits))));
            masks.separators |= std::uint64_t{separators} << (16 * i);
            masks.stops |= std::uint64_t{stops} << (16 * i);
        }
        return masks;
    }
};
#else
struct Baseline { // bytes one by one where there is no SSE2
    static ChunkMasks Classify(const char* at) {
        ChunkMasks masks;
        for (std::size_t i = 0; i < kChunk; ++i) {
            const auto b = static_cast<unsigned char>(at[i]);
            if (b == ';') masks.separators |= std::uint64_t{1} << i;
            if (b < 0x20 || (b | 0x05) == '\'') masks.stops |= std::uint64_t{1} << i;
        }
        return masks;
    }
};
#endif

#if defined(TRASOLIN_AVX2)
// The same 32 bytes at a time, on processors that have AVX2.
struct Avx2 {
    [[gnu::target("avx2")]] static ChunkMasks Classify(const char* at) {
        const __m256i semicolons = _mm256_set1_epi8(';');
        const __m256i lastControl = _mm256_set1_epi8(0x1F);
        const __m256i quoteBits = _mm256_set1_epi8(0x05);
        const __m256i quotesWithBits = _mm256_set1_epi8('\'');
        ChunkMasks masks;
        for (int i = 0; i < 2; ++i) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * i));
            const auto separators =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, semicolons)));
            const auto stops = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(b, lastControl), b),
                                _mm256_cmpeq_epi8(_mm256_or_si256(b, quoteBits), quotesWithBits))));
            masks.separators |= std::uint64_t{separators} << (32 * i);
            masks.stops |= std::uint64_t{stops} << (32 * i);
        }
        return masks;
    }
};
#endif

} // namespace

LogReader::LogReader(ByteSource& source, std::size_t blockSize)
    : source_(source),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      buffer_(std::make_unique<char[]>(blockSize_ + 1 + kChunk)),
      inPlace_(InPlaceReader()) {
    buffer_[0] = '\n';
}

bool LogReader::Refill() {
    if (exhausted_) return false;
    char* const data = buffer_.get();
    const std::size_t n = source_.Read(data, blockSize_);
    if (n == 0) exhausted_ = true;
    pos_ = 0;
    end_ = n;
    data[end_] = '\n'; // stops the search for a line end at the block's end
    return n > 0;
}

template <class Classifier>
[[gnu::always_inline]] inline bool LogReader::TakeInPlace(LineFields& fields) {
    if (pos_ == end_) return false;
    const char* const data = buffer_.get();
    const std::size_t wanted = fields.Capacity();
    std::string_view* out = fields.views_.data();
    std::string_view* const outEnd = out + wanted;
    // from the line's start, so that its first fields mostly lie in one chunk
    std::size_t chunk = pos_;
    const ChunkMasks first = Classifier::Classify(data + chunk);
    std::uint64_t separators = first.separators;
    std::uint64_t stops = first.stops;
    std::size_t next = 0; // past the line end, once found
    auto nextChunk = [&] {
        chunk += kChunk; // the LF after the block stops the search before the buffer's end
        const ChunkMasks masks = Classifier::Classify(data + chunk);
        separators = masks.separators;
        stops = masks.stops;
    };
    // Whether the stop at `at` ends the line; sets `next` if so.
    auto endsLine = [&](std::size_t at) {
        if (data[at] == '\n') {
            next = at + 1;
            return true;
        }
        if (data[at] == '\r' && data[at + 1] == '\n') {
            next = at + 2;
            return true;
        }
        return false;
    };
    // The fields wanted, up to their last one's end or the line's.
    const char* fieldStart = data + pos_;
    // Ends a field at `at`; true once the fields wanted are in.
    auto endField = [&](const char* at) {
        if (at != fieldStart) {
            *out++ = {fieldStart, static_cast<std::size_t>(at - fieldStart)};
            if (out == outEnd) return true;
        }
        fieldStart = at + 1;
        return false;
    };
    bool taken = wanted == 0;
    while (!taken) {
        // the separators before the chunk's first stop end fields, and nothing else can
        const std::uint64_t beforeStop = (stops & (~stops + 1)) - 1;
        const char* const bytes = data + chunk;
        for (std::uint64_t ends = separators & beforeStop; ends != 0; ends &= ends - 1)
            if ((taken = endField(bytes + __builtin_ctzll(ends)))) break;
        if (taken) break;
        if (stops == 0) {
            nextChunk();
            continue;
        }
        const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(stops));
        separators &= ~beforeStop;
        stops &= stops - 1;
        if (endsLine(at)) {
            if (next > end_) return false; // the LF after the block: the line goes on
            endField(data + at);
            break;
        }
        // a lone CR joins what it stands between, a NUL ends the text, a quote
        // runs over separators and a Ctrl-Z ends the input: the general rules
        // take such lines
        const char b = data[at];
        if (b == '\r' || b == '\0' || b == '"' || b == '\'' || b == kCtrlZ) return false;
    }
    // Past them only the line end matters.
    while (next == 0) {
        if (stops == 0) {
            nextChunk();
            continue;
        }
        const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(stops));
        stops &= stops - 1;
        if (!endsLine(at) && data[at] == kCtrlZ) return false;
    }
    if (next > end_) return false; // the LF after the block: the line goes on
    fields.count_ = static_cast<std::size_t>(out - fields.views_.data());
    pos_ = next;
    return true;
}

bool LogReader::ReadFieldsInPlace(LineFields& fields) { return TakeInPlace<Baseline>(fields); }

#if defined(TRASOLIN_AVX2)
[[gnu::target("avx2"), gnu::flatten]] bool LogReader::ReadFieldsInPlaceAvx2(LineFields& fields) {
    return TakeInPlace<Avx2>(fields);
}
#endif

bool LogReader::NotInPlace(LineFields&) { return false; }

auto LogReader::InPlaceReader() -> InPlace {
    if (AnsiCodePageHasLeadBytes()) return &LogReader::NotInPlace;
#if defined(TRASOLIN_AVX2)
    if (__builtin_cpu_supports("avx2")) return &LogReader::ReadFieldsInPlaceAvx2;
#endif
    return &LogReader::ReadFieldsInPlace;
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
