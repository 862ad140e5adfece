#include "platform/text/codepage.h"

namespace platform {

// POSIX systems name files in UTF-8
bool IsAnsiLeadByte(unsigned char) { return false; }

CodePageKind CodePageInUse() { return CodePageKind::Utf8; }

} // namespace platform
