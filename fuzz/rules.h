#pragma once

// The text rules of the log, written the plain way: one byte at a time, whole
// strings, no buffers. The fuzz targets hold the program's fast code to these.

#include "conversion/log/field_splitter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_rules {

// Stops the fuzzer with a message; libFuzzer keeps the input that did it.
[[noreturn]] inline void Mismatch(const char* what) {
    std::fprintf(stderr, "MISMATCH: %s\n", what);
    std::abort();
}

inline void Expect(bool holds, const char* what) {
    if (!holds) Mismatch(what);
}

// Fields of `text`: it ends at its first NUL; white space, CR and LF are skipped
// where a field starts; outside quotes a separator, CR or LF ends the field; a
// quote byte opens a stretch up to the same byte; quotes stay. Empty fields go,
// or, with `keepEmpty`, a field begun by the text's start or by a separator is
// kept, empty or not. The views point into `text`.
inline std::vector<std::string_view> SplitByRules(std::string_view text,
                                                  const conversion::ByteSet& separators,
                                                  const conversion::ByteSet& whiteSpace,
                                                  bool keepEmpty = false) {
    text = text.substr(0, text.find('\0'));
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto isLineEnd = [&](std::size_t i) { return text[i] == '\r' || text[i] == '\n'; };
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    bool begun = keepEmpty && !text.empty();
    for (;;) {
        while (i < text.size() && (whiteSpace.Contains(byte(i)) || isLineEnd(i))) ++i;
        const std::size_t start = i;
        char quote = 0;
        for (; i < text.size(); ++i) {
            if (quote) {
                if (text[i] == quote) quote = 0;
            } else if (text[i] == '"' || text[i] == '\'') {
                quote = text[i];
            } else if (separators.Contains(byte(i)) || isLineEnd(i)) {
                break;
            }
        }
        if (i > start || begun) fields.push_back(text.substr(start, i - start));
        if (i >= text.size()) return fields;
        begun = keepEmpty && !isLineEnd(i);
        ++i;
    }
}

// A value as values read: blanks (space, TAB) dropped at both ends, one pair of
// matching quotes, blanks again.
inline std::string_view ValueByRules(std::string_view field) {
    auto trim = [](std::string_view v) {
        const auto first = v.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return v.substr(first, v.find_last_not_of(" \t") - first + 1);
    };
    field = trim(field);
    if (field.size() >= 2 && (field[0] == '"' || field[0] == '\'') && field.back() == field[0])
        field = trim(field.substr(1, field.size() - 2));
    return field;
}

// A number's parts: an optional sign, digits, at most one point or comma and
// digits after it, a digit at least.
struct NumberParts {
    bool valid = false;
    std::string whole, fraction; // the whole part without leading zeros
};

inline NumberParts NumberByRules(std::string_view value) {
    NumberParts parts;
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    std::string digits[2];
    int part = 0;
    for (; i < value.size(); ++i) {
        if (value[i] >= '0' && value[i] <= '9') digits[part] += value[i];
        else if ((value[i] == '.' || value[i] == ',') && part == 0) part = 1;
        else return parts;
    }
    if (digits[0].empty() && digits[1].empty()) return parts;
    parts.valid = true;
    parts.whole = digits[0].substr(std::min(digits[0].find_first_not_of('0'), digits[0].size()));
    parts.fraction = digits[1];
    return parts;
}

// Whether a number is no farther from zero than `limit`, a whole number below 1000.
inline bool WithinByRules(const NumberParts& number, unsigned limit) {
    if (number.whole.size() > 3) return false;
    const unsigned whole = number.whole.empty() ? 0 : static_cast<unsigned>(std::stoul(number.whole));
    const bool fraction = number.fraction.find_first_not_of('0') != std::string::npos;
    return whole < limit || (whole == limit && !fraction);
}

// A value as XML 1.0 character data: "&", "<", ">" as entities; a control byte
// other than TAB as U+FFFD; UTF-8 decoded a sequence at a time, where a sequence
// that is cut off, overlong, a surrogate or past U+10FFFF gives U+FFFD for its
// first byte and decoding goes on from the next; U+FFFE and U+FFFF as U+FFFD.
inline std::string XmlTextByRules(std::string_view text) {
    const std::string fffd = "\xEF\xBF\xBD";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b == '&') out += "&amp;";
            else if (b == '<') out += "&lt;";
            else if (b == '>') out += "&gt;";
            else if (b < 0x20 && b != '\t') out += fffd;
            else out += text[i];
            ++i;
            continue;
        }
        std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        std::uint32_t point = b & (0x7F >> length);
        bool whole = length != 0 && b < 0xF8 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            point = point << 6 | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!whole || point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            out += fffd;
            ++i;
            continue;
        }
        if (point == 0xFFFE || point == 0xFFFF) out += fffd;
        else out += text.substr(i, length);
        i += length;
    }
    return out;
}

inline std::string WithoutCarriageReturns(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// A log's lines as the reader must give them: `text` is each line as read, with
// every CR dropped.
struct LogLines {
    std::vector<std::string> text;
};

// Input ends at the first Ctrl-Z; a line ends at LF; what is left after the last
// LF, if anything, is one more line.
inline LogLines LinesByRules(std::string_view log) {
    log = log.substr(0, log.find('\x1A'));
    LogLines lines;
    while (!log.empty()) {
        std::size_t lf = log.find('\n');
        std::string_view line = log.substr(0, lf);
        log.remove_prefix(lf == std::string_view::npos ? log.size() : lf + 1);
        lines.text.push_back(WithoutCarriageReturns(line));
    }
    return lines;
}

// The open command's line count: the text ends at its first NUL; CR, LF and CR LF
// each end one line; a last line without an end counts.
inline std::uint64_t CountLinesByRules(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::uint64_t count = 0;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            ++count;
            open = false;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            open = true;
        }
    }
    return count + (open ? 1 : 0);
}

} // namespace fuzz_rules
