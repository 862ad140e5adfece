#pragma once

// A backend that passes everything to the real one, recording what the window
// went through: the commands that made it busy, with the repaints during each
// on the application's clock and how far the bar showed filled at each; the
// open dialogs shown, as the program set them up; the error boxes. It can stop
// a command at its next repaint so that the test can act meanwhile.

#include "platform/ui/components.h"
#include "ui/Unit1.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace window_contract {

// The clock the drivers give the application: a microsecond for each log line
// the window converts, so that a run's repaints are paced by its work and can
// be checked against the backend's promise without waiting.
inline components::RepaintPacer::Clock::time_point WorkClock() {
    // each run counts its lines from 0 again; the clock goes on from the last
    static std::uint64_t earlierRuns = 0, lastLine = 0;
    if (LineNumber < lastLine) earlierRuns += lastLine;
    lastLine = LineNumber;
    return components::RepaintPacer::Clock::time_point(std::chrono::microseconds(earlierRuns + LineNumber));
}

class ContractBackend : public components::Backend {
public:
    using TimePoint = components::RepaintPacer::Clock::time_point;
    struct Repaint {
        TimePoint at;
        int barFill = 0;              // how much of the bar showed filled (BarFill)
        std::int64_t barPosition = 0; // the model's
    };
    // A command that made the window busy, on the application's clock.
    struct BusyPeriod {
        TimePoint begin, end;
        std::vector<Repaint> repaints;
    };
    struct ShownDialog {
        std::string filter;
        int filterIndex = 0;
        unsigned options = 0;
        bool operator==(const ShownDialog&) const = default;
    };

    // `barFill` says, on the window's thread, how much of the bar shows filled
    // (in the backend's own measure, more as it fills).
    ContractBackend(components::Backend& real, std::function<int()> barFill)
        : real_(real), barFill_(std::move(barFill)) {}

    void Realize(components::Form& form) override { real_.Realize(form); }
    void Run(components::Form& mainForm) override { real_.Run(mainForm); }
    void CloseForm(components::Form& form) override { real_.CloseForm(form); }
    void BeginBusy() override {
        periods_.push_back({WorkClock(), {}, {}});
        ++busyCommands_;
        inBusy_ = true;
        real_.BeginBusy();
    }
    void EndBusy() override {
        real_.EndBusy();
        periods_.back().end = WorkClock();
        inBusy_ = false;
        ++endedCommands_;
    }
    void ProcessPaintMessages() override {
        real_.ProcessPaintMessages();
        if (!inBusy_) return;
        periods_.back().repaints.push_back({WorkClock(), barFill_(), Form1->ProgressBar1->Position()});
        if (onHold_) std::exchange(onHold_, {})();
    }
    void ShowErrorBox(const std::string& text, const std::string& caption) override {
        ++errorBoxes_;
        real_.ShowErrorBox(text, caption);
    }
    bool ExecuteOpenDialog(components::OpenDialog& dialog, components::Form& owner) override {
        ++openDialogs_;
        lastDialog_ = {dialog.Filter, dialog.FilterIndex, dialog.Options};
        return real_.ExecuteOpenDialog(dialog, owner);
    }

    // Calls `hold` on the window's thread at the next repaint of a busy window.
    void HoldNextBusyRepaint(std::function<void()> hold) { onHold_ = std::move(hold); }
    int BusyCommands() const { return busyCommands_; }
    int OpenDialogs() const { return openDialogs_; }
    int ErrorBoxes() const { return errorBoxes_; }
    // No command runs.
    bool Idle() const { return endedCommands_ == busyCommands_ && !inBusy_; }
    // Read once the window's thread has stopped (after WindowDriver::Run).
    const std::vector<BusyPeriod>& BusyPeriods() const { return periods_; }
    const ShownDialog& LastOpenDialog() const { return lastDialog_; }

private:
    components::Backend& real_;
    std::function<int()> barFill_;
    std::atomic<int> busyCommands_ = 0, endedCommands_ = 0, openDialogs_ = 0, errorBoxes_ = 0;
    std::atomic<bool> inBusy_ = false;
    std::function<void()> onHold_;
    std::vector<BusyPeriod> periods_;
    ShownDialog lastDialog_;
};

} // namespace window_contract
