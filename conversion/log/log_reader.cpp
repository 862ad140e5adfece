#include "conversion/log/log_reader.h"

#include "conversion/log/field_splitter.h"

#include <algorithm>

namespace conversion {
namespace {
constexpr char kCtrlZ = 0x1A;
// A field copy larger than this is let go after its line, so that one long
// value does not keep its memory for the rest of the run.
constexpr std::size_t kKeptCopy = 1 << 16;

} // namespace

LogReader::LogReader(ByteSource& source, std::size_t blockSize, MarkBlock markBlock, char separator)
    : source_(source),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      buffer_(std::make_unique<char[]>(blockSize_ + 1 + kMarkChunk)),
      fieldEnds_(std::make_unique<std::uint64_t[]>(blockSize_ / kMarkChunk + 1)),
      lineEnds_(std::make_unique<std::uint64_t[]>(blockSize_ / kMarkChunk + 1)),
      inPlace_(!AnsiCodePageHasLeadBytes()),
      markBlock_(markBlock),
      separator_(separator),
      lineRules_({static_cast<unsigned char>(separator)}, {}, EmptyFields::Keep) {
    buffer_[0] = '\n';
    fieldEnds_[0] = lineEnds_[0] = 1;
}

bool LogReader::Refill() {
    if (exhausted_) return false;
    char* const data = buffer_.get();
    std::size_t n = source_.Read(data, blockSize_);
    if (const void* z = std::memchr(data, kCtrlZ, n)) {
        // nothing after a Ctrl-Z is read
        n = static_cast<std::size_t>(static_cast<const char*>(z) - data);
        exhausted_ = true;
    }
    if (n == 0) exhausted_ = true;
    pos_ = 0;
    end_ = n;
    data[end_] = '\n'; // ends every search at the block's end
    markBlock_(data, end_ + 1, separator_, fieldEnds_.get(), lineEnds_.get());
    return n > 0;
}

void LogReader::ReadFieldsByGeneralRules(LineFields& fields) {
    const std::size_t wanted = fields.Capacity();
    for (std::string& copy : fields.copies_) {
        if (copy.capacity() > kKeptCopy) std::string().swap(copy);
        else copy.clear();
    }
    FieldTracker tracker = lineRules_;
    ScanLine([&](unsigned char b) {
        const std::size_t field = tracker.Next(b);
        if (field < wanted) fields.copies_[field] += static_cast<char>(b);
        return tracker.Count() < wanted && !tracker.Ended();
    });
    fields.count_ = std::min(tracker.Finish(), wanted);
    fields.plain_ = false; // not looked at: the track escapes what needs it
    fields.inBlock_ = false;
    for (std::size_t i = 0; i < fields.count_; ++i) fields.views_[i] = fields.copies_[i];
}

} // namespace conversion
