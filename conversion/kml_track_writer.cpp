#include "conversion/kml_track_writer.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace conversion {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.2\">\r\n"
    " <Document>\r\n"
    "  <name>Tarnlevik</name>\r\n"
    "   <Style id=\"brelquin\">\r\n"
    "    <LineStyle>\r\n"
    "     <color>ff0000ff</color>\r\n"
    "     <width>5</width>\r\n"
    "    </LineStyle>\r\n"
    "   </Style>\r\n"
    "  <Placemark>\r\n"
    "   <name>Flight</name>\r\n"
    "   <styleUrl>#brelquin</styleUrl>\r\n"
    "   <LineString>\r\n"
    "   <tessellate>1</tessellate>\r\n";

constexpr std::string_view kClampToGround = "   <altitudeMode>clampToGround</altitudeMode>\r\n";
constexpr std::string_view kRelativeToGround =
    "   <altitudeMode>relativeToGround</altitudeMode>\r\n";
constexpr std::string_view kCoordinatesStart = "    <coordinates>\r\n";

constexpr std::string_view kTail = "            </coordinates>\r\n"
                                   "   </LineString>\r\n"
                                   "  </Placemark>\r\n"
                                   " </Document>\r\n"
                                   "</kml>\r\n";

char Mend(char c) { return c == ',' ? '.' : c; }

// Copies a coordinate, turning its commas into points: KML's tuples are
// separated by commas, so decimal commas would split them. Coordinates are
// short: those of 4 to 16 bytes go as two pieces that overlap in the middle,
// mended in a register on the way, without a library call.
[[gnu::always_inline]] inline char* Copy(char* out, std::string_view value) {
    const char* in = value.data();
    const std::size_t n = value.size();
#if defined(__SSE2__)
    // '.' is ',' + 2, and a comma's compare mask is -1
    auto mend = [](__m128i v) {
        const __m128i commas = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
        return _mm_sub_epi8(v, _mm_add_epi8(commas, commas));
    };
    if (n >= 8 && n <= 16) {
        const __m128i pieces = mend(_mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)),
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
    for (std::size_t i = 0; i < n; ++i) out[i] = Mend(in[i]);
    return out + n;
}

} // namespace

std::string KmlTrackWriter::TrackPathFor(const std::string& logPath) {
    return logPath.substr(0, platform::StartOfLastCharacters(logPath, 3)) + "KML";
}

KmlTrackWriter::KmlTrackWriter(const std::string& logPath)
    : trackPath_(TrackPathFor(logPath)),
      file_((platform::CheckWritable(trackPath_), platform::ReplacementFile(trackPath_))),
      buffer_(kBufferSize) {}

void KmlTrackWriter::Head(bool flat) {
    Put(kHead);
    Put(flat ? kClampToGround : kRelativeToGround);
    Put(kCoordinatesStart);
}

void KmlTrackWriter::Tuple(std::string_view longitude, std::string_view latitude,
                           const std::optional<std::string_view>& altitude) {
    const std::size_t size =
        longitude.size() + latitude.size() + (altitude ? altitude->size() + 1 : 0) + 3;
    if (size > kBufferSize - used_) Flush();
    if (size <= kBufferSize) {
        // the usual tuple, put together in the buffer in one go
        char* const tuple = buffer_.data() + used_;
        char* out = Copy(tuple, longitude);
        *out++ = ',';
        out = Copy(out, latitude);
        if (altitude) {
            *out++ = ',';
            out = Copy(out, *altitude);
        }
        *out++ = '\r';
        *out++ = '\n';
        used_ += size;
        return;
    }
    PutCoordinate(longitude);
    Put(",");
    PutCoordinate(latitude);
    if (altitude) {
        Put(",");
        PutCoordinate(*altitude);
    }
    Put("\r\n");
}

void KmlTrackWriter::Tail() { Put(kTail); }

void KmlTrackWriter::Close() {
    Flush();
    file_.Commit();
}

void KmlTrackWriter::Put(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kBufferSize) Flush();
        std::size_t n = std::min(bytes.size(), kBufferSize - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void KmlTrackWriter::PutCoordinate(std::string_view value) {
    while (!value.empty()) {
        if (used_ == kBufferSize) Flush();
        std::size_t n = std::min(value.size(), kBufferSize - used_);
        char* out = buffer_.data() + used_;
        for (std::size_t i = 0; i < n; ++i) out[i] = Mend(value[i]);
        used_ += n;
        value.remove_prefix(n);
    }
}

void KmlTrackWriter::Flush() {
    file_.Write(buffer_.data(), used_);
    used_ = 0;
}

} // namespace conversion
