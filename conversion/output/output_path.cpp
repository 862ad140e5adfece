/*
 * Swaps the last three characters of the log's file name, counted within the name alone so the
 * folder is never cut, for the extension.
 */
#include "conversion/output/output_path.h"

#include "platform/file/file_name.h"
#include "platform/text/codepage.h"

namespace conversion {

std::string OutputPathFor(const std::string& logPath, std::string_view extension) {
    const std::size_t nameStart = platform::FileNameStart(logPath);
    const std::size_t cut = platform::StartOfLastCharacters(std::string_view(logPath).substr(nameStart), 3);
    // e.g. a file named "LOG" gives "LOG.KML".
    if (cut == 0) return logPath + "." + std::string(extension);
    return logPath.substr(0, nameStart + cut) + std::string(extension);
}

} // namespace conversion
