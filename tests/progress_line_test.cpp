#include "tools/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgressLineTest, FitsTheColumnsGiven) {
    const std::string gesi = "lot_g\xC4\x99\xC5\x9B.csv"; // lot_gęś.csv, 11 characters
    const std::string longPath = "/home/pilot/loty/2024/czerwiec/" + gesi; // 42 characters
    struct {
        std::string path;
        unsigned percent;
        std::size_t columns;
        std::string line;
    } cases[] = {
        // a bar of 30 cells beside a name that fits
        {"big.csv", 42, 79, "big.csv [############                  ]  42%"},
        {"big.csv", 100, 49, "big.csv [##############################] 100%"},
        // the bar gives way to a long name, down to a few cells; a name longer
        // still is cut from the left, whole characters kept
        {"/home/pilot/loty/2024/" + gesi, 100, 60,
         "/home/pilot/loty/2024/" + gesi + " [###################] 100%"},
        {longPath, 100, 60, ".../pilot/loty/2024/czerwiec/" + gesi + " [############] 100%"},
        {longPath, 50, 30, "...t_g\xC4\x99\xC5\x9B.csv [#####     ]  50%"},
        // in the narrowest line "..." and one character
        {longPath, 0, 19, "...v [       ]   0%"},
        // below 19 columns the percentage alone; nothing where even that does not fit
        {longPath, 7, 18, "  7%"},
        {"big.csv", 100, 4, "100%"},
        {"big.csv", 100, 3, ""},
        // a control character would move the cursor: it shows in hex
        {"a\nb\x1B.csv", 0, 79, "a\\x0Ab\\x1B.csv [                              ]   0%"},
        // so does a byte that makes no character; cut, its hex goes whole
        {std::string(40, '\x80'), 0, 30, "...\\x80\\x80 [           ]   0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::ProgressLine(c.path, c.percent, c.columns), c.line)
            << c.path << " in " << c.columns << " columns";
}

} // namespace
