#pragma once

#include "conversion/log/block_marks.h"
#include "conversion/log/byte_source.h"
#include "conversion/log/field_list.h"
#include "conversion/log/field_splitter.h"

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

    // `separator` cuts the lines into fields: ";", TAB or ",".
    explicit LogReader(ByteSource& source, std::size_t blockSize = kBlockSize,
                       MarkBlock markBlock = BlockMarker(), char separator = ';');

    // True when no byte is left to read.
    bool AtEnd() { return pos_ == end_ && !Refill(); }

    // Reads the next line (an empty one when nothing is left) and puts into
    // `fields` the first fields.Capacity() of the fields that ExtractFields, with
    // the reader's separator, no white space and empty fields kept, gives for its
    // text. They stay valid until the next call.
    void ReadFields(LineFields& fields) {
        if (pos_ == end_) Refill();
        if (!inPlace_ || !TakeInPlace(fields)) ReadFieldsByGeneralRules(fields);
    }

    // Hands the next line's text to `take` a byte at a time, and steps past its
    // line end. `take` returns false when it needs no more of the line.
    template <class Take>
    void ScanLine(Take take);

    void SkipLine() {
        ScanLine([](unsigned char) { return false; });
    }

private:
    static constexpr std::size_t kWordBits = 64;

    // Reads the next block once the last is used up, up to a Ctrl-Z in it, and
    // marks its bytes; false when none came.
    bool Refill();
    // Takes the line from the block's marks when it lies whole in the block and no
    // stop before the fields wanted end FallsBack; false and nothing consumed
    // otherwise. The fields it takes are plain text.
    bool TakeInPlace(LineFields& fields);
    // Any line, by the general rules, copying the fields wanted.
    void ReadFieldsByGeneralRules(LineFields& fields);

    // Whether a stop `b` (not a separator), before `next`, leaves its line to
    // the general rules: every stop but a line end (LF, or CR before LF). Among
    // them are the bytes that make the rules differ from a plain split at ";" (a
    // CR not before an LF, dropped from the text so that it joins what it stands
    // between; a NUL, where the text ends; a quote, which runs over separators)
    // and those the track may need to escape. Both are rare in logs.
    static bool FallsBack(char b, char next) { return b != '\n' && (b != '\r' || next != '\n'); }

    // The first marked byte at or after `at`; the LF after the block ends every search.
    static std::size_t NextMarked(const std::uint64_t* words, std::size_t at) {
        std::size_t word = at / kWordBits;
        std::uint64_t bits = words[word] & (~std::uint64_t{0} << (at % kWordBits));
        while (bits == 0) bits = words[++word];
        return word * kWordBits + static_cast<std::size_t>(__builtin_ctzll(bits));
    }

    ByteSource& source_;
    const std::size_t blockSize_;
    // a block, an LF after its last byte, and room for whole 64-byte loads from there
    std::unique_ptr<char[]> buffer_;
    // The block's marks (see MarkBlock), for its bytes and the LF after them.
    std::unique_ptr<std::uint64_t[]> fieldEnds_;
    std::unique_ptr<std::uint64_t[]> lineEnds_;
    std::size_t pos_ = 0;    // first byte not yet consumed
    std::size_t end_ = 0;    // end of the bytes read
    bool exhausted_ = false; // the source has given its last byte, or a Ctrl-Z came
    // code pages with two-byte characters leave every line to the general rules
    const bool inPlace_;
    const MarkBlock markBlock_;
    const char separator_;
    const FieldTracker lineRules_; // the general rules, with the separator
};

// Why the marks give the general rules' fields: with one separator, no
// white space and no two-byte characters, the rules differ from "split at ';'"
// (an empty line having no field) only at a CR not before an LF, a NUL or a quote (CR and LF
// are stepped over at a field's start and end a field, but an LF ends the line
// and a CR before it belongs to the line end). Each of them is a stop that
// FallsBack, so a line whose wanted fields hold no such stop splits at its
// separators alone; what lies past the wanted fields changes none of them. As
// every byte that is not plain text is a stop that FallsBack too, the fields
// taken here are plain.
inline bool LogReader::TakeInPlace(LineFields& fields) {
    const char* const data = buffer_.get();
    const std::uint64_t* const fieldEnds = fieldEnds_.get();
    const char separator = separator_; // held, as the views' stores may touch any char
    std::string_view* const first = fields.views_.data();
    std::string_view* out = first;
    std::size_t left = fields.Capacity();
    std::size_t fieldStart = pos_;
    std::size_t lineEnd;
    // the marks from the line's start on, a word at a time
    std::size_t word = pos_ / kWordBits;
    std::size_t wordStart = word * kWordBits;
    std::uint64_t marks = fieldEnds[word] & (~std::uint64_t{0} << (pos_ - wordStart));
    for (;;) {
        if (left == 0) {
            // past the fields wanted only the line end matters
            lineEnd = NextMarked(lineEnds_.get(), fieldStart);
            break;
        }
        while (marks == 0) {
            marks = fieldEnds[++word];
            wordStart += kWordBits;
        }
        const std::size_t at = wordStart + static_cast<unsigned>(__builtin_ctzll(marks));
        marks &= marks - 1;
        const char b = data[at];
        if (b == separator) {
            *out++ = {data + fieldStart, at - fieldStart};
            --left;
            fieldStart = at + 1;
            continue;
        }
        if (FallsBack(b, data[at + 1])) return false;
        // the last field, even an empty one after a ";"; an empty line has none
        if (at != fieldStart || out != first) *out++ = {data + fieldStart, at - fieldStart};
        lineEnd = b == '\n' ? at : at + 1;
        break;
    }
    if (lineEnd >= end_) return false; // the LF after the block: the line goes on
    fields.count_ = static_cast<std::size_t>(out - first);
    fields.plain_ = true;
    fields.inBlock_ = true;
    pos_ = lineEnd + 1;
    return true;
}

template <class Take>
void LogReader::ScanLine(Take take) {
    bool taking = true;
    for (;;) {
        if (pos_ == end_ && !Refill()) break;
        const char* p = buffer_.get() + pos_;
        const char* const stop = buffer_.get() + end_;
        auto lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(stop - p)));
        const char* lineStop = lf ? lf : stop;
        for (; taking && p < lineStop; ++p)
            if (*p != '\r') taking = take(static_cast<unsigned char>(*p));
        pos_ = static_cast<std::size_t>((lf ? lf + 1 : lineStop) - buffer_.get());
        if (lf) break;
    }
}

} // namespace conversion
