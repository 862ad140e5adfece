/*
 * Tests ExtractFields, which splits a text at separator bytes into fields, and FieldTracker, which
 * applies the same rules one byte at a time. The cases pin down those rules. Empty fields are
 * dropped. A quote keeps separators inside the field until the same quote closes it. CR and LF end
 * a field outside quotes. NUL ends the text. White space is skipped only at a field's start. The
 * tracker test rebuilds fields from the indices the tracker returns and compares them with
 * ExtractFields' result.
 */
#include "conversion/log/field_splitter.h"
#include "platform/text/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using conversion::ByteSet;
using conversion::ExtractFields;
using FieldList = platform::StringList;
using namespace std::string_literals;

namespace {

// A minimal list: ExtractFields hands each field to Append, and the fields are kept as std::string
// so whole vectors can be compared.
struct Collect {
    std::vector<std::string> fields;
    void Append(std::string_view field) { fields.emplace_back(field); }
};

// The defaults give a ';' separator and no white space. The count ExtractFields returns must equal
// the number of fields it appended.
std::vector<std::string> Split(const std::string& text, const ByteSet& separators = {';'},
                               const ByteSet& whiteSpace = {}) {
    Collect list;
    std::size_t count = ExtractFields(separators, whiteSpace, text, &list);
    EXPECT_EQ(count, list.fields.size()) << text;
    return list.fields;
}

using Fields = std::vector<std::string>;

TEST(ExtractFieldsTest, SemicolonSeparatedTexts) {
    struct Case {
        std::string text;
        Fields fields;
    } cases[] = {
        {"", {}},
        {";;;", {}},
        {"a;;b", {"a", "b"}},
        {";a", {"a"}},
        {"a;", {"a"}},
        {"'5';x", {"'5'", "x"}},
        {"\"5\";x", {"\"5\"", "x"}},
        {"'a;b';c", {"'a;b'", "c"}},
        {"'a\"b;c';d", {"'a\"b;c'", "d"}},   // the other quote is an ordinary byte
        {"'a;b;c", {"'a;b;c"}},              // an open quote runs to the end
        {"a'b;c;d'e;f", {"a'b;c;d'e", "f"}}, // a quote opens a stretch anywhere
        {"'';x", {"''", "x"}},
        {"a; b", {"a", " b"}},       // no white space: blanks stay
        {"a\rb;c", {"a", "b", "c"}}, // CR ends a field outside quotes
        {"\r\na;b\n", {"a", "b"}},
        {"'a\rb';c", {"'a\rb'", "c"}}, // but not inside them
        {"a;b\0c;d"s, {"a", "b"}},     // NUL ends the text
        {"\0a"s, {}},
        {"'a\0b';c"s, {"'a"}},
        {"12:00:01;52.1;21.0;120", {"12:00:01", "52.1", "21.0", "120"}},
    };
    // For example, "'a;b';c" yields "'a;b'" and "c": the quotes stay part of the field.
    for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.fields) << c.text;
}

TEST(ExtractFieldsTest, PathsAtBackslash) {
    EXPECT_EQ(Split("C:\\logs\\LOG00012.CSV", {'\\'}), (Fields{"C:", "logs", "LOG00012.CSV"}));
    // the apostrophe opens a quoted stretch that runs to the end of the text
    EXPECT_EQ(Split("C:\\Logs\\pilot's flights\\log1.csv", {'\\'}),
              (Fields{"C:", "Logs", "pilot's flights\\log1.csv"}));
}

TEST(ExtractFieldsTest, WhiteSpaceIsSkippedOnlyAtFieldStart) {
    EXPECT_EQ(Split("  a b ; c", {';'}, {' '}), (Fields{"a b ", "c"}));
}

TEST(ExtractFieldsTest, AppendsAfterWhatTheListHolds) {
    FieldList list;
    list.Append("earlier");
    EXPECT_EQ(ExtractFields({';'}, {}, "a;b", &list), 2u);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Get(0), "earlier");
    EXPECT_EQ(list.Get(2), "b");
    // With a null list nothing can be appended, and the expected count is 0.
    EXPECT_EQ(ExtractFields<FieldList>({';'}, {}, "a;b", nullptr), 0u);
}

TEST(ExtractFieldsTest, ListRefusesIndexPastItsEnd) {
    FieldList list;
    ExtractFields({';'}, {}, "a;b", &list);
    try {
        list.Get(2);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        // The message names the index asked for, here one past the last of the two fields.
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
}

// The byte-at-a-time form of the same rules gives the same fields.
TEST(FieldTrackerTest, AgreesWithExtractFields) {
    const std::string texts[] = {
        "",
        ";;;",
        "a;;b",
        ";a",
        "a;",
        "'5';x",
        "\"5\";x",
        "'a\"b;c';d",
        "'a;b;c",
        "a'b;c;d'e;f",
        "'';x",
        "a; b",
        "a\rb;c",
        "\r\na;b\n",
        "'a\rb';c",
        "a;b\0c;d"s,
        "\0a"s,
        "'a\0b';c"s,
        "12:00:01;52.1;21.0;120",
    };
    for (const std::string& text : texts) {
        conversion::FieldTracker tracker({';'}, {});
        Fields fields;
        for (char c : text) {
            // Next gives the index of the field this byte belongs to, or kNoField for separators,
            // line ends and anything after a NUL.
            const std::size_t field = tracker.Next(static_cast<unsigned char>(c));
            if (field == conversion::FieldTracker::kNoField) continue;
            // A new field must be exactly one past the last, so bytes only ever go to the newest
            // field.
            if (field == fields.size()) fields.emplace_back();
            ASSERT_EQ(field, fields.size() - 1) << text;
            fields.back() += c;
        }
        // Finish reports the field count, which must agree with the fields rebuilt from the bytes.
        EXPECT_EQ(tracker.Finish(), fields.size()) << text;
        EXPECT_EQ(fields, Split(text)) << text;
    }
}

} // namespace
