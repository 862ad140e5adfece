/*
 * Test helper that walks a one-entry archive from its end-of-central-directory record to the
 * central header, the local header, the deflated data and the trailing data descriptor. Each check
 * is a gtest EXPECT, so a malformed archive fails the calling test while reading goes on as far as
 * it can. The returned ZipEntry carries the inflated bytes along with the name, the Zip64 flag and
 * the DOS time and date, which the caller checks.
 */
#pragma once

// Reads a zip of one entry back by its central directory, as unzip does, and
// checks what a reader relies on: the local header agrees, the data inflates to
// the sizes and CRC the directory gives.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace testing_support {

// What ReadOnlyZipEntry found: `zip64` is true when the end record sent the reader to the Zip64
// records, and the DOS fields are the central header's raw values.
struct ZipEntry {
    std::string name;
    std::string data;
    bool zip64 = false;
    std::uint16_t dosTime = 0, dosDate = 0;
};

// Reads `size` bytes at `at` as a little-endian number; for example, bytes 0x34 0x12 with size 2
// give 0x1234. It uses at(), so a read past the end throws std::out_of_range instead of reading
// garbage.
inline std::uint64_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// The archive's one entry; a failed expectation where the archive is not sound.
inline ZipEntry ReadOnlyZipEntry(const std::string& zip) {
    ZipEntry entry;
    // The end record is searched from the back, so the last signature in the archive wins.
    const std::size_t end = zip.rfind(std::string("PK\5\6", 4));
    EXPECT_NE(end, std::string::npos);
    if (end == std::string::npos) return entry;
    EXPECT_EQ(Le(zip, end + 10, 2), 1u) << "entries";
    // 0xFFFFFFFF in the 32-bit directory offset means the real offset is in the Zip64 end record,
    // which the locator 20 bytes before the end record points to.
    std::uint64_t directory = Le(zip, end + 16, 4);
    if (directory == 0xFFFFFFFF) {
        entry.zip64 = true;
        EXPECT_EQ(Le(zip, end - 20, 4), 0x07064b50u) << "Zip64 locator";
        const std::uint64_t zip64End = Le(zip, end - 20 + 8, 8);
        EXPECT_EQ(Le(zip, zip64End, 4), 0x06064b50u) << "Zip64 end record";
        EXPECT_EQ(Le(zip, zip64End + 32, 8), 1u) << "entries";
        directory = Le(zip, zip64End + 48, 8);
    }
    EXPECT_EQ(Le(zip, directory, 4), 0x02014b50u) << "central header";
    const std::uint16_t flags = static_cast<std::uint16_t>(Le(zip, directory + 8, 2));
    // Bit 3 says the sizes and CRC follow the data in a descriptor, as a writer that streams its
    // output must do.
    EXPECT_EQ(flags & 8, 8) << "sizes in a data descriptor";
    EXPECT_EQ(Le(zip, directory + 10, 2), 8u) << "deflated";
    entry.dosTime = static_cast<std::uint16_t>(Le(zip, directory + 12, 2));
    entry.dosDate = static_cast<std::uint16_t>(Le(zip, directory + 14, 2));
    const std::uint32_t crc = static_cast<std::uint32_t>(Le(zip, directory + 16, 4));
    // These 32-bit sizes are replaced by the Zip64 extra field below when the archive is Zip64.
    std::uint64_t packed = Le(zip, directory + 20, 4), size = Le(zip, directory + 24, 4);
    const std::size_t nameSize = Le(zip, directory + 28, 2), extraSize = Le(zip, directory + 30, 2);
    const std::uint64_t local = Le(zip, directory + 42, 4);
    entry.name = zip.substr(directory + 46, nameSize);
    if (entry.zip64) {
        // The extra field is a 4-byte header plus two 8-byte sizes, uncompressed first, so 20
        // bytes.
        EXPECT_EQ(extraSize, 20u);
        EXPECT_EQ(Le(zip, directory + 46 + nameSize, 2), 1u) << "Zip64 extra field";
        size = Le(zip, directory + 46 + nameSize + 4, 8);
        packed = Le(zip, directory + 46 + nameSize + 12, 8);
    }
    EXPECT_EQ(Le(zip, local, 4), 0x04034b50u) << "local header";
    EXPECT_EQ(zip.substr(local + 30, Le(zip, local + 26, 2)), entry.name);
    // The data starts after the 30-byte local header, the name and the local extra field, which
    // may differ in length from the central one.
    const std::size_t dataStart = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);

    entry.data.resize(size);
    z_stream z{};
    // A negative window size selects raw deflate, with no zlib header or trailer, which is how zip
    // stores data.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + dataStart));
    z.avail_in = static_cast<uInt>(packed);
    z.next_out = reinterpret_cast<Bytef*>(entry.data.data());
    z.avail_out = static_cast<uInt>(size);
    // The output buffer is exactly `size` bytes, so one Z_FINISH call must consume all `packed`
    // bytes and end the stream.
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.total_in, packed);
    EXPECT_EQ(z.total_out, size);
    inflateEnd(&z);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(size)), crc);
    // the data descriptor after the data repeats what the directory says
    const std::size_t descriptor = dataStart + packed;
    EXPECT_EQ(Le(zip, descriptor, 4), 0x08074b50u) << "data descriptor";
    EXPECT_EQ(Le(zip, descriptor + 4, 4), crc);
    // The descriptor's sizes are 8 bytes wide under Zip64 and 4 bytes wide otherwise.
    const int width = entry.zip64 ? 8 : 4;
    EXPECT_EQ(Le(zip, descriptor + 8, width), packed);
    EXPECT_EQ(Le(zip, descriptor + 8 + width, width), size);
    EXPECT_EQ(descriptor + 8 + 2 * width, directory) << "nothing between the descriptor and the directory";
    return entry;
}

} // namespace testing_support
