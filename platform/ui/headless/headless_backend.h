#pragma once

// A backend without windows, for tests: controls keep their state in the model
// only, the open dialog gives scripted answers, and error boxes are recorded for
// the test to read.

#include "platform/ui/components.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace components::headless {

class HeadlessBackend : public Backend {
public:
    struct ErrorBox {
        std::string text, caption;
        bool operator==(const ErrorBox&) const = default;
    };

    // Gives every control of the form a peer whose handle is the control's address
    // (0 on Windows, where handles are user32's).
    void Realize(Form& form) override;
    // Returns at once: the test drives the form itself.
    void Run(Form&) override {}
    void CloseForm(Form&) override {}
    // Nothing to show or hold back: the controls themselves drop what comes
    // while busy.
    void BeginBusy() override {}
    void EndBusy() override {}
    void ProcessPaintMessages() override {}
    void ShowErrorBox(const std::string& text, const std::string& caption) override;
    // Takes the next scripted answer; with none left the user cancels.
    bool ExecuteOpenDialog(OpenDialog& dialog, Form& owner) override;

    // Scripts the open dialog's next answers, in order.
    void WillChooseFile(const std::string& fileName) { answers_.emplace_back(fileName); }
    void WillCancel() { answers_.emplace_back(std::nullopt); }

    const std::vector<ErrorBox>& ErrorBoxes() const { return errorBoxes_; }

private:
    std::deque<std::optional<std::string>> answers_;
    std::vector<ErrorBox> errorBoxes_;
};

} // namespace components::headless
