// The contract suite's user on the headless model: actions call the model's
// controls, which themselves take no input while a command runs.

#include "ui/Unit1.h"

#include "contract_backend.h"
#include "platform/ui/headless/headless_backend.h"
#include "window_driver.h"

#include <gtest/gtest.h>

namespace window_contract {
namespace {

using components::headless::HeadlessBackend;

// Drives the contract suite on the headless model, calling the form's controls directly.
class HeadlessDriver : public WindowDriver {
public:
    // Points the global application at this driver's own instance and creates Form1 on it; the
    // destructor undoes both in reverse order.
    HeadlessDriver() {
        components::TheApplication = &application_;
        application_.Title = "Trasolin";
        application_.CreateForm(Form1);
    }
    ~HeadlessDriver() override {
        Form1.reset();
        components::TheApplication = nullptr;
    }

    // Starts the application, runs the user's actions synchronously, then closes the form if the
    // actions left it open.
    void Run(const std::function<void()>& user) override {
        application_.Run();
        user();
        if (!Form1->Closed()) Form1->Close();
    }

    void Do(UserAction action) override {
        switch (action) {
        case UserAction::ClickOtworz: Form1->Otworz_bt->Click(); break;
        case UserAction::ClickKonwertuj:
            // Clicks only while the button is enabled, as a real disabled button would ignore
            // them.
            if (Form1->konwertuj_bt->Enabled()) Form1->konwertuj_bt->Click();
            break;
        // The second click lands only if the button is still enabled after the first.
        case UserAction::DoubleClickKonwertuj:
            for (int i = 0; i < 2; ++i)
                if (Form1->konwertuj_bt->Enabled()) Form1->konwertuj_bt->Click();
            break;
        case UserAction::ClickZamknij: Form1->Zamknij_bt->Click(); break;
        case UserAction::ClickPlasko: Form1->CheckBox1->SetChecked(!Form1->CheckBox1->Checked()); break;
        case UserAction::CloseBox:
        // The close box and the taskbar close both come down to the same close request.
        case UserAction::TaskbarClose: Form1->RequestClose(); break;
        // Keyboard actions fail the test, unless a command is running.
        default:
            // keys pressed during a command go nowhere anyway
            if (!components::ApplicationBusy()) ADD_FAILURE() << "the headless model has no keyboard";
            break;
        }
    }
    void Drop(const std::vector<std::string>& files) override { Form1->DropFiles(files); }
    // The answer is queued on the headless backend itself, not on the recording wrapper.
    void AnswerOpenDialog(std::optional<std::string> file) override {
        if (file) real_.WillChooseFile(*file);
        else real_.WillCancel();
    }
    // Sets `during` to run at the next busy repaint, so it happens in the middle of the command
    // that `start` begins.
    void DoWhileBusy(UserAction start, const std::function<void()>& during) override {
        backend_.HoldNextBusyRepaint(during);
        Do(start);
    }

    // Takes error boxes in the order they were shown and returns empty once none are left.
    std::string TakeErrorBox(const std::string&) override {
        const auto& boxes = real_.ErrorBoxes();
        if (boxes.size() <= errorBoxesTaken_) return {};
        const auto& box = boxes[errorBoxesTaken_++];
        EXPECT_EQ(box.caption, "Trasolin");
        return box.text;
    }
    // Compares the current state once, without waiting.
    bool WaitFor(const WindowState& expected) override { return Matches(State(), expected); }
    WindowState State() override {
        const TForm1& form = *Form1;
        return {.shown = form.Visible() && !form.Closed(),
                .konwertujCaption = form.konwertuj_bt->Caption(),
                .konwertujEnabled = form.konwertuj_bt->Enabled(),
                .panel0 = form.StatusBar1->Panels()[0].text,
                .panel1 = form.StatusBar1->Panels()[1].style == components::psText
                              ? form.StatusBar1->Panels()[1].text
                              : "",
                .barShown = form.ProgressBar1->Visible(),
                .barPosition = form.ProgressBar1->Position(),
                .barMax = form.ProgressBar1->Max(),
                .flat = form.CheckBox1->Checked(),
#ifdef _WIN32
                // user32 changes the style of a window, and the model has none
                .barSunken = std::nullopt,
#else
                .barSunken = form.ProgressBar1->StaticEdge(),
#endif
                .focus = std::nullopt};
    }
    void Settle() override {}

    bool BusyCursor() override { return components::ApplicationBusy(); }
    const ContractBackend& Recorded() const override { return backend_; }
    int ErrorBoxesNotTaken() override { return backend_.ErrorBoxes() - static_cast<int>(errorBoxesTaken_); }
    bool HasKeyboard() const override { return false; }
    bool Screenshot(const std::string&) override { return false; }
    const char* BackendName() const override { return "headless"; }

private:
    // Declaration order is construction order: `backend_` wraps `real_`, and `application_` is
    // built on `backend_`.
    HeadlessBackend real_;
    ContractBackend backend_{real_, [] { return Form1->ProgressBar1->FilledPixels(); }};
    components::Application application_{backend_, &WorkClock};
    std::size_t errorBoxesTaken_ = 0;
};

} // namespace

// Gives the contract suite its headless driver.
std::unique_ptr<WindowDriver> MakeWindowDriver() { return std::make_unique<HeadlessDriver>(); }

} // namespace window_contract
