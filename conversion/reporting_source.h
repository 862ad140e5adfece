#pragma once

#include "conversion/log/byte_source.h"
#include "conversion/progress.h"

#include <cstddef>
#include <cstdint>

namespace conversion {

// The log's bytes, told to a listener as they are read.
class ReportingSource : public ByteSource {
public:
    ReportingSource(ByteSource& source, const ReportBytesRead& report) : source_(source), report_(report) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        std::size_t n = source_.Read(buffer, size);
        bytesRead_ += n;
        if (report_ && n > 0) report_(bytesRead_);
        return n;
    }

private:
    ByteSource& source_;
    const ReportBytesRead& report_;
    std::uint64_t bytesRead_ = 0;
};

} // namespace conversion
