#pragma once

// Drives the program's real windows from a second thread, the way a user
// would: mouse clicks and key presses through SendInput, and what the window
// shows read back through messages. Every read has a time limit, so a window
// that stopped answering fails the test instead of hanging it.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace win32_driver {

using namespace std::chrono_literals;

// How long an open dialog may take to come up: the first ones in a new Wine
// prefix take many seconds while the shell sets itself up.
constexpr std::chrono::milliseconds kDialogTime = 60s;

// Runs `loop`, the program's message loop, on this thread while `user` works
// `form` from a second one, and closes the window if the user leaves it open.
// The user begins once the window is in front, clicking its caption first as a
// person would when it came up behind; what the user asks of the windows is
// answered even after the loop has ended, until the user is done.
// False when the window could not be brought to the front.
bool RunWithUser(HWND form, const std::function<void()>& loop, const std::function<void()>& user);

// Checks `done` every 10 ms until it holds; false once `timeout` has passed.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

// SendMessage that gives up after two seconds (and then gives 0).
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
std::string TextOf(HWND window);
std::string StatusText(HWND statusBar, int part);
// The window with the keyboard focus in `window`'s thread.
HWND FocusIn(HWND window);
bool IsTopmost(HWND window);
// `window`'s rectangle in its parent's client area (the screen for a top-level window).
RECT RectInParent(HWND window);

// A left click in the middle of `window`; `times` clicks in a row make a double click.
void Click(HWND window, int times = 1);
// A left click at `point` of the screen.
void ClickAt(POINT point, int times = 1);
// The middle of the close box in `window`'s caption.
POINT CloseBoxOf(HWND window);
// Drops `unixPaths` (paths of the Unix side) on `window`, as Explorer drops
// files on a window that accepts them.
void DropFiles(HWND window, const std::vector<std::string>& unixPaths);
// Presses and releases `key`, with Alt or Shift held when asked.
void PressKey(WORD key, bool alt = false, bool shift = false);

// The visible dialog box (open dialog, message box) that `owner` owns, or nullptr.
HWND OwnedDialog(HWND owner);
// A message box's text.
std::string MessageBoxText(HWND box);
// The child of `box` that shows an icon, or nullptr.
HWND IconOf(HWND box);
// Answers an open dialog by typing `path` as the file name and pressing Open.
void ChooseFile(HWND dialog, const std::string& path);
// The texts of the open dialog's file-type list.
std::vector<std::string> FileTypes(HWND dialog);

// Saves what the screen shows of `windows` (their bounding rectangle) as the
// PNG file `path`, a path of the Unix side, and waits until it is written.
// Under Wine it runs ImageMagick's `import` on the X screen; elsewhere it saves
// nothing and says so.
bool Screenshot(const std::vector<HWND>& windows, const std::string& path);

} // namespace win32_driver
