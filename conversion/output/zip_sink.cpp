/*
 * Writes a one-entry zip forward through another sink: the constructor writes the local header,
 * Write() feeds the CRC and deflate and streams the output as it comes, and Close() ends the
 * stream, then writes the descriptor, the directory and the end records. Directory offsets are
 * reckoned from the fixed header sizes and the bytes deflated, since the local header is the
 * sink's first write.
 */
#include "conversion/output/zip_sink.h"

#include "conversion/log/log_time.h"
#include "platform/errors.h"

#include <zlib.h>

namespace conversion {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDataDescriptor = 0x08074b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kZip64End = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kEnd = 0x06054b50;
constexpr std::uint16_t kSizesFollow = 0x0008; // flag: sizes and CRC in the data descriptor
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kFourGiB = 0xFFFFFFFF;

// Little-endian fields, as zip has them.
class Bytes {
public:
    Bytes& U16(std::uint32_t v) { return Put(v, 2); }
    Bytes& U32(std::uint64_t v) { return Put(v, 4); }
    Bytes& U64(std::uint64_t v) { return Put(v, 8); }
    Bytes& Text(const std::string& text) {
        bytes_ += text;
        return *this;
    }
    const std::string& Get() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    Bytes& Put(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i, v >>= 8) bytes_ += static_cast<char>(v & 0xFF);
        return *this;
    }
    std::string bytes_;
};

} // namespace

struct ZipSink::Stream {
    z_stream z{};
};

// Leaves room for deflate's growth and the headers: a 4,000,000,000-byte entry reckons
// 4,005,048,576 and needs no Zip64, while a 4,290,000,000-byte one reckons 4,295,338,576 and does.
bool ZipSink::NeedsZip64(std::uint64_t size) { return size + size / 1000 + (1u << 20) >= kFourGiB; }

ZipSink::ZipSink(ByteSink& out, const std::string& entryName, std::int64_t modifiedSeconds, bool zip64)
    : out_(out), name_(entryName), zip64_(zip64), stream_(std::make_unique<Stream>()), deflated_(256 * 1024) {
    // DOS time, in UTC so that the archive is the same whatever the machine's zone
    int year, month, day;
    // Floor division, so a time before 1970 falls on the day before: -1 gives day -1 and second
    // 86399.
    const long long days = modifiedSeconds >= 0 ? modifiedSeconds / 86400 : (modifiedSeconds - 86399) / 86400;
    const long long secondOfDay = modifiedSeconds - days * 86400;
    CivilFromDays(days, year, month, day);
    // Earlier days clamp to the first date DOS can hold, while the time of day stays.
    if (year < 1980) year = 1980, month = 1, day = 1; // DOS's first day
    // Years since 1980, month and day packed from the high bits down: 15 March 2000 gives
    // (20<<9)|(3<<5)|15 = 10351.
    dosDate_ = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    // Hours, minutes and halved seconds, as DOS keeps two-second steps: 12:34:56 gives
    // 24576|1088|28 = 25692.
    dosTime_ = static_cast<std::uint16_t>(((secondOfDay / 3600) << 11) | (secondOfDay / 60 % 60) << 5 |
                                          (secondOfDay % 60) / 2);
    // raw deflate: zip has its own header and check
    if (deflateInit2(&stream_->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw platform::OutOfMemoryError();
    crc_ = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    PutHeader(false);
}

ZipSink::~ZipSink() { deflateEnd(&stream_->z); }

void ZipSink::PutHeader(bool central) {
    const std::uint16_t version = zip64_ ? 45 : 20;
    Bytes header;
    header.U32(central ? kCentralHeader : kLocalHeader);
    if (central) header.U16(version); // made by: MS-DOS attributes
    header.U16(version).U16(kSizesFollow).U16(kDeflated).U16(dosTime_).U16(dosDate_);
    if (central) {
        header.U32(crc_).U32(zip64_ ? kFourGiB : deflatedSize_).U32(zip64_ ? kFourGiB : size_);
    } else {
        // The CRC and sizes are not known yet: kSizesFollow sends readers to the data descriptor,
        // and under Zip64 the all-ones sizes point to the extra field.
        header.U32(0).U32(zip64_ ? kFourGiB : 0).U32(zip64_ ? kFourGiB : 0);
    }
    header.U16(name_.size()).U16(zip64_ ? 20 : 0);
    // The offset is 0 because the local header is the first thing written to out_.
    if (central) header.U16(0).U16(0).U16(0).U32(0).U32(0); // comment, disk, attributes, offset
    header.Text(name_);
    // the Zip64 sizes: unknown (0) in the local header, known in the directory
    if (zip64_) header.U16(1).U16(16).U64(central ? size_ : 0).U64(central ? deflatedSize_ : 0);
    out_.Write(header.Get().data(), header.Size());
}

void ZipSink::Deflate(const char* data, std::size_t size, int flush) {
    z_stream& z = stream_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    int status;
    // Each round gives deflate the whole output buffer and writes what it produced; a full buffer
    // means more may be pending, and Z_FINISH goes on until the stream ends.
    do {
        z.next_out = reinterpret_cast<Bytef*>(deflated_.data());
        z.avail_out = static_cast<uInt>(deflated_.size());
        status = deflate(&z, flush);
        const std::size_t produced = deflated_.size() - z.avail_out;
        if (produced) out_.Write(deflated_.data(), produced);
        deflatedSize_ += produced;
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void ZipSink::Write(const char* data, std::size_t size) {
    while (size > 0) {
        // zlib counts in 32 bits
        const std::size_t piece = size < (1u << 30) ? size : (1u << 30);
        crc_ = static_cast<std::uint32_t>(
            crc32(crc_, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(piece)));
        Deflate(data, piece, Z_NO_FLUSH);
        size_ += piece;
        data += piece;
        size -= piece;
    }
    if (!zip64_ && size_ >= kFourGiB) throw platform::Error("The KMZ's document passed 4 GiB");
}

void ZipSink::Close() {
    Deflate(nullptr, 0, Z_FINISH);
    if (!zip64_ && deflatedSize_ >= kFourGiB) throw platform::Error("The KMZ's document passed 4 GiB");
    Bytes descriptor;
    descriptor.U32(kDataDescriptor).U32(crc_);
    if (zip64_) descriptor.U64(deflatedSize_).U64(size_);
    else descriptor.U32(deflatedSize_).U32(size_);
    out_.Write(descriptor.Get().data(), descriptor.Size());

    // 30 fixed bytes of local header, the name and the 20-byte Zip64 extra field; the 46 below
    // counts the central entry's fixed bytes the same way.
    const std::uint64_t localSize = 30 + name_.size() + (zip64_ ? 20 : 0);
    // The directory follows the local header, the deflated data and the descriptor, counted from
    // the archive's start.
    const std::uint64_t directoryOffset = localSize + deflatedSize_ + descriptor.Size();
    PutHeader(true);
    const std::uint64_t directorySize = 46 + name_.size() + (zip64_ ? 20 : 0);
    Bytes end;
    if (zip64_) {
        const std::uint64_t zip64EndOffset = directoryOffset + directorySize;
        // The 44 is the record's length less its first 12 bytes; the disk numbers are 0, with one
        // entry on this disk and one in all.
        end.U32(kZip64End).U64(44).U16(45).U16(45).U32(0).U32(0).U64(1).U64(1);
        end.U64(directorySize).U64(directoryOffset);
        end.U32(kZip64Locator).U32(0).U64(zip64EndOffset).U32(1);
    }
    end.U32(kEnd).U16(0).U16(0).U16(1).U16(1).U32(directorySize);
    // Under Zip64 the all-ones offset sends readers to the Zip64 end record for the real one.
    end.U32(zip64_ ? kFourGiB : directoryOffset).U16(0);
    out_.Write(end.Get().data(), end.Size());
    out_.Close();
}

} // namespace conversion
