#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace conversion {

// A set of byte values.
class ByteSet {
public:
    ByteSet() = default;
    ByteSet(std::initializer_list<unsigned char> bytes) {
        for (unsigned char b : bytes) Add(b);
    }
    void Add(unsigned char b) { bits_[b] = true; }
    bool Contains(unsigned char b) const { return bits_[b]; }

private:
    bool bits_[256] = {};
};

// The rules that cut a text into fields at separator bytes, with simple quoting,
// told the text one byte at a time:
// - a text ends at its first NUL byte;
// - white-space bytes, CR and LF are stepped over at the start of a field;
// - outside quotes a field ends at a separator, CR, LF or the end of the text;
// - a double or single quote opens a stretch that runs to the same quote (or the
//   end of the text), over separators; quotes stay part of the field;
// - empty fields are dropped, or, for the log's lines, kept in their place: a
//   separator ends a field, empty or not, and starts another (";a" and "a;"
//   each have two fields), while a text that is empty or starts with its NUL has
//   none.
// Bytes are stepped over by whole characters of the system's ANSI code page: the
// second byte of a two-byte character goes with the first, whatever its value.
enum class EmptyFields { Drop, Keep };

class FieldTracker {
public:
    static constexpr std::size_t kNoField = std::numeric_limits<std::size_t>::max();

    FieldTracker(const ByteSet& separators, const ByteSet& whiteSpace, EmptyFields empty = EmptyFields::Drop);

    // The index of the field that the text's next byte belongs to, or kNoField
    // for a byte in no field: one stepped over or ending a field, or past the
    // text's end (its first NUL). A field's bytes follow one another.
    std::size_t Next(unsigned char b) {
        if (ended_) return kNoField;
        if (trailPending_) {
            trailPending_ = false;
            if (b != 0) return trailField_; // the second byte of a character
        }
        if (b == 0) {
            ended_ = true;
            return EndField();
        }
        if (!started_) {
            started_ = true;
            opened_ = keepEmpty_; // the text's first field, even an empty one
        }
        const std::uint8_t flags = flags_[b];
        std::size_t field = count_;
        if (quote_) {
            if (b == quote_) quote_ = 0;
        } else if (!inField_ && (flags & kSkipAtStart)) {
            field = kNoField; // white space goes before a quote can open a field
        } else if (b == '"' || b == '\'') {
            quote_ = b;
        } else if (flags & kEndsField) {
            field = EndField();
            if (flags & kSeparator) opened_ = keepEmpty_;
        }
        if (field != kNoField) inField_ = true;
        if (flags & kLead) {
            trailPending_ = true;
            trailField_ = field;
        }
        return field;
    }
    // Fields ended so far; after the text's last byte, with the open one closed
    // by Finish(), how many fields the text has.
    std::size_t Count() const { return count_; }
    std::size_t Finish() {
        ended_ = true;
        EndField();
        return count_;
    }
    // Whether the text's NUL has come: no byte after it belongs to a field.
    bool Ended() const { return ended_; }

private:
    enum : std::uint8_t { kSkipAtStart = 1, kEndsField = 2, kLead = 4, kSeparator = 8 };

    std::size_t EndField() {
        if (inField_ || opened_) ++count_;
        inField_ = opened_ = false;
        return kNoField;
    }

    std::uint8_t flags_[256] = {};
    unsigned char quote_ = 0;
    const bool keepEmpty_;
    bool started_ = false;
    bool inField_ = false;      // the open field has bytes
    bool opened_ = false;       // a field kept even if empty has begun
    bool trailPending_ = false; // the last byte opened a two-byte character
    std::size_t trailField_ = kNoField;
    bool ended_ = false;
    std::size_t count_ = 0;
};

// Whether the system's ANSI code page has two-byte characters.
bool AnsiCodePageHasLeadBytes();

// Appends the fields of `text` (see FieldTracker) to `list` and returns how many;
// an empty text or no list appends nothing and returns 0. The list is not emptied
// first: new fields follow what it holds. List is anything with
// Append(std::string_view).
template <class List>
std::size_t ExtractFields(const ByteSet& separators, const ByteSet& whiteSpace, std::string_view text,
                          List* list, EmptyFields empty = EmptyFields::Drop) {
    if (list == nullptr) return 0;
    FieldTracker tracker(separators, whiteSpace, empty);
    std::size_t appended = 0, start = 0, stop = 0;
    std::size_t open = FieldTracker::kNoField; // the last field with bytes
    // fields end one at a time; one that got no byte is empty
    auto appendEnded = [&] {
        for (; appended < tracker.Count(); ++appended)
            list->Append(open == appended ? text.substr(start, stop - start) : std::string_view());
    };
    for (std::size_t i = 0; i < text.size() && !tracker.Ended(); ++i) {
        const std::size_t field = tracker.Next(static_cast<unsigned char>(text[i]));
        if (field != FieldTracker::kNoField) {
            if (field != open) {
                open = field;
                start = i;
            }
            stop = i + 1;
        }
        appendEnded();
    }
    tracker.Finish();
    appendEnded();
    return appended;
}

} // namespace conversion
