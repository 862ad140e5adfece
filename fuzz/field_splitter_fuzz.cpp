// ExtractFields and FieldTracker against the splitting rules, for separator and
// white-space sets of every kind.
//
// Input: byte 0 picks the sets (low 2 bits) and whether empty fields are kept
// (bit 2); bytes 1 to 3 are the separators and white space of the sets that take
// them; the text follows.

#include "conversion/log/field_splitter.h"
#include "platform/text/string_list.h"
#include "rules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using conversion::ByteSet;
using fuzz_rules::Expect;

namespace {

struct Views {
    std::vector<std::string_view> fields;
    void Append(std::string_view field) { fields.push_back(field); }
};

struct Sets {
    ByteSet separators;
    ByteSet whiteSpace;
};

Sets SetsFor(const std::uint8_t* settings) {
    switch (settings[0] & 3) {
    case 0: return {{';'}, {}};  // log lines
    case 1: return {{'\\'}, {}}; // paths
    case 2: return {{settings[1]}, {}};
    default: return {{settings[1], settings[2]}, {settings[3]}};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const Sets sets = SetsFor(data);
    const bool keepEmpty = data[0] & 4;
    const auto empty = keepEmpty ? conversion::EmptyFields::Keep : conversion::EmptyFields::Drop;
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    const auto all = fuzz_rules::SplitByRules(text, sets.separators, sets.whiteSpace, keepEmpty);

    // ExtractFields: the same views into the same text.
    Views views;
    const std::size_t count =
        conversion::ExtractFields(sets.separators, sets.whiteSpace, text, &views, empty);
    Expect(count == views.fields.size(), "ExtractFields' count is not the number appended");
    Expect(views.fields.size() == all.size(), "number of fields");
    for (std::size_t i = 0; i < all.size(); ++i)
        Expect(views.fields[i].size() == all[i].size() &&
                   (all[i].empty() || views.fields[i].data() == all[i].data()),
               "a field's place in the text");

    // The tracker, told the text a byte at a time: the same bytes in the same fields.
    conversion::FieldTracker tracker(sets.separators, sets.whiteSpace, empty);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t field = tracker.Next(static_cast<unsigned char>(text[i]));
        if (field == conversion::FieldTracker::kNoField) {
            for (std::string_view f : all)
                Expect(f.empty() || i < static_cast<std::size_t>(f.data() - text.data()) ||
                           i >= static_cast<std::size_t>(f.data() - text.data()) + f.size(),
                       "the tracker put a field's byte in no field");
            continue;
        }
        Expect(field < all.size(), "the tracker found a field too many");
        const auto begin = static_cast<std::size_t>(all[field].data() - text.data());
        Expect(begin <= i && i < begin + all[field].size(), "the tracker's field of a byte");
    }
    Expect(tracker.Finish() == all.size(), "the tracker's count");

    // ExtractFields into an owning list appends after what the list holds.
    platform::StringList list;
    list.Append("earlier");
    const std::size_t appended =
        conversion::ExtractFields(sets.separators, sets.whiteSpace, text, &list, empty);
    Expect(appended == all.size() && list.Count() == all.size() + 1, "ExtractFields' count");
    Expect(list.Get(0) == "earlier", "ExtractFields changed an earlier entry");
    for (std::size_t i = 0; i < all.size(); ++i) Expect(list.Get(i + 1) == all[i], "ExtractFields' field");
    return 0;
}
