#pragma once

#include "platform/codepage.h"

#include <string>
#include <string_view>

namespace conversion {

// The path of an output beside the log: the log's path with its last three
// characters replaced by `extension` ("KML", "KMZ", "GPX"), as the track's is.
inline std::string OutputPathFor(const std::string& logPath, std::string_view extension) {
    return logPath.substr(0, platform::StartOfLastCharacters(logPath, 3)) + std::string(extension);
}

} // namespace conversion
