#pragma once

namespace platform {

// Marks the process as a running Trasolin program for as long as it lives, so
// that the installer and the uninstaller leave the programs alone meanwhile. On
// Windows it holds the named mutex they look for; elsewhere no installer asks,
// and it does nothing.
class RunningMark {
public:
    RunningMark() noexcept;
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    [[maybe_unused]] void* handle_ = nullptr; // Windows only
};

} // namespace platform
