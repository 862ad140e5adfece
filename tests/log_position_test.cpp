/*
 * Checks ReadPosition, which sorts a position field into a fix, no fix or a damaged field. Read
 * turns each kind into text, so one table of fields and expected texts covers all three.
 */
#include "conversion/log/log_position.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = conversion::Position::Kind;

// What a position's field reads as: "latitude|longitude" for a fix, "no fix",
// or the problem of a damaged one.
std::string Read(std::string_view field) {
    const conversion::Position position = conversion::ReadPosition(field);
    switch (position.kind) {
    // A fix keeps both numbers as written, so "+52" and "52,5" come back unchanged, while blanks
    // and quotes around them are dropped.
    case Kind::Fix: return std::string(position.latitude) + "|" + std::string(position.longitude);
    case Kind::NoFix: return "no fix";
    case Kind::Damaged: return std::string(position.problem);
    }
    // Reached only by a kind outside the three cases, and "?" matches no expected text.
    return "?";
}

TEST(LogPositionTest, FixesWithoutFixesAndDamagedOnes) {
    // Both coordinates zero read as no fix, but a zero beside a non-number is damaged; "100 200"
    // shows that latitude is checked before longitude.
    const std::pair<const char*, const char*> cases[] = {
        {"52.123456 21.123456", "52.123456|21.123456"},
        {"-33.9 -70.6", "-33.9|-70.6"},
        {"+52 21", "+52|21"},
        {"52,5 21,5", "52,5|21,5"}, // a decimal comma, as the value rule reads one
        {" \t52.1\t \t21.1 ", "52.1|21.1"},
        {"\"52.1 21.1\"", "52.1|21.1"},
        {"' 52.1 21.1 '", "52.1|21.1"},
        {"90 180", "90|180"},
        {"-90.000 -180.0", "-90.000|-180.0"},
        {"0.0 21.1", "0.0|21.1"}, // on the equator
        {"52.1 0", "52.1|0"},     // on the prime meridian
        // without a fix
        {"", "no fix"},
        {" \t ", "no fix"},
        {"\"\"", "no fix"},
        {"0.000000 0.000000", "no fix"},
        {"0,0 0,0", "no fix"},
        {"0 -0.0", "no fix"},
        {"+0 .0", "no fix"},
        // damaged
        {"52.1", "is not two numbers"},
        {"0.000000", "is not two numbers"},
        {"52.1 21.1 300", "is not two numbers"},
        {"52.1;21.1", "is not two numbers"},
        {"52.1,21.1", "is not two numbers"},
        {"52.1 abc", "is not two numbers"},
        {"N52.1 E21.1", "is not two numbers"},
        {"\"52.1\" \"21.1\"", "is not two numbers"},
        {"0 x", "is not two numbers"},
        {"90.0000001 21.1", "has its latitude out of range"},
        {"-91 21.1", "has its latitude out of range"},
        {"0 180.5", "has its longitude out of range"},
        {"52.1 -181", "has its longitude out of range"},
        {"100 200", "has its latitude out of range"},
    };
    // The brackets make leading and trailing blanks visible in a failure's message.
    for (const auto& [field, read] : cases) EXPECT_EQ(Read(field), read) << "[" << field << "]";
}

} // namespace
