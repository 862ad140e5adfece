#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Why a record was left out: `field` and its value as logged, and what is wrong.
struct Fault {
    std::string_view field;
    std::optional<std::string_view> value; // none where the field is missing
    std::string_view problem;

    std::string Text() const {
        if (!value) return std::string(field) + " " + std::string(problem);
        return std::string(field) + " \"" + std::string(*value) + "\" " + std::string(problem);
    }
};

// The records a pass skipped as damaged, and the first of them.
struct DamagedRecords {
    std::uint64_t count = 0;
    std::uint64_t firstLine = 0;
    std::string firstReason;

    void Add(std::uint64_t lineNumber, const Fault& fault) {
        if (count++ == 0) {
            firstLine = lineNumber;
            firstReason = fault.Text();
        }
    }
};

} // namespace conversion
