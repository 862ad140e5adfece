/*
 * Makes each form a top-level window of its own registered class, owned by the application window,
 * with the Form model as the source of its state. The window procedure reaches the peer through
 * what Attach stores at WM_NCCREATE. It routes command and colour notifications to the control
 * peers and turns close, drop and activation messages into calls on the Form. Update applies
 * changed model properties, and Show places the form on its first showing and focuses its active
 * control. ArrangeTabOrder restacks the children so the dialog manager's Tab follows the model's
 * order, and KeepOnTop moves a stay-on-top form in and out of the topmost band.
 */
#include "platform/ui/win32/form.h"

#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

namespace components::win32 {
namespace {

constexpr char kFormClass[] = "TrasolinForm";

bool IsFormWindow(HWND window) {
    // The buffer is one byte longer than the class name with its NUL, so a longer name is cut to
    // one character more than the form class name and never compares equal; for example,
    // "TrasolinFormXYZ" reads as "TrasolinFormX".
    char name[sizeof kFormClass + 1] = {};
    return ::GetClassNameA(window, name, sizeof name) && std::strcmp(name, kFormClass) == 0;
}

// Styles set straight on a control's window (as FormCreate does on the progress
// bar) take effect once its frame is worked out again.
BOOL CALLBACK RecomputeFrame(HWND child, LPARAM) {
    ::SetWindowPos(child, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

bool CanTakeFocus(HWND control) {
    return control && ::IsWindow(control) && ::IsWindowVisible(control) && ::IsWindowEnabled(control);
}

} // namespace

FormPeer::FormPeer(Form& form, Resources& resources, HWND owner) : WindowPeer(form, resources) {
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &FormPeer::WindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.lpszClassName = kFormClass;
        return ::RegisterClassExA(&windowClass) != 0;
    }();
    (void)registered;

    // The model gives the client size, and AdjustWindowRectEx adds the caption and borders of the
    // form's styles. A 300 by 200 client becomes 300 plus both side borders wide, and 200 plus the
    // caption and both borders high.
    RECT outer{0, 0, form.ClientWidth, form.ClientHeight};
    ::AdjustWindowRectEx(&outer, WindowStyle(), FALSE, WindowExStyle());
    const Rect designed = form.Bounds();
    const Rect bounds{designed.left, designed.top, outer.right - outer.left, outer.bottom - outer.top};
    ::CreateWindowExA(WindowExStyle(), kFormClass, form.Caption().c_str(), WindowStyle(), bounds.left,
                      bounds.top, bounds.width, bounds.height, owner, nullptr, ::GetModuleHandleA(nullptr),
                      this);
    // The model now holds the outer bounds, so later Bounds updates size the whole window.
    form.SetBounds(bounds);
    // Only a form with a drop handler accepts dropped files.
    if (form.OnDropFiles) ::DragAcceptFiles(window_, TRUE);
}

DWORD FormPeer::WindowStyle() const {
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // a tool window's caption has the close box only, and its border does not size
    if (form().Border == bsSizeable) style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    return style;
}

DWORD FormPeer::WindowExStyle() const {
    DWORD exStyle = 0;
    if (form().Border == bsToolWindow) exStyle |= WS_EX_TOOLWINDOW;
    if (form().Style == fsStayOnTop) exStyle |= WS_EX_TOPMOST;
    return exStyle;
}

FormPeer* FormPeer::ForWindow(HWND window) {
    // Windows of other classes, controls among them, are never cast to FormPeer.
    if (!window || !IsFormWindow(window)) return nullptr;
    return static_cast<FormPeer*>(Of(window));
}

LRESULT CALLBACK FormPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FormPeer*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->Attach(window);
    }
    auto* self = static_cast<FormPeer*>(Of(window));
    if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT FormPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control) {
            // A control's notification goes to that control's peer, with the notification code
            // taken from the high word.
            if (WindowPeer* peer = Of(control)) peer->Command(HIWORD(wParam));
        } else if (LOWORD(wParam) == IDOK) {
            // Enter: the dialog manager found no default button; the focused button is pressed
            HWND focus = ::GetFocus();
            WindowPeer* peer = ::IsChild(window_, focus) ? Of(focus) : nullptr;
            if (peer && peer->control().kind() == Kind::Button) peer->Command(BN_CLICKED);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // A peer that returns no brush leaves the colours to DefWindowProcA.
        if (WindowPeer* peer = Of(reinterpret_cast<HWND>(lParam)))
            if (HBRUSH brush = peer->StaticColors(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(window_, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, resources_.BrushFor(form().BackColor));
        // Returning 1 tells Windows the background is erased, here in the form's BackColor.
        return 1;
    }
    case WM_DRAWITEM:
        // the owner-drawn status panel has no drawing handler: it shows its background
        return TRUE;
    case WM_CLOSE: form().RequestClose(); return 0;
    case WM_SETCURSOR:
        if (!ApplicationBusy()) break;
        // over the form and its controls alike
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        // Querying index 0xFFFFFFFF gives the file count. Each name's length comes from a call
        // without a buffer; the name is then read into a string of that length, with the size
        // passed counting the terminating NUL that std::string keeps room for.
        std::vector<std::string> files(::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0));
        for (UINT i = 0; i < files.size(); ++i) {
            files[i].resize(::DragQueryFileA(drop, i, nullptr, 0));
            ::DragQueryFileA(drop, i, files[i].data(), static_cast<UINT>(files[i].size() + 1));
        }
        ::DragFinish(drop);
        // The drop handle is already released when the model's handler runs.
        form().DropFiles(files);
        return 0;
    }
    case WM_ACTIVATE:
        // On deactivation, the focused child is remembered. On activation, unless the form is
        // minimized, focus goes back to that child, or to the model's active control when the
        // child can no longer take focus.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(window_, focus)) lastFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            SetFocusTo(CanTakeFocus(lastFocus_) ? lastFocus_ : ActiveControlWindow());
        }
        return 0;
    case WM_SETTINGCHANGE:
        // Windows sends this to top-level windows only, so the form passes it on to each control
        // peer.
        for (const auto& component : form().Components())
            if (auto* control = dynamic_cast<Control*>(component.get()))
                if (auto* peer = dynamic_cast<WindowPeer*>(control->Peer())) peer->SettingsChanged();
        break;
    default: break;
    }
    return ::DefWindowProcA(window_, message, wParam, lParam);
}

void FormPeer::Update(Property changed) {
    switch (changed) {
    case Property::Visible:
        if (form().Visible()) Show();
        else ::ShowWindow(window_, SW_HIDE);
        break;
    case Property::Bounds: {
        const Rect& r = form().Bounds();
        ::SetWindowPos(window_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case Property::Focus:
        // A hidden form gets its focus when Show runs.
        if (::IsWindowVisible(window_)) FocusActiveControl();
        break;
    case Property::Caption:
    // Caption and Enabled work as for any window, so they go to WindowPeer.
    case Property::Enabled: WindowPeer::Update(changed); break;
    default: break;
    }
}

// On first showing, the form is placed on the whole screen and its children's frames are
// recomputed. Each time, it is raised, into the topmost band when it stays on top, then shown,
// brought to the foreground and focused.
void FormPeer::Show() {
    if (!shownBefore_) {
        shownBefore_ = true;
        // shown while it is created, before any form is the main one: centred on the screen
        const Rect screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        const Rect& outer = form().Bounds();
        form().SetBounds(form().PlaceOn(screen, outer.width, outer.height));
        ::EnumChildWindows(window_, &RecomputeFrame, 0);
    }
    ::SetWindowPos(window_, form().Style == fsStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    FocusActiveControl();
}

HWND FormPeer::ActiveControlWindow() const {
    const Control* active = form().ActiveControl();
    return active ? reinterpret_cast<HWND>(active->Handle()) : nullptr;
}

void FormPeer::FocusActiveControl() { SetFocusTo(ActiveControlWindow()); }

void FormPeer::SetFocusTo(HWND control) {
    // When the wanted control cannot take focus, the form's first tab stop gets it instead; a form
    // with no tab stop leaves focus where it is.
    if (!CanTakeFocus(control)) control = ::GetNextDlgTabItem(window_, nullptr, FALSE);
    if (control) ::SetFocus(control);
}

void FormPeer::ArrangeTabOrder() {
    // the dialog manager's Tab follows the stacking order, top first
    HWND above = HWND_TOP;
    // Each window goes just below the one before, so tab order A, B, C stacks A above B above C,
    // and Tab visits them in that order.
    for (Control* child : form().ChildrenInTabOrder()) {
        HWND window = reinterpret_cast<HWND>(child->Handle());
        if (!window) continue; // the hidden list boxes have none
        ::SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = window;
    }
}

// Returns true when IsDialogMessageA handled the message as dialog navigation, in which case the
// caller must not dispatch it.
bool FormPeer::TakeDialogKey(MSG& message) { return ::IsDialogMessageA(window_, &message) != 0; }

void FormPeer::KeepOnTop(bool keep) {
    // Forms that do not stay on top, and hidden ones, are left alone; a hidden form regains its
    // band when Show raises it.
    if (form().Style != fsStayOnTop || !::IsWindowVisible(window_)) return;
    // the owner (the application window) stays where it is
    ::SetWindowPos(window_, keep ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace components::win32
