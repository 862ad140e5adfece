#include "platform/instance/running_mark.h"

#include <windows.h>

namespace platform {

// pkg/windows/trasolin.nsi looks for this name; the session's namespace, as the
// installation is the user's own
constexpr wchar_t kRunningMarkName[] = L"Local\\Trasolin.Running";

// A mark that cannot be made costs the program nothing but the installer's
// warning, so a failure is let pass.
RunningMark::RunningMark() noexcept : handle_(::CreateMutexW(nullptr, FALSE, kRunningMarkName)) {}

RunningMark::~RunningMark() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
}

} // namespace platform
