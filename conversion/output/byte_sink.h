#pragma once

#include "conversion/output/output_error.h"
#include "platform/file/file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace conversion {

// Where a document's bytes go: a file, or a wrapper around one such as a zip.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `size` bytes or throws.
    virtual void Write(const char* data, std::size_t size) = 0;
    // Ends the output and puts it in its place. Without it, nothing takes the
    // place of what was there.
    virtual void Close() = 0;
};

// Where a document goes whose parts are written side by side, each at its
// place: a file.
class PlacedSink {
public:
    virtual ~PlacedSink() = default;
    // Writes all of `size` bytes at `offset` from the output's start, or throws.
    virtual void WriteAt(std::uint64_t offset, const char* data, std::size_t size) = 0;
    // Ends the output, every byte of it written, and puts it in its place.
    virtual void Close() = 0;
};

// A new file that takes the place of `path` on Close() (see platform::ReplacementFile).
// Its I/O errors are OutputErrors naming `path`.
class ReplacementSink : public ByteSink, public PlacedSink {
public:
    // Fails with the error creating the file itself would give (held open by
    // another program, read-only...) before writing anything.
    explicit ReplacementSink(const std::string& path)
        : path_(path), file_(ForOutput(path, [&] {
              platform::CheckWritable(path);
              return platform::ReplacementFile(path);
          })) {}
    void Write(const char* data, std::size_t size) override {
        ForOutput(path_, [&] { file_.Write(data, size); });
    }
    void WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        ForOutput(path_, [&] { file_.WriteAt(offset, data, size); });
    }
    void Close() override {
        ForOutput(path_, [&] { file_.Commit(); });
    }

private:
    const std::string path_;
    platform::ReplacementFile file_;
};

// Parts written at their places into a scratch file beside `outputPath`, which
// Close() copies forward into a sink that only goes forward, a zip, telling
// `reportCopied` the bytes copied so far after each block. The scratch file's
// I/O errors are OutputErrors naming `outputPath`.
class StagedSink : public PlacedSink {
public:
    StagedSink(ByteSink& out, const std::string& outputPath,
               std::function<void(std::uint64_t copied)> reportCopied = {})
        : out_(out),
          outputPath_(outputPath),
          reportCopied_(std::move(reportCopied)),
          file_(ForOutput(outputPath, [&] { return platform::ScratchFile(outputPath); })) {}
    void WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        ForOutput(outputPath_, [&] { file_.WriteAt(offset, data, size); });
    }
    void Close() override {
        ForOutput(outputPath_, [&] {
            std::vector<char> block(256 * 1024);
            file_.Rewind();
            std::uint64_t copied = 0;
            while (const std::size_t n = file_.Read(block.data(), block.size())) {
                out_.Write(block.data(), n);
                if (reportCopied_) reportCopied_(copied += n);
            }
            out_.Close();
        });
    }

private:
    ByteSink& out_;
    const std::string outputPath_;
    const std::function<void(std::uint64_t copied)> reportCopied_;
    platform::ScratchFile file_;
};

} // namespace conversion
