/*
 * Checks tools::ErrorText, which turns an error into the words a user sees. An IoError's number
 * gets words where some are known, keeps the runtime's own text for some codes, and shows the bare
 * number otherwise. An OutputError or LineError gets its output's name or its line in front.
 * ForOutput wraps a step so that what fails inside it comes out as an OutputError naming that
 * output.
 */
#include "tools/error_text.h"

#include "conversion/log/log_errors.h"
#include "conversion/output/output_error.h"
#include "platform/file/io_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::IoError;

TEST(ErrorTextTest, GivesAnIoErrorsNumberItsWords) {
    const std::pair<int, std::string> cases[] = {
        {6, "I/O error 6: invalid handle"},
        {8, "I/O error 8: out of memory"},
        {32, "I/O error 32: in use by another program"},
        {80, "I/O error 80: file exists"},
        {87, "I/O error 87: invalid parameter"},
        {112, "I/O error 112: disk full"},
        {206, "I/O error 206: file name too long"},
        {1117, "I/O error 1117: device I/O error"},
        {1234, "I/O error 1234"}, // no words known: the number alone
        {2, "File not found"},    // the runtime's own words stay
        {101, "Disk full"},
    };
    // Codes 2 and 101 keep the runtime's words with no "I/O error" prefix, while 1234 has no words
    // and shows only its number.
    for (const auto& [code, text] : cases) EXPECT_EQ(tools::ErrorText(IoError(code)), text) << code;
}

TEST(ErrorTextTest, NamesTheOutputOrTheLineItIsAbout) {
    const conversion::OutputError output(IoError(32), "LOG13.KML");
    // the window shows what() as the runtime words it
    EXPECT_STREQ(output.what(), "I/O error 32");
    // what() stays the bare runtime text; only ErrorText adds the output's name and the number's
    // words.
    EXPECT_EQ(tools::ErrorText(output), "LOG13.KML: I/O error 32: in use by another program");
    EXPECT_EQ(tools::ErrorText(conversion::OutputError(IoError(5), "a/b.GPX")),
              "a/b.GPX: File access denied");
    EXPECT_EQ(tools::ErrorText(conversion::LineError(platform::ListIndexError(3), 602)),
              "line 602: List index out of bounds (3)");
    EXPECT_EQ(tools::ErrorText(conversion::MissingColumnError("Date")), "Brak kolumny \"Date\" w nagłówku");
}

TEST(ErrorTextTest, AnOutputsStepNamesItOnce) {
    try {
        // The inner ForOutput wraps the IoError first, and the outer one lets that OutputError
        // through as it is, so the name is the inner one and code 112 survives.
        conversion::ForOutput("outer.KMZ",
                              [] { conversion::ForOutput("inner.KMZ", [] { throw IoError(112); }); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const conversion::OutputError& e) {
        EXPECT_EQ(e.Output(), "inner.KMZ");
        EXPECT_EQ(e.code(), 112);
    }
}

} // namespace
