/*
 * Keeps a zero-sized application window whose only visible part is the taskbar button; the forms
 * are created owned by it, so they share that one button. Its window procedure reaches the
 * AppWindow through GWLP_USERDATA, which is set at WM_NCCREATE from the creation parameter and
 * cleared before destruction. Minimize hides the visible forms it owns and remembers them, and
 * Restore shows them again and puts stay-on-top ones back into the topmost band. A click on the
 * button or a close from it is passed to the main form, whose window is kept as mainForm_.
 */
#include "platform/ui/win32/app_window.h"

#include "platform/ui/win32/form.h"

namespace components::win32 {
namespace {

constexpr char kAppWindowClass[] = "TrasolinApplication";

// Loads the MAINICON resource of the executable at the system size for the given metric. With
// LR_SHARED the system owns the icon, so it is not destroyed here.
HICON ProgramIcon(int sizeMetric) {
    const int size = ::GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, size, size,
                                           LR_DEFAULTCOLOR | LR_SHARED));
}

BOOL CALLBACK CollectOwnedForm(HWND window, LPARAM lParam) {
    // lParam carries the owner to match and the list to fill. Returning TRUE keeps the enumeration
    // going over all the thread's top-level windows.
    auto& found = *reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(lParam);
    if (::GetWindow(window, GW_OWNER) == found.first && ::IsWindowVisible(window) &&
        FormPeer::ForWindow(window))
        found.second->push_back(window);
    return TRUE;
}

} // namespace

AppWindow::AppWindow(const std::string& title) {
    // The class is registered once per process, on the first AppWindow.
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &AppWindow::WindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hIcon = ProgramIcon(SM_CXICON);
        windowClass.hIconSm = ProgramIcon(SM_CXSMICON);
        windowClass.lpszClassName = kAppWindowClass;
        return ::RegisterClassExA(&windowClass) != 0;
    }();
    (void)registered;
    // no size, so nothing of it shows but its taskbar button
    ::CreateWindowExA(0, kAppWindowClass, title.c_str(),
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                      ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                      nullptr, ::GetModuleHandleA(nullptr), this);
}

AppWindow::~AppWindow() {
    if (!window_) return;
    ::SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
}

// The main form's window counts only while it is still a form window with a peer; once that is
// gone, this returns null.
HWND AppWindow::MainForm() const { return FormPeer::ForWindow(mainForm_) ? mainForm_ : nullptr; }

void AppWindow::ShowButton() {
    ::ShowWindow(window_, SW_SHOWNOACTIVATE);
    KeepBehind();
}

// Sends the window to the bottom of the z-order without activating it, since activating it can
// bring it up.
void AppWindow::KeepBehind() {
    ::SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void AppWindow::HideButton() { ::ShowWindow(window_, SW_HIDE); }

LRESULT CALLBACK AppWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the creation parameter. Messages before it,
    // and those after the destructor clears the pointer, go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<AppWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<AppWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT AppWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a system command, so they are masked off before
        // comparing.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: Minimize(); return 0;
        case SC_RESTORE: Restore(); return 0;
        }
        break;
    case WM_CLOSE:
        // closing the taskbar button closes the main form, and so the program
        if (FormPeer* form = FormPeer::ForWindow(MainForm())) form->form().RequestClose();
        return 0;
    case WM_ACTIVATE:
        // the button was clicked: the window it stands for takes the activation
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) ActivateForm();
        return 0;
    default: break;
    }
    return ::DefWindowProcA(window_, message, wParam, lParam);
}

void AppWindow::Minimize() {
    if (::IsIconic(window_)) return;
    std::vector<HWND> shown;
    std::pair<HWND, std::vector<HWND>*> search{window_, &shown};
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectOwnedForm, reinterpret_cast<LPARAM>(&search));
    // Only visible form windows owned by this window are collected, so Restore shows back exactly
    // what Minimize hid. The list is appended to, keeping forms from an earlier minimize that has
    // not been restored.
    for (HWND form : shown) ::ShowWindow(form, SW_HIDE);
    hiddenForms_.insert(hiddenForms_.end(), shown.begin(), shown.end());
    ::DefWindowProcA(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void AppWindow::Restore() {
    ::DefWindowProcA(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    for (HWND form : hiddenForms_) {
        FormPeer* peer = FormPeer::ForWindow(form);
        // A form destroyed or closed while the program was minimized stays hidden.
        if (!peer || peer->form().Closed()) continue;
        ::ShowWindow(form, SW_SHOWNA);
        peer->KeepOnTop(true); // back into the topmost band
    }
    hiddenForms_.clear();
    ActivateForm();
}

// GetLastActivePopup gives the form itself when it has no active popup; a null result falls back
// to the form.
void AppWindow::ActivateForm() {
    HWND form = MainForm();
    if (!form || !::IsWindowVisible(form)) return;
    // while a modal box shows, the form is disabled and the box takes the activation
    HWND target = ::IsWindowEnabled(form) ? form : ::GetLastActivePopup(form);
    ::SetActiveWindow(target ? target : form);
}

} // namespace components::win32
