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

// Cuts texts into fields at separator bytes, with simple quoting:
// - a text ends at its first NUL byte;
// - white-space bytes, CR and LF are stepped over at the start of a field;
// - outside quotes a field ends at a separator, CR, LF or the end of the text;
// - a double or single quote opens a stretch that runs to the same quote (or the
//   end of the text), over separators; quotes stay part of the field;
// - empty fields are dropped.
// Bytes are stepped over by whole characters of the system's ANSI code page.
class FieldSplitter {
public:
    FieldSplitter(const ByteSet& separators, const ByteSet& whiteSpace);

    // Appends the text's fields to `list` and returns how many it appended. List
    // is anything with Append(std::string_view).
    template <class List>
    std::size_t Split(std::string_view text, List& list) const;

private:
    enum : std::uint8_t { kSkipAtStart = 1, kEndsField = 2, kLead = 4 };

    using Byte = unsigned char;

    const Byte* Step(const Byte* p, const Byte* end) const {
        if ((flags_[*p] & kLead) && p + 1 < end && p[1] != 0) return p + 2;
        return p + 1;
    }

    std::uint8_t flags_[256] = {};
};

// The same rules for one separator and no white space, told the text one byte
// at a time, for texts too long to hold: says which field each byte falls in.
class FieldTracker {
public:
    static constexpr std::size_t kNoField = std::numeric_limits<std::size_t>::max();

    // `separator` is an ASCII byte, which no code page uses in a two-byte character.
    explicit FieldTracker(unsigned char separator);

    // The index of the field that the text's next byte belongs to, or kNoField
    // for a byte that ends a field or lies past the text's end (its first NUL).
    std::size_t Next(unsigned char b) {
        if (ended_) return kNoField;
        if (trailPending_) {
            trailPending_ = false;
            if (b != 0) return count_; // the second byte of a character
        }
        if (b == 0) {
            ended_ = true;
            return EndField();
        }
        if (quote_) {
            if (b == quote_) quote_ = 0;
            else trailPending_ = lead_[b];
        } else if (b == '"' || b == '\'') {
            quote_ = b;
        } else if (b == separator_ || b == '\r' || b == '\n') {
            return EndField();
        } else {
            trailPending_ = lead_[b];
        }
        inField_ = true;
        return count_;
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
    std::size_t EndField() {
        if (inField_) ++count_;
        inField_ = false;
        return kNoField;
    }

    const bool* lead_;
    unsigned char separator_;
    unsigned char quote_ = 0;
    bool inField_ = false;
    bool trailPending_ = false; // the last byte opened a two-byte character
    bool ended_ = false;
    std::size_t count_ = 0;
};

// Whether the system's ANSI code page has two-byte characters.
bool AnsiCodePageHasLeadBytes();

// Appends the fields of `text` to `list` (see FieldSplitter) and returns how many;
// an empty text or no list appends nothing and returns 0. The list is not emptied
// first: new fields follow what it holds.
template <class List>
std::size_t ExtractFields(const ByteSet& separators, const ByteSet& whiteSpace,
                          std::string_view text, List* list) {
    if (list == nullptr) return 0;
    return FieldSplitter(separators, whiteSpace).Split(text, *list);
}

template <class List>
std::size_t FieldSplitter::Split(std::string_view text, List& list) const {
    auto p = reinterpret_cast<const Byte*>(text.data());
    const auto end = p + text.size();
    if (p == end || *p == 0) return 0;
    std::size_t count = 0;
    for (;;) {
        while (p < end && (flags_[*p] & kSkipAtStart)) p = Step(p, end);
        const auto start = p;
        Byte quote = 0;
        for (;;) {
            if (quote) {
                while (p < end && *p != quote && *p != 0) p = Step(p, end);
            } else {
                while (p < end && !(flags_[*p] & (kEndsField | kLead))) ++p;
                if (p < end && (flags_[*p] & kLead) && !(flags_[*p] & kEndsField)) {
                    p = Step(p, end);
                    continue;
                }
            }
            if (p < end && (*p == '"' || *p == '\'')) {
                quote = quote ? 0 : *p;
                ++p;
                continue;
            }
            break;
        }
        const bool atEnd = p == end || *p == 0;
        if (p != start) {
            list.Append(std::string_view(reinterpret_cast<const char*>(start),
                                         static_cast<std::size_t>(p - start)));
            ++count;
        }
        if (atEnd) return count;
        p = Step(p, end);
    }
}

} // namespace conversion
