#pragma once

#include "platform/file/file.h"

#include <cstddef>
#include <string>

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

// A new file that takes the place of `path` on Close() (see platform::ReplacementFile).
class ReplacementSink : public ByteSink {
public:
    // Fails with the error creating the file itself would give (held open by
    // another program, read-only...) before writing anything.
    explicit ReplacementSink(const std::string& path)
        : file_((platform::CheckWritable(path), platform::ReplacementFile(path))) {}
    void Write(const char* data, std::size_t size) override { file_.Write(data, size); }
    void Close() override { file_.Commit(); }

private:
    platform::ReplacementFile file_;
};

} // namespace conversion
