#pragma once

// The main window as its user meets it, whatever backend shows it: the
// contract suite (window_contract_test.cpp) does user actions through a
// WindowDriver and reads back what the window shows. Each backend's driver
// file makes the one the suite runs against: the headless model, the Qt
// widgets (drawn off screen) or the Win32 windows (under Wine).

#include "contract_backend.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace window_contract {

// What the window shows; read from the native widgets where there are some.
struct WindowState {
    bool shown = true;
    std::string konwertujCaption = "&Konwertuj";
    bool konwertujEnabled = false;
    std::string panel0 = {}, panel1 = {};
    bool barShown = true;
    // The bar's position and range are the model's: the native bars take a new
    // position only as they paint, so a hidden one may lag behind.
    std::int64_t barPosition = 0, barMax = 100;
    bool flat = true; // "Płasko" ticked
    // The sunken edge around the bar; nullopt where the backend cannot tell.
    std::optional<bool> barSunken = false;
    // The control with the keyboard focus; nullopt where the backend has no focus.
    std::optional<std::string> focus = "Otworz_bt";
    bool operator==(const WindowState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WindowState& s) {
    return out << "{shown " << s.shown << ", konwertuj \"" << s.konwertujCaption << "\" enabled "
               << s.konwertujEnabled << ", panels \"" << s.panel0 << "\" \"" << s.panel1 << "\", bar "
               << (s.barShown ? "shown " : "hidden ") << s.barPosition << "/" << s.barMax << ", flat "
               << s.flat << ", sunken bar " << (s.barSunken ? (*s.barSunken ? "yes" : "no") : "(?)")
               << ", focus " << s.focus.value_or("(none)") << "}";
}

enum class UserAction {
    ClickOtworz,
    ClickKonwertuj,
    DoubleClickKonwertuj,
    ClickZamknij,
    ClickPlasko,
    Space, // on the focused control
    Enter,
    Tab,
    ShiftTab,
    AltK,
    AltZ,
    CloseBox,
    TaskbarClose,
};

inline void PrintTo(UserAction action, std::ostream* out) {
    static const char* const names[] = {"ClickOtworz",
                                        "ClickKonwertuj",
                                        "DoubleClickKonwertuj",
                                        "ClickZamknij",
                                        "ClickPlasko",
                                        "Space",
                                        "Enter",
                                        "Tab",
                                        "ShiftTab",
                                        "AltK",
                                        "AltZ",
                                        "CloseBox",
                                        "TaskbarClose"};
    *out << names[static_cast<int>(action)];
}

// `handler` wrapped so that `ended` counts up once it has run, an error
// included: a driver waits on the count for the window to have taken its input.
template <class Handler>
Handler CountingEnds(std::atomic<int>& ended, Handler handler) {
    return [&ended, handler](const auto&... arguments) {
        struct End {
            std::atomic<int>& count;
            ~End() { ++count; }
        } end{ended};
        handler(arguments...);
    };
}

class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    // Runs the program's message loop while `user` works the window, as the
    // person at it; returns when the user is done and the window has closed
    // (the driver closes a window the user left open).
    virtual void Run(const std::function<void()>& user) = 0;

    // Gives the window `action`. Outside a command it returns once the window
    // has taken it (a click on "&Otwórz" answers the open dialog from the
    // answers given to AnswerOpenDialog); during one, once it has been given.
    virtual void Do(UserAction action) = 0;
    // Drops `files` on the window, as a file manager does.
    virtual void Drop(const std::vector<std::string>& files) = 0;
    // The answer to the next open dialog: the file typed into it, or nullopt to cancel.
    virtual void AnswerOpenDialog(std::optional<std::string> file) = 0;
    // Does `start`, which starts a command, then `during` while the command runs
    // (held at one of its repaints), then waits until it has ended.
    virtual void DoWhileBusy(UserAction start, const std::function<void()>& during) = 0;

    // Waits for the error box, reads its text, optionally saves a picture of it
    // over the window (as `screenshot`.png), and closes it with its OK button.
    virtual std::string TakeErrorBox(const std::string& screenshot = {}) = 0;
    // True once the window shows `expected`, false when it has not in ten seconds.
    virtual bool WaitFor(const WindowState& expected) = 0;
    virtual WindowState State() = 0;
    // Lets the window take whatever is still on its way (input, messages) before
    // the test looks for what must not have happened.
    virtual void Settle() = 0;

    // Whether the window shows the busy cursor now.
    virtual bool BusyCursor() = 0;
    // What the window went through since it was made: commands that made it
    // busy (opens that counted a log, runs) with their repaints, open dialogs.
    virtual const ContractBackend& Recorded() const = 0;
    // Error boxes shown that TakeErrorBox did not take.
    virtual int ErrorBoxesNotTaken() = 0;
    // Whether the window has a keyboard focus the user can move (not the headless model).
    virtual bool HasKeyboard() const = 0;
    // Saves a picture of the window as `name`.png in the build folder; false where
    // the backend draws nothing.
    virtual bool Screenshot(const std::string& name) = 0;
    virtual const char* BackendName() const = 0;
};

// The driver of the backend this test program is built for, with Form1 made on it.
std::unique_ptr<WindowDriver> MakeWindowDriver();

} // namespace window_contract

namespace window_contract {

// Whether `actual` shows what `expected` asks: a closed window only has to be
// gone, and the focus counts only where the backend has one.
inline bool Matches(const WindowState& actual, const WindowState& expected) {
    if (!expected.shown || !actual.shown) return actual.shown == expected.shown;
    WindowState compared = expected;
    if (!actual.focus || !expected.focus) compared.focus = actual.focus;
    if (!actual.barSunken || !expected.barSunken) compared.barSunken = actual.barSunken;
    return actual == compared;
}

} // namespace window_contract
