/*
 * Answers code-page questions from the process's ANSI code page: lead bytes come from
 * IsDBCSLeadByte, and the code page kind is worked out once and cached.
 */
#include "platform/text/codepage.h"

#include <windows.h>

namespace platform {

bool IsAnsiLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != 0; }

CodePageKind CodePageInUse() {
    static const CodePageKind kind = [] {
        if (::GetACP() == CP_UTF8) return CodePageKind::Utf8;
        CPINFO info{};
        return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1 ? CodePageKind::DoubleByte
                                                                  : CodePageKind::SingleByte;
    }();
    return kind;
}

} // namespace platform
