#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The names as the user reads a choice: "a, b or c".
inline std::string NameList(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace tools
