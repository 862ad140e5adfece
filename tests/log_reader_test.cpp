#include "conversion/log/field_splitter.h"
#include "conversion/log/line_count.h"
#include "conversion/log/log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using conversion::LineFields;
using conversion::LogReader;
using conversion::MemorySource;
using namespace std::string_literals;

namespace {

using Fields = std::vector<std::string>;
using Lines = std::vector<Fields>;

struct Collect {
    Fields fields;
    void Append(std::string_view field) { fields.emplace_back(field); }
};

// The fields taken, as many as Get gives before it refuses an index.
Fields Taken(const LineFields& fields) {
    Fields taken;
    for (std::size_t i = 0;; ++i) {
        try {
            taken.emplace_back(fields.Get(i));
        } catch (const platform::ListIndexError&) {
            return taken;
        }
    }
}

// The marker's widths: a byte at a time, SSE2, AVX2 (each where the processor has it).
const std::size_t kMarkWidths[] = {1, 16, 32};

// The first `wanted` fields of each line of `bytes`, as the reader takes them.
Lines ReadAll(const std::string& bytes, std::size_t wanted, std::size_t chunk = SIZE_MAX,
              std::size_t blockSize = LogReader::kBlockSize, std::size_t markWidth = 32) {
    MemorySource source(bytes, chunk);
    LogReader reader(source, blockSize, conversion::BlockMarker(markWidth));
    LineFields fields(wanted);
    Lines lines;
    while (!reader.AtEnd()) {
        reader.ReadFields(fields);
        lines.push_back(Taken(fields));
    }
    reader.ReadFields(fields);
    EXPECT_EQ(Taken(fields), Fields{}) << "reading past the end gives an empty line";
    return lines;
}

// The same from line texts, split by the general splitter.
Lines Expected(const std::vector<std::string>& texts, std::size_t wanted) {
    Lines lines;
    for (const std::string& text : texts) {
        Collect all;
        conversion::ExtractFields({';'}, {}, text, &all, conversion::EmptyFields::Keep);
        if (all.fields.size() > wanted) all.fields.resize(wanted);
        lines.push_back(all.fields);
    }
    return lines;
}

struct LineCase {
    std::string bytes;
    std::vector<std::string> texts; // the lines' texts
};

const LineCase kLineCases[] = {
    {"", {}},
    {"a", {"a"}},
    {"a\nb\n", {"a", "b"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\r\nb", {"a", "b"}},
    {"a\n\n", {"a", ""}},
    {"a\n\r", {"a", ""}}, // a single CR after the last line end is one more line
    {"\n", {""}},
    {"a\rb\rc\r\n", {"abc"}}, // a lone CR is dropped and ends nothing
    {"a;b\r;c\r\n", {"a;b;c"}},
    {"a\r\r\nb", {"a", "b"}},
    {"a\nb\x1A\nc\n", {"a", "b"}}, // Ctrl-Z ends the input
    {"a;b\x1A;c", {"a;b"}},
    {"a;b;c;d;e\x1A;f\ng", {"a;b;c;d;e"}},    // past the fields taken too
    {"a\t;b\x01;c\r\n\x1A", {"a\t;b\x01;c"}}, // other control bytes are ordinary
    {"a\n\x1A", {"a"}},
    {"\x1A"
     "abc",
     {}},
    {"a\0b\nc"s, {"a\0b"s, "c"}},
    {"x;a\0b;c\nd;e"s, {"x;a\0b;c"s, "d;e"}},
    {"t;'a;b';c\r\n;;x;;y;z\r\n", {"t;'a;b';c", ";;x;;y;z"}},
    {"a;\n;a\n;\n;;\r\na;;\n", {"a;", ";a", ";", ";;", "a;;"}}, // empty fields keep their places
    {"\0;a\n\0\n"s, {"\0;a"s, "\0"s}},                          // a line that starts with NUL has none
    {"1;2;3;\"4\r\n5\";6\n", {"1;2;3;\"4", "5\";6"}},           // a quote never spans lines
    {"2024-06-15;12:00:01;52.1;21.0;120;30\r\n2024-06-15;12:00:02;52.2;21.1;130.5;31\r\n",
     {"2024-06-15;12:00:01;52.1;21.0;120;30", "2024-06-15;12:00:02;52.2;21.1;130.5;31"}},
};

TEST(LogReaderTest, FieldsOfEachLine) {
    for (std::size_t width : kMarkWidths)
        for (std::size_t wanted : {0, 1, 3, 10})
            for (const auto& c : kLineCases)
                EXPECT_EQ(ReadAll(c.bytes, wanted, SIZE_MAX, LogReader::kBlockSize, width),
                          Expected(c.texts, wanted))
                    << c.bytes << " wanted " << wanted << " width " << width;
}

// Lines across block and chunk edges, and blocks shorter than a line, change nothing.
TEST(LogReaderTest, FieldsHoldAcrossBlockEdges) {
    for (std::size_t width : kMarkWidths)
        for (std::size_t chunk : {1, 3, 7, 64})
            for (std::size_t block : {1, 2, 5, 64, 100})
                for (const auto& c : kLineCases)
                    EXPECT_EQ(ReadAll(c.bytes, 3, chunk, block, width), Expected(c.texts, 3))
                        << c.bytes << " chunk " << chunk << " block " << block << " width " << width;
}

// Long lines, long fields, and lines whose ends fall at every place of a block.
TEST(LogReaderTest, LongLinesAndEveryOffset) {
    std::string longLine = "a;" + std::string(100000, 'x') + ";b;" + std::string(50000, 'y');
    longLine[5000] = '\r';
    std::vector<std::string> texts = {"h;x", longLine, "t;u"};
    std::string bytes = "h;x\r\n" + longLine + "\r\nt;u";
    texts[1].erase(5000, 1);
    EXPECT_EQ(ReadAll(bytes, 3, 4096, 1024), Expected(texts, 3));
    EXPECT_EQ(ReadAll(bytes, 3), Expected(texts, 3));

    std::string log;
    texts.clear();
    for (int i = 0; i < 300; ++i) {
        texts.push_back(std::string(i % 37, 'v') + ";" + std::to_string(i) + ";;w" +
                        std::string(i % 71, 'z'));
        log += texts.back() + (i % 3 ? "\r\n" : "\n");
    }
    for (std::size_t block : {64, 128, 200, 1000})
        EXPECT_EQ(ReadAll(log, 3, SIZE_MAX, block), Expected(texts, 3)) << "block " << block;
}

// Plain() holds only where every byte of the fields taken is one XML takes as
// it stands; bytes past them do not count.
TEST(LogReaderTest, FieldsTellWhetherTheyArePlainText) {
    struct {
        std::string line;
        bool plain;
    } cases[] = {
        {"12:00:01;52.1;21,0;1 20;x", true},
        {"1;2;3\r", true},
        {"1;2;3;&<>\x01\xC4\x99\"", true},
        {"1;2&;3", false},
        {"1;<2;3", false},
        {"1;2;3>", false},
        {"1;2;\t3", false},
        {"#;2;3", false},
        {"1;2;\xC4\x99", false},
        {"1;2\x7F;3", true},
        {"1;'2';3", false}, // by the general rules
        {"1;2\r3;4", false},
    };
    for (std::size_t width : kMarkWidths)
        for (const auto& c : cases) {
            const std::string log = c.line + "\n";
            MemorySource source(log);
            LogReader reader(source, LogReader::kBlockSize, conversion::BlockMarker(width));
            LineFields fields(3);
            reader.ReadFields(fields);
            EXPECT_EQ(fields.Plain(), c.plain) << c.line << " width " << width;
        }
}

// A line's fields stay whole, however little of the rest of it the reader holds.
TEST(LogReaderTest, SkipsLinesWhole) {
    const std::string log = "header;" + std::string(5000, 'h') + "\r\n1;2\r\n";
    MemorySource source(log, 7);
    LogReader reader(source, 256);
    reader.SkipLine();
    LineFields fields(2);
    reader.ReadFields(fields);
    EXPECT_EQ(Taken(fields), (Fields{"1", "2"}));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(LineFieldsTest, RefusesIndexPastItsCount) {
    MemorySource source("a;b;c;d");
    LogReader reader(source);
    LineFields fields(2);
    reader.ReadFields(fields);
    EXPECT_EQ(fields.Get(1), "b");
    try {
        fields.Get(2); // past the fields taken, though the line has more
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
}

TEST(CountLinesTest, CountRulesOfTheOpenCommand) {
    struct {
        std::string bytes;
        std::uint64_t lines;
    } cases[] = {
        {"", 0},
        {"h\r\na\r\nb\r\nc\r\n", 4},
        {"h\r\na\r\nb\r\nc\r\n\r\n", 5},
        {"h\ra\rb\rc", 4}, // CR alone ends a line here
        {"a\n\rb", 3},     // LF then CR are two ends
        {"a", 1},
        {"\n", 1},
        {"a\nb\0c\nd\n"s, 2}, // NUL ends the text
        {"a\r\0\nb"s, 1},
    };
    for (const auto& c : cases)
        for (std::size_t chunk : {SIZE_MAX, std::size_t{1}}) {
            MemorySource source(c.bytes, chunk);
            EXPECT_EQ(conversion::CountLines(source), c.lines) << c.bytes;
        }
}

} // namespace
