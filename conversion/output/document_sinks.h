#pragma once

#include "conversion/output/byte_sink.h"
#include "conversion/output/zip_sink.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace conversion {

// Where a document goes: the output file itself, or, for a KMZ, the zip's one
// entry, doc.kml, written into it. A document takes the sink it writes into.
class DocumentSinks {
public:
    // The output file, created at once (see ReplacementSink); in a zip where `zipped`,
    // its time stamp `modified`. A staged document's copy into the zip is told to
    // `reportCopied`.
    DocumentSinks(const std::string& outputPath, bool zipped, std::int64_t modified, bool zip64,
                  std::function<void(std::uint64_t copied)> reportCopied)
        : outputPath_(outputPath), file_(outputPath), reportCopied_(std::move(reportCopied)) {
        if (zipped) zip_ = std::make_unique<ZipSink>(file_, "doc.kml", modified, zip64);
    }

    // For a document written from its start to its end.
    ByteSink& Forward() { return zip_ ? static_cast<ByteSink&>(*zip_) : file_; }
    // For one written in parts side by side, at their places: a zip goes only
    // forward, so such a document is staged beside it and copied in at its end.
    PlacedSink& Placed() {
        if (!zip_) return file_;
        if (!staged_) staged_ = std::make_unique<StagedSink>(*zip_, outputPath_, reportCopied_);
        return *staged_;
    }
    bool Staged() const { return staged_ != nullptr; }

private:
    const std::string outputPath_;
    ReplacementSink file_;
    const std::function<void(std::uint64_t copied)> reportCopied_;
    std::unique_ptr<ZipSink> zip_;
    std::unique_ptr<StagedSink> staged_;
};

} // namespace conversion
