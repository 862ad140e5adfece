#include "tools/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A bar of `cells` cells, `filled` of them filled.
std::string Bar(std::size_t filled, std::size_t cells) {
    return " [" + std::string(filled, '#') + std::string(cells - filled, ' ') + "] ";
}

TEST(ProgressLineTest, FitsTheColumnsGiven) {
    const std::string gesi = "lot_g\xC4\x99\xC5\x9B.csv";                  // lot_gęś.csv, 11 characters
    const std::string longPath = "/home/pilot/loty/2024/czerwiec/" + gesi; // 42 characters
    const std::string forty = "/home/pilot/loty/2024/czerwie/" + std::string(10, 'x'); // 40 characters
    struct {
        std::string path;
        unsigned percent;
        std::size_t columns;
        std::string line;
    } cases[] = {
        // the bar takes what the name leaves, however wide
        {"big.csv", 42, 79, "big.csv" + Bar(26, 64) + " 42%"},
        {"big.csv", 100, 49, "big.csv" + Bar(34, 34) + "100%"},
        {forty, 50, 120, forty + Bar(36, 72) + " 50%"},
        // a name takes 40 columns at most, cut from the left, whole characters kept
        {longPath, 100, 60, ".../pilot/loty/2024/czerwiec/" + gesi + Bar(12, 12) + "100%"},
        {longPath, 100, 200, ".../pilot/loty/2024/czerwiec/" + gesi + Bar(152, 152) + "100%"},
        // where the terminal is narrow, the name gives way to 10 cells
        {longPath, 50, 30, "...t_g\xC4\x99\xC5\x9B.csv" + Bar(5, 10) + " 50%"},
        {"a", 0, 19, "a" + Bar(0, 10) + "  0%"},
        // in the narrowest line "..." and one character
        {longPath, 0, 22, "...v" + Bar(0, 10) + "  0%"},
        // narrower still, the percentage alone; nothing where even that does not fit
        {longPath, 7, 21, "  7%"},
        {"big.csv", 100, 4, "100%"},
        {"big.csv", 100, 3, ""},
        // a control character would move the cursor: it shows in hex
        {"a\nb\x1B.csv", 0, 79, "a\\x0Ab\\x1B.csv" + Bar(0, 57) + "  0%"},
        // so does a byte that makes no character; cut, its hex goes whole
        {std::string(40, '\x80'), 0, 30, "...\\x80\\x80" + Bar(0, 11) + "  0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::ProgressLine(c.path, c.percent, c.columns), c.line)
            << c.path << " in " << c.columns << " columns";
}

TEST(ProgressLineTest, ACounterComesFirstWhereTheNarrowestBarFitsAfterIt) {
    const struct {
        std::size_t columns;
        std::string line;
    } cases[] = {
        {79, "3/120 big.csv" + Bar(24, 58) + " 42%"},
        // "3/120 " and the narrowest bar, the name cut to "..." and one character
        {28, "3/120 ...v" + Bar(4, 10) + " 42%"},
        {27, "big.csv" + Bar(5, 12) + " 42%"},
        {4, " 42%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::ProgressLine("big.csv", 42, c.columns, "3/120"), c.line) << c.columns << " columns";
}

} // namespace
