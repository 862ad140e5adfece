#include "tools/usage_text.h"

#include "conversion/document_kinds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The usage text is made from the table of outputs: each option that asks for
// a document and each value of --format has its entry, and every line fits a
// terminal of 80 columns.
TEST(UsageTextTest, AnEntryForEveryOutputInEightyColumns) {
    const std::string usage = tools::UsageText();
    for (const conversion::DocumentKind& kind : conversion::DocumentKinds()) {
        if (kind.pickedBy.empty()) continue;
        EXPECT_NE(usage.find("\n  " + std::string(kind.pickedBy) + " "), std::string::npos) << kind.pickedBy;
    }
    for (const conversion::ContainerFormat& format : conversion::ContainerFormats())
        EXPECT_NE(usage.find("\n  --format " + std::string(format.name) + " "), std::string::npos)
            << format.name;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

} // namespace
