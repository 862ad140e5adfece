#pragma once

// A backend that passes everything to the real one, counting the commands that
// made the window busy and the open dialogs shown, and able to stop a command
// at its first repaint so that the test can act meanwhile.

#include "platform/ui/components.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>

namespace window_contract {

class ContractBackend : public components::Backend {
public:
    explicit ContractBackend(components::Backend& real) : real_(real) {}

    void Realize(components::Form& form) override { real_.Realize(form); }
    void Run(components::Form& mainForm) override { real_.Run(mainForm); }
    void CloseForm(components::Form& form) override { real_.CloseForm(form); }
    void BeginBusy() override {
        ++busyCommands_;
        inBusy_ = true;
        real_.BeginBusy();
    }
    void EndBusy() override {
        real_.EndBusy();
        inBusy_ = false;
        ++endedCommands_;
    }
    void ProcessPaintMessages() override {
        real_.ProcessPaintMessages();
        if (inBusy_ && onHold_) std::exchange(onHold_, {})();
    }
    void ShowErrorBox(const std::string& text, const std::string& caption) override {
        ++errorBoxes_;
        real_.ShowErrorBox(text, caption);
    }
    bool ExecuteOpenDialog(components::OpenDialog& dialog, components::Form& owner) override {
        ++openDialogs_;
        return real_.ExecuteOpenDialog(dialog, owner);
    }

    // Calls `hold` on the window's thread at the next repaint of a busy window.
    void HoldNextBusyRepaint(std::function<void()> hold) { onHold_ = std::move(hold); }
    int BusyCommands() const { return busyCommands_; }
    int OpenDialogs() const { return openDialogs_; }
    int ErrorBoxes() const { return errorBoxes_; }
    // No command runs, and at least one has ended.
    bool Idle() const { return endedCommands_ == busyCommands_ && !inBusy_; }

private:
    components::Backend& real_;
    std::atomic<int> busyCommands_ = 0, endedCommands_ = 0, openDialogs_ = 0, errorBoxes_ = 0;
    std::atomic<bool> inBusy_ = false;
    std::function<void()> onHold_;
};

} // namespace window_contract
