/*
 * Builds the text shown for an error: the located message, a few words after a bare I/O error
 * code, and the output's name in front for an output error. The two casts are tested separately,
 * so an error of both kinds gets both additions.
 */
#include "tools/error_text.h"

#include "conversion/output/output_error.h"
#include "platform/file/io_error.h"

#include <string_view>

namespace tools {
namespace {

// Words for the codes the runtime gives only a number, where they say more than it.
std::string_view IoErrorWords(int code) {
    // Only the listed codes get words; any other gives an empty view and adds nothing.
    switch (code) {
    case platform::kInvalidHandle: return "invalid handle";
    case platform::kNotEnoughMemory: return "out of memory";
    case platform::kSharingViolation: return "in use by another program";
    case platform::kFileExists: return "file exists";
    case platform::kInvalidParameter: return "invalid parameter";
    case platform::kDiskFull: return "disk full";
    case platform::kFilenameTooLong: return "file name too long";
    case platform::kGeneralIoError: return "device I/O error";
    default: return {};
    }
}

} // namespace

std::string ErrorText(const platform::Error& error) {
    std::string text = error.Located();
    if (const auto* io = dynamic_cast<const platform::IoError*>(&error)) {
        const std::string_view words = IoErrorWords(io->code());
        // Words are added only when the text is exactly the bare message for the code, so a
        // message that already says more is left as it is.
        if (!words.empty() && text == platform::IoError::MessageFor(io->code()))
            text += ": " + std::string(words);
    }
    if (const auto* output = dynamic_cast<const conversion::OutputError*>(&error))
        text = output->Output() + ": " + text;
    return text;
}

} // namespace tools
