/*
 * Builds, once, a table of the bytes that lead a two-byte character in the system's ANSI code
 * page. From it, FieldTracker's constructor sets per-byte flags that Next steps by, and
 * AnsiCodePageHasLeadBytes tells whether the code page has any lead byte at all.
 */
#include "conversion/log/field_splitter.h"

#include "platform/text/codepage.h"

#include <array>

namespace conversion {
namespace {

const bool* LeadBytes() {
    static const std::array<bool, 256> lead = [] {
        std::array<bool, 256> table{};
        for (int b = 1; b < 256; ++b) table[b] = platform::IsAnsiLeadByte(static_cast<unsigned char>(b));
        return table;
    }();
    return lead.data();
}

} // namespace

FieldTracker::FieldTracker(const ByteSet& separators, const ByteSet& whiteSpace, EmptyFields empty)
    : keepEmpty_(empty == EmptyFields::Keep) {
    const bool* lead = LeadBytes();
    // Byte 0 gets no flags, because Next treats a NUL as the text's end before it reads any flag.
    for (int b = 1; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        const bool lineEnd = byte == '\r' || byte == '\n';
        if (whiteSpace.Contains(byte) || lineEnd) flags_[b] |= kSkipAtStart;
        if (separators.Contains(byte) || lineEnd) flags_[b] |= kEndsField;
        if (separators.Contains(byte) && !lineEnd) flags_[b] |= kSeparator;
        if (lead[b]) flags_[b] |= kLead;
    }
}

bool AnsiCodePageHasLeadBytes() {
    const bool* lead = LeadBytes();
    for (int b = 0; b < 256; ++b)
        if (lead[b]) return true;
    return false;
}

} // namespace conversion
