/*
 * Drives a real Win32 window from a test as a user would. Input goes in as synthetic keyboard and
 * mouse events through SendInput, and window state is read back with messages bounded by a
 * 2-second answer time. RunWithUser runs the window's message loop on the calling thread while a
 * second thread plays the user and finally closes the window; WaitFor is the polling used
 * throughout. Other helpers find a window's owned dialog box, fill in a file dialog, post a file
 * drop, and, under Wine only, map Unix paths and take screenshots with an external Unix program.
 */
#include "win32_driver.h"

#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace win32_driver {
namespace {

// A window that does not answer within this time makes Ask return 0 instead of blocking the test.
constexpr UINT kAnswerTime = 2000; // ms

// All the events go into one SendInput call, so a key chord or a click is inserted as one batch.
void Send(std::vector<INPUT>& inputs) {
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// dx and dy only count for move events; button events are built with 0 and act wherever the
// pointer already is.
INPUT Mouse(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    return input;
}

// EnumWindows callback: lParam points to a pair of the owner and the result, and returning FALSE
// stops the enumeration at the first visible dialog-class window that the owner owns. Class names
// longer than the 16-character buffer are cut and simply do not match.
BOOL CALLBACK FindDialog(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<std::pair<HWND, HWND>*>(lParam);
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && ::GetWindow(window, GW_OWNER) == search.first &&
        ::IsWindowVisible(window)) {
        search.second = window;
        return FALSE;
    }
    return TRUE;
}

// The Windows path of a file of the Unix side, through Wine's own kernel32
// export; empty off Wine.
std::string WindowsPath(const std::string& unixPath) {
    using ToDos = wchar_t* (*)(const char*);
    auto toDos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    // GetProcAddress finds no such export outside Wine, so the result is then empty.
    if (!toDos) return {};
    wchar_t* wide = toDos(unixPath.c_str());
    if (!wide) return {};
    char path[MAX_PATH * 4] = {};
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, path, sizeof path, nullptr, nullptr);
    ::HeapFree(::GetProcessHeap(), 0, wide);
    return path;
}

// Brings `form` to the front as a user would, with a click on its caption,
// when it did not come up there by itself.
bool BringToFront(HWND form) {
    // The window gets 2 seconds to come to the front by itself before the caption is clicked.
    auto inFront = [form] { return ::GetForegroundWindow() == form; };
    if (WaitFor(inFront, 2s)) return true;
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    ::GetTitleBarInfo(form, &title);
    const RECT& bar = title.rcTitleBar;
    // The click lands one caption-height in from the bar's left edge, at mid-height: for a bar
    // spanning y 10 to 30, that is x = left + 20, y = 20.
    ClickAt({bar.left + (bar.bottom - bar.top), (bar.top + bar.bottom) / 2});
    return WaitFor(inFront);
}

} // namespace

// The loop must end when the window closes. The user thread waits until the form is in front, runs
// user only if it got there, and posts WM_CLOSE if the form is still visible, so the loop ends
// even when user does not close it. The result says whether the form ever came to the front.
bool RunWithUser(HWND form, const std::function<void()>& loop, const std::function<void()>& user) {
    HANDLE userDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool inFront = false;
    std::thread thread([&] {
        inFront = BringToFront(form);
        if (inFront) user();
        if (::IsWindowVisible(form)) ::PostMessageA(form, WM_CLOSE, 0, 0);
        ::SetEvent(userDone);
    });
    loop();
    // a window whose loop has ended still answers the user's thread, so that what
    // it asks while the window closes does not wait out the answer time
    while (::MsgWaitForMultipleObjects(1, &userDone, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        // Peeking with PM_QS_SENDMESSAGE delivers pending sent messages to their window procedures
        // and removes nothing from the posted queue. The wait returns WAIT_OBJECT_0 once the user
        // thread has set its event.
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    // The thread has already set its event by now, so the join only waits for it to return.
    thread.join();
    ::CloseHandle(userDone);
    return inFront;
}

// done is tested before the deadline, so a condition that is already true returns at once without
// sleeping. Otherwise it is polled every 10 ms.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Both a timeout or failure and a real answer of 0 give 0, so callers cannot tell them apart.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kAnswerTime, &result)) return 0;
    return static_cast<LRESULT>(result);
}

// Text longer than the buffer is cut by WM_GETTEXT, and a window that does not answer leaves the
// buffer zeroed, which gives an empty string.
std::string TextOf(HWND window) {
    char text[512] = {};
    Ask(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string StatusText(HWND statusBar, int part) {
    char text[512] = {};
    // SB_GETTEXT takes no buffer size, so the length in the low word is checked first: 511
    // characters fit with their terminator, while 512 give "(too long)".
    const LRESULT length = Ask(statusBar, SB_GETTEXTLENGTHA, part);
    if (LOWORD(length) >= sizeof text) return "(too long)";
    Ask(statusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
}

// The focus is read for the GUI thread that owns the window, so this works from the user thread
// too; it gives nullptr if the call fails.
HWND FocusIn(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool IsTopmost(HWND window) { return (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The screen rectangle is treated as two POINTs; for a child window both corners are mapped into
// the parent's client coordinates, while a top-level window keeps screen coordinates.
RECT RectInParent(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    if (HWND parent = ::GetParent(window); parent && (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Click(HWND window, int times) {
    RECT r;
    ::GetWindowRect(window, &r);
    ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, times);
}

void ClickAt(POINT point, int times) {
    const int x = point.x, y = point.y;
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> move{
        Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x * 65535 / (width - 1), y * 65535 / (height - 1))};
    Send(move);
    // the pointer is there before the button goes down
    WaitFor(
        [&] {
            POINT at;
            return ::GetCursorPos(&at) && at.x == x && at.y == y;
        },
        2s);
    std::vector<INPUT> press;
    // Each repeat is a down-up pair in the same batch, so times = 2 sends two clicks back to back.
    for (int i = 0; i < times; ++i) {
        press.push_back(Mouse(MOUSEEVENTF_LEFTDOWN));
        press.push_back(Mouse(MOUSEEVENTF_LEFTUP));
    }
    Send(press);
}

POINT CloseBoxOf(HWND window) {
    // the last button at the right end of the caption, a small one in a tool window
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    ::GetTitleBarInfo(window, &title);
    const RECT& bar = title.rcTitleBar;
    // Half a small caption button in from the bar's right end: a bar ending at 500 with 16-pixel
    // buttons gives x 492.
    return {bar.right - ::GetSystemMetrics(SM_CXSMSIZE) / 2, (bar.top + bar.bottom) / 2};
}

// Builds the double-NUL-terminated list of narrow names that DROPFILES expects right after the
// structure. Each path is mapped to its Windows form under Wine and passed unchanged otherwise.
// The message is posted, so this returns before the window handles the drop.
void DropFiles(HWND window, const std::vector<std::string>& unixPaths) {
    std::string names;
    for (const std::string& path : unixPaths) {
        const std::string windowsPath = WindowsPath(path);
        names += windowsPath.empty() ? path : windowsPath;
        names += '\0';
    }
    names += '\0';
    // GMEM_ZEROINIT leaves every field that is not set below at zero, including fNC, so pt counts
    // from the client area.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = {20, 20};
    drop->fWide = FALSE;
    // drop + 1 is the first byte past the structure, which is exactly the offset stored in pFiles.
    std::copy(names.begin(), names.end(), reinterpret_cast<char*>(drop + 1));
    ::GlobalUnlock(memory);
    // the window frees it with DragFinish
    ::PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// Modifiers go down before the key and come up after it, in reverse order, all in one batch.
void PressKey(WORD key, bool alt, bool shift) {
    std::vector<INPUT> inputs;
    if (alt) inputs.push_back(Key(VK_MENU, false));
    if (shift) inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    if (shift) inputs.push_back(Key(VK_SHIFT, true));
    if (alt) inputs.push_back(Key(VK_MENU, true));
    Send(inputs);
}

// Gives nullptr when no visible dialog owned by owner exists.
HWND OwnedDialog(HWND owner) {
    std::pair<HWND, HWND> search{owner, nullptr};
    ::EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

std::string MessageBoxText(HWND box) {
    // a message box's text is the static with the id 0xFFFF
    HWND text = ::GetDlgItem(box, 0xFFFF);
    return text ? TextOf(text) : std::string("(no text)");
}

// The first child whose static style is SS_ICON; nullptr if the box has none.
HWND IconOf(HWND box) {
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return child;
    return nullptr;
}

void ChooseFile(HWND dialog, const std::string& path) {
    // the file name box is a combo box in explorer-style dialogs, an edit in others
    HWND name = ::GetDlgItem(dialog, cmb13);
    if (!name) name = ::GetDlgItem(dialog, edt1);
    // The name is set with a bounded send, and the OK click is then posted as a WM_COMMAND, so
    // this returns before the dialog acts on it.
    Ask(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

// Reads the entries of the dialog's file-type combo box (cmb1) in order. An entry of 256
// characters or more is kept as an empty string, so positions still match the list. A combo box
// that does not answer gives a count of 0 and an empty result.
std::vector<std::string> FileTypes(HWND dialog) {
    std::vector<std::string> types;
    HWND list = ::GetDlgItem(dialog, cmb1);
    const LRESULT count = Ask(list, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        if (Ask(list, CB_GETLBTEXTLEN, i) < static_cast<LRESULT>(sizeof text))
            Ask(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        types.emplace_back(text);
    }
    return types;
}

// The area is the union of the windows' screen rectangles, and the first window's rectangle seeds
// it. path is a Unix path: its Windows form is used only to delete the old file and watch for the
// new one.
bool Screenshot(const std::vector<HWND>& windows, const std::string& path) {
    RECT area{};
    for (HWND window : windows) {
        RECT r;
        ::GetWindowRect(window, &r);
        if (::IsRectEmpty(&area)) area = r;
        else ::UnionRect(&area, &area, &r);
    }
    const std::string file = WindowsPath(path);
    if (file.empty()) {
        std::printf("no screenshot %s: not running under Wine\n", path.c_str());
        return false;
    }
    ::DeleteFileA(file.c_str());
    // Wine starts Unix programs too, but does not wait for them to end: the
    // picture is written aside and put in its place when it is whole
    char command[2048];
    // The geometry reads WxH+X+Y: an area from (100, 50) to (400, 250) gives 300x200+100+50.
    std::snprintf(command, sizeof command,
                  "/bin/sh -c \"/usr/bin/import -window root -crop %ldx%ld+%ld+%ld +repage '%s.part.png' && "
                  "mv '%s.part.png' '%s'\"",
                  area.right - area.left, area.bottom - area.top, area.left, area.top, path.c_str(),
                  path.c_str(), path.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::printf("no screenshot %s: cannot start import (%lu)\n", path.c_str(), ::GetLastError());
        return false;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The file only appears after the mv, so its appearance means the picture is whole; 20 seconds
    // are allowed for that.
    if (!WaitFor([&] { return ::GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20s)) {
        std::printf("no screenshot %s: import wrote nothing\n", path.c_str());
        return false;
    }
    std::printf("screenshot: %s\n", path.c_str());
    return true;
}

} // namespace win32_driver
