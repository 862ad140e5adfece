// The contract suite's user on the real Win32 windows (under Wine in the cross
// build): the program runs its message loop on the main thread while the user
// works the window from a second one with the mouse and the keyboard, and
// reads what it shows through messages.

#include "ui/Unit1.h"

#include "contract_backend.h"
#include "platform/ui/win32/backend.h"
#include "win32_driver.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <deque>
#include <map>
#include <thread>

namespace window_contract {
namespace {

using namespace win32_driver;

HWND WindowOf(const components::Control* control) { return reinterpret_cast<HWND>(control->Handle()); }

class Win32Driver : public WindowDriver {
public:
    Win32Driver() {
        components::TheApplication = &application_;
        application_.Title = "Trasolin";
        application_.CreateForm(Form1);
        // counts the drops the window has taken, so that Drop can wait for them
        Form1->OnDropFiles = CountingEnds(dropsTaken_, Form1->OnDropFiles);
        form_ = WindowOf(Form1.get());
        // counts the commands begun and ended, so the user waits for the last to end
        for (components::Button* button : {Form1->Otworz_bt, Form1->konwertuj_bt, Form1->Zamknij_bt}) {
            button->OnClick = [this, click = CountingEnds(commandsEnded_, button->OnClick)] {
                ++commandsBegun_;
                click();
            };
        }
        named_ = {{form_, "Form1"},
                  {WindowOf(Form1->Otworz_bt), "Otworz_bt"},
                  {WindowOf(Form1->konwertuj_bt), "konwertuj_bt"},
                  {WindowOf(Form1->Zamknij_bt), "Zamknij_bt"},
                  {WindowOf(Form1->CheckBox1), "CheckBox1"}};
    }
    ~Win32Driver() override {
        Form1.reset();
        components::TheApplication = nullptr;
        ::CloseHandle(held_);
        ::CloseHandle(resumed_);
    }

    void Run(const std::function<void()>& user) override {
        EXPECT_TRUE(RunWithUser(
            form_, [this] { application_.Run(); }, user))
            << "the window did not come to the front";
    }

    void Do(UserAction action) override {
        // outside a command, the window has ended the last one before the user goes on
        if (!holding_) WaitUntilIdle();
        switch (action) {
        case UserAction::ClickOtworz: Click(WindowOf(Form1->Otworz_bt)); break;
        case UserAction::ClickKonwertuj: Click(WindowOf(Form1->konwertuj_bt)); break;
        case UserAction::DoubleClickKonwertuj: Click(WindowOf(Form1->konwertuj_bt), 2); break;
        case UserAction::ClickZamknij: Click(WindowOf(Form1->Zamknij_bt)); break;
        case UserAction::ClickPlasko: Click(WindowOf(Form1->CheckBox1)); break;
        case UserAction::Space: PressKey(VK_SPACE); break;
        case UserAction::Enter: PressKey(VK_RETURN); break;
        case UserAction::Tab: PressKey(VK_TAB); break;
        case UserAction::ShiftTab: PressKey(VK_TAB, false, true); break;
        case UserAction::AltK: PressKey('K', true); break;
        case UserAction::AltZ: PressKey('Z', true); break;
        case UserAction::CloseBox: ClickAt(CloseBoxOf(form_)); break;
        // what the taskbar's "Close window" sends the window behind the button
        case UserAction::TaskbarClose:
            ::PostMessageA(real_.ApplicationWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        if (holding_) {
            // the input reaches the window's queue, where the run finds it
            ::Sleep(100);
            return;
        }
        if (action == UserAction::ClickOtworz && AnswerDialog()) WaitUntilIdle();
    }
    void Drop(const std::vector<std::string>& files) override {
        if (holding_) {
            DropFiles(form_, files);
            return;
        }
        WaitUntilIdle();
        const int taken = dropsTaken_;
        DropFiles(form_, files);
        EXPECT_TRUE(win32_driver::WaitFor([&] { return dropsTaken_ > taken; })) << "the drop was not taken";
    }
    void AnswerOpenDialog(std::optional<std::string> file) override { answers_.push_back(std::move(file)); }
    void DoWhileBusy(UserAction start, const std::function<void()>& during) override {
        ::ResetEvent(held_);
        ::ResetEvent(resumed_);
        backend_.HoldNextBusyRepaint([this] {
            ::SetEvent(held_);
            // answers what the user's thread asks of the windows, and nothing else
            while (::MsgWaitForMultipleObjects(1, &resumed_, FALSE, INFINITE, QS_SENDMESSAGE) ==
                   WAIT_OBJECT_0 + 1) {
                MSG message;
                ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            }
        });
        Do(start);
        if (::WaitForSingleObject(held_, 10000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the command did not start";
            return;
        }
        holding_ = true;
        during();
        holding_ = false;
        ::SetEvent(resumed_);
        WaitUntilIdle();
    }

    std::string TakeErrorBox(const std::string& screenshot) override {
        HWND box = nullptr;
        if (!win32_driver::WaitFor([&] { return (box = OwnedDialog(form_)) != nullptr; })) return {};
        EXPECT_EQ(TextOf(box), "Trasolin");
        HWND icon = IconOf(box);
        EXPECT_TRUE(icon &&
                    Ask(icon, STM_GETICON) == reinterpret_cast<LRESULT>(::LoadIconA(nullptr, IDI_HAND)))
            << "the stop icon";
        // the box shows above the window, which waits for it
        EXPECT_FALSE(IsTopmost(form_));
        EXPECT_FALSE(::IsWindowEnabled(form_));
        const std::string text = MessageBoxText(box);
        ++boxesTaken_;
        if (!screenshot.empty()) win32_driver::Screenshot({form_, box}, Path(screenshot));
        PressKey(VK_RETURN);
        EXPECT_TRUE(win32_driver::WaitFor([&] { return !::IsWindow(box); }));
        EXPECT_TRUE(win32_driver::WaitFor([&] { return IsTopmost(form_) && ::IsWindowEnabled(form_); }))
            << "back on top after the box";
        return text;
    }
    bool WaitFor(const WindowState& expected) override {
        return win32_driver::WaitFor([&] { return Matches(State(), expected); });
    }
    WindowState State() override {
        // a closed window answers nothing any more
        if (!::IsWindowVisible(form_)) return {.shown = false};
        HWND konwertuj = WindowOf(Form1->konwertuj_bt), statusBar = WindowOf(Form1->StatusBar1),
             bar = WindowOf(Form1->ProgressBar1);
        const bool panel1Drawn = HIWORD(Ask(statusBar, SB_GETTEXTLENGTHA, 1)) & SBT_OWNERDRAW;
        const auto named = named_.find(FocusIn(form_));
        WindowState state{.shown = ::IsWindowVisible(form_) != 0,
                          .konwertujCaption = TextOf(konwertuj),
                          .konwertujEnabled = ::IsWindowEnabled(konwertuj) != 0,
                          .panel0 = StatusText(statusBar, 0),
                          .panel1 = panel1Drawn ? "" : StatusText(statusBar, 1),
                          .barShown = ::IsWindowVisible(bar) != 0,
                          // the native bar takes a new position only as it paints
                          .barPosition = Form1->ProgressBar1->Position(),
                          .barMax = Form1->ProgressBar1->Max(),
                          .flat = Ask(WindowOf(Form1->CheckBox1), BM_GETCHECK) == BST_CHECKED,
                          // the model's, which reads the window's own style
                          .barSunken = Form1->ProgressBar1->StaticEdge(),
                          .focus = named == named_.end() ? std::string("(other)") : named->second};
        // closed while it was read: what it said meanwhile was cut short
        if (!::IsWindowVisible(form_)) return {.shown = false};
        return state;
    }
    void Settle() override {
        WaitUntilIdle();
        ::Sleep(500);
        WaitUntilIdle();
    }

    bool BusyCursor() override {
        CURSORINFO cursor{};
        cursor.cbSize = sizeof cursor;
        return ::GetCursorInfo(&cursor) &&
               cursor.hCursor == ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    }
    const ContractBackend& Recorded() const override { return backend_; }
    int ErrorBoxesNotTaken() override { return backend_.ErrorBoxes() - static_cast<int>(boxesTaken_); }
    bool HasKeyboard() const override { return true; }
    bool Screenshot(const std::string& name) override {
        return win32_driver::Screenshot({form_}, Path(name));
    }
    const char* BackendName() const override { return "win32"; }

private:
    // The pixels the native bar draws filled, from what it was told.
    static int BarFill() {
        HWND bar = WindowOf(Form1->ProgressBar1);
        RECT client{};
        ::GetClientRect(bar, &client);
        const auto range = static_cast<std::int64_t>(::SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
        const components::ProgressScale drawn(0, range, client.right - client.left);
        return drawn.NativeFilledPixels(static_cast<int>(::SendMessageA(bar, PBM_GETPOS, 0, 0)));
    }
    void WaitUntilIdle() {
        EXPECT_TRUE(
            win32_driver::WaitFor([&] { return backend_.Idle() && commandsBegun_ == commandsEnded_; }));
    }
    static std::string Path(const std::string& name) {
        return std::string(TRASOLIN_SCREENSHOT_DIR) + "/" + name + ".png";
    }

    // Types the next answer into the open dialog the click opened, or cancels
    // it; false when there was no answer to give.
    bool AnswerDialog() {
        if (answers_.empty()) return false;
        std::optional<std::string> answer = std::move(answers_.front());
        answers_.pop_front();
        HWND dialog = nullptr;
        if (!win32_driver::WaitFor([&] { return (dialog = OwnedDialog(form_)) != nullptr; },
                                   win32_driver::kDialogTime)) {
            ADD_FAILURE() << "no open dialog";
            return false;
        }
        if (answer) ChooseFile(dialog, *answer);
        else ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(win32_driver::WaitFor([&] { return !::IsWindow(dialog); }));
        return true;
    }

    components::win32::Win32Backend real_;
    ContractBackend backend_{real_, &BarFill};
    components::Application application_{backend_, &WorkClock};
    HWND form_ = nullptr;
    std::map<HWND, std::string> named_;
    std::deque<std::optional<std::string>> answers_;
    std::atomic<int> dropsTaken_ = 0;
    std::atomic<int> commandsBegun_ = 0, commandsEnded_ = 0;
    std::atomic<bool> holding_ = false;
    int boxesTaken_ = 0;
    HANDLE held_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE resumed_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

} // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver() { return std::make_unique<Win32Driver>(); }

} // namespace window_contract
