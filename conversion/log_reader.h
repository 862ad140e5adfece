#pragma once

#include "conversion/byte_source.h"
#include "conversion/field_list.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace conversion {

// Reads a log as a text file, one line at a time:
// - a line ends at LF; a CR right before the LF belongs to the line end;
// - any other CR is dropped from the line's text and does not end the line;
// - a Ctrl-Z byte (0x1A) ends the input wherever it stands;
// - the last line needs no line end.
// It holds one block of the log, whatever the length of its lines.
class LogReader {
public:
    // small enough to stay in the cache from the read to the parse
    static constexpr std::size_t kBlockSize = 1 << 17;

    explicit LogReader(ByteSource& source, std::size_t blockSize = kBlockSize);

    // True when no byte is left to read or the next byte is Ctrl-Z.
    bool AtEnd() {
        if (pos_ == end_ && !Refill()) return true;
        if (buffer_[pos_] != kCtrlZ) return false;
        EndAt(pos_);
        return true;
    }

    // Reads the next line (an empty one when nothing is left) and puts into
    // `fields` the first fields.Capacity() of the fields that ExtractFields, with
    // the separator ";" and no white space, gives for its text. They stay valid
    // until the next call.
    void ReadFields(LineFields& fields) {
        if (pos_ == end_) Refill();
        if (!(this->*inPlace_)(fields)) ReadFieldsByteByByte(fields);
    }

    // Hands the next line's text to `take` a byte at a time, and steps past its
    // line end. `take` returns false when it needs no more of the line.
    template <class Take>
    void ScanLine(Take take);

    void SkipLine() {
        ScanLine([](unsigned char) { return false; });
    }

private:
    static constexpr char kCtrlZ = 0x1A;

    // Reads the next block once the last is used up; false when none came.
    bool Refill();
    // Ends the input at the block's byte `at`: nothing after a Ctrl-Z is read.
    void EndAt(std::size_t at) {
        end_ = at;
        buffer_[end_] = '\n';
        exhausted_ = true;
    }
    // Takes the line from masks of the block when it lies whole in the block and
    // holds no rare byte (lone CR, NUL, quote) before the fields wanted end; false
    // and nothing consumed otherwise. The masks come 16 or, where the processor
    // has AVX2, 32 bytes at a time; code pages with two-byte characters leave
    // every line to the general rules.
    using InPlace = bool (LogReader::*)(LineFields&);
    static InPlace InPlaceReader();
    template <class Classifier>
    bool TakeInPlace(LineFields& fields);
    bool ReadFieldsInPlace(LineFields& fields);
    bool ReadFieldsInPlaceAvx2(LineFields& fields);
    bool NotInPlace(LineFields& fields);
    // Any line, by the general rules, copying the fields wanted.
    void ReadFieldsByteByByte(LineFields& fields);

    ByteSource& source_;
    const std::size_t blockSize_;
    // a block, an LF after its last byte, and room for whole 64-byte loads from there
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;    // first byte not yet consumed
    std::size_t end_ = 0;    // end of the bytes read
    bool exhausted_ = false; // the source has given its last byte, or a Ctrl-Z came
    const InPlace inPlace_;
};

template <class Take>
void LogReader::ScanLine(Take take) {
    bool taking = true;
    for (;;) {
        if (pos_ == end_ && !Refill()) break;
        const char* p = buffer_.get() + pos_;
        const char* const stop = buffer_.get() + end_;
        auto lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
        const char* lineStop = lf ? lf : stop;
        if (auto z = static_cast<const char*>(std::memchr(p, kCtrlZ, static_cast<std::size_t>(lineStop - p)))) {
            EndAt(static_cast<std::size_t>(z - buffer_.get()));
            lf = nullptr;
            lineStop = z;
        }
        for (; taking && p < lineStop; ++p)
            if (*p != '\r') taking = take(static_cast<unsigned char>(*p));
        pos_ = static_cast<std::size_t>((lf ? lf + 1 : lineStop) - buffer_.get());
        if (lf) break;
    }
}

} // namespace conversion
