// LogReader and CountLines against the line and splitting rules, with the bytes
// coming in chunks of every size and the reader's block as small as one byte, so
// that lines, fields, CR LF pairs and Ctrl-Z fall across block and chunk edges;
// the reader with each width of its marker, and with each separator.
//
// Input: byte 0 the source's chunk (0: all at once), byte 1 the reader's block
// (0: its own size), byte 2 how many fields are taken from each line (bits 0-3)
// and which lines are skipped instead (bits 4-7, bit 4 + i for line i mod 4);
// the log follows.

#include "conversion/log/byte_source.h"
#include "conversion/log/field_list.h"
#include "conversion/log/line_count.h"
#include "conversion/log/log_reader.h"
#include "rules.h"

#include <algorithm>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using conversion::LogReader;
using conversion::MemorySource;
using fuzz_rules::Expect;

namespace {

// Whether the fields refuse `index`, as they must every index past their count.
bool Refuses(const conversion::LineFields& fields, std::size_t index) {
    try {
        fields.Get(index);
        return false;
    } catch (const platform::ListIndexError&) {
        return true;
    }
}

// ASCII from the space on but "&", "<" and ">": what XML takes as it stands.
bool IsPlain(std::string_view field) {
    return std::all_of(field.begin(), field.end(), [](unsigned char c) {
        return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>';
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t chunk = data[0] == 0 ? SIZE_MAX : data[0];
    const std::size_t blockSize = data[1] == 0 ? LogReader::kBlockSize : data[1];
    const std::size_t wanted = data[2] & 15;
    const unsigned skipped = data[2] >> 4;
    const std::string_view log(reinterpret_cast<const char*>(data) + 3, size - 3);

    const fuzz_rules::LogLines expected = fuzz_rules::LinesByRules(log);
    for (const auto& [markWidth, separator] :
         {std::pair{1, ';'}, {16, ';'}, {32, ';'}, {32, '\t'}, {16, ','}, {1, ','}}) {
        MemorySource source(log, chunk);
        LogReader reader(source, blockSize, conversion::BlockMarker(markWidth), separator);
        conversion::LineFields fields(wanted);
        std::size_t n = 0;
        for (; !reader.AtEnd(); ++n) {
            Expect(n < expected.text.size(), "a line beyond the log's end");
            if (skipped >> (n % 4) & 1) {
                reader.SkipLine();
                continue;
            }
            reader.ReadFields(fields);
            const auto all =
                fuzz_rules::SplitByRules(expected.text[n], {static_cast<unsigned char>(separator)}, {}, true);
            const std::size_t count = std::min(wanted, all.size());
            for (std::size_t i = 0; i < count; ++i) {
                Expect(fields.Get(i) == all[i], "a field");
                if (fields.Plain()) Expect(IsPlain(all[i]), "plain fields with a byte that is not");
                std::uint64_t nonDigits;
                if (fields.NonDigits(fields.Get(i), nonDigits))
                    for (std::size_t b = 0; b < all[i].size(); ++b)
                        Expect((nonDigits >> b & 1) == (all[i][b] < '0' || all[i][b] > '9'),
                               "a field's digits");
            }
            Expect(Refuses(fields, count), "a field too many");
        }
        Expect(n == expected.text.size(), "the log ended early");
        reader.ReadFields(fields);
        Expect(Refuses(fields, 0), "reading past the end gives an empty line");
        Expect(reader.AtEnd(), "the end does not last");
    }
    {
        MemorySource source(log, chunk);
        Expect(conversion::CountLines(source) == fuzz_rules::CountLinesByRules(log), "line count");
    }
    return 0;
}
