#pragma once

#include "conversion/output/byte_sink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace conversion {

// A zip archive of one deflated entry, written forward into another sink: the
// local header first, the entry's sizes and CRC in a data descriptor after its
// data, then the central directory. Zip64 is chosen before writing, where the
// entry's sizes may pass 4 GiB; without it, an entry that grows past them fails.
class ZipSink : public ByteSink {
public:
    ZipSink(ByteSink& out, const std::string& entryName, std::int64_t modifiedSeconds, bool zip64);
    ~ZipSink() override;

    void Write(const char* data, std::size_t size) override;
    // Ends the entry, writes the directory and closes the sink below.
    void Close() override;

    // Whether an entry of up to `size` bytes needs Zip64: deflate may grow data a little.
    static bool NeedsZip64(std::uint64_t size);

private:
    void Deflate(const char* data, std::size_t size, int flush);
    void PutHeader(bool central);

    struct Stream;
    ByteSink& out_;
    const std::string name_;
    std::uint16_t dosTime_ = 0, dosDate_ = 0;
    const bool zip64_;
    std::unique_ptr<Stream> stream_;
    std::vector<char> deflated_;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0, deflatedSize_ = 0;
};

} // namespace conversion
