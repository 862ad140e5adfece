/*
 * Ties each native window to its peer through a window property, so Of can find the peer of any of
 * our windows, and mirrors the control's state into that window. CreateChild builds a child window
 * from the control's bounds, visibility, enabled state, caption and extended style, attaches the
 * peer and gives the window its caption font. Update then sends each changed property to the
 * window. The destructor drops the property before destroying the window.
 */
#include "platform/ui/win32/window_peer.h"

#include "platform/ui/win32/form.h"

namespace components::win32 {
namespace {

// The property that ties our windows to their peers; windows of others lack it.
constexpr char kPeerProperty[] = "TrasolinPeer";

// Child control ids start above the dialog manager's IDOK and IDCANCEL, which
// it sends on Enter and Escape.
int NextControlId() {
    // One counter shared by every peer: children get ids 100, 101, 102, and so on, and no id is
    // ever given out twice.
    static int id = 100;
    return id++;
}

} // namespace

// The property goes first, so that while the window is being destroyed, Of on it gives nullptr
// rather than this peer.
WindowPeer::~WindowPeer() {
    // a child may have gone already with its parent (the progress bar with the status bar)
    if (window_ && ::IsWindow(window_)) {
        ::RemovePropA(window_, kPeerProperty);
        ::DestroyWindow(window_);
    }
}

// GetPropA finds nothing on a window that never had the property set, so it gives nullptr there.
WindowPeer* WindowPeer::Of(HWND window) {
    if (!window) return nullptr;
    return static_cast<WindowPeer*>(::GetPropA(window, kPeerProperty));
}

void WindowPeer::Attach(HWND window) {
    window_ = window;
    ::SetPropA(window_, kPeerProperty, this);
}

// A parent's Handle is its window handle; a control without a parent gives a null parent window.
HWND WindowPeer::ParentWindow() const {
    const Control* parent = control_.Parent();
    return parent ? reinterpret_cast<HWND>(parent->Handle()) : nullptr;
}

// A control on no form gets the button-face colour.
HBRUSH WindowPeer::FormBrush() const {
    const Form* form = FormOf(control_);
    return resources_.BrushFor(form ? form->BackColor : clBtnFace);
}

void WindowPeer::CreateChild(const char* windowClass, DWORD style, DWORD exStyle) {
    const Rect& r = control_.Bounds();
    // A hidden control gets no WS_VISIBLE, and a disabled one gets WS_DISABLED.
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (control_.Visible()) style |= WS_VISIBLE;
    if (!control_.Enabled()) style |= WS_DISABLED;
    HWND window = ::CreateWindowExA(exStyle | control_.ExStyle(), windowClass, control_.Caption().c_str(),
                                    style, r.left, r.top, r.width, r.height, ParentWindow(),
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                                    ::GetModuleHandleA(nullptr), nullptr);
    // Attached before the font is set, so the window's property already points to this peer.
    Attach(window);
    ::SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont()), FALSE);
}

HFONT WindowPeer::CaptionFont() const {
    return resources_.FontShowing(control_.GetFont(), control_.Caption());
}

void WindowPeer::Place() {
    const Rect& r = control_.Bounds();
    ::SetWindowPos(window_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The style is read from the window each time, so changes made through SetWindowLongA show up
// here; before there is a window it gives nullopt.
std::optional<std::uint32_t> WindowPeer::ExStyle() const {
    if (!window_) return std::nullopt;
    return static_cast<std::uint32_t>(::GetWindowLongA(window_, GWL_EXSTYLE));
}

// SWP_FRAMECHANGED makes the system recompute the frame, so an edge style such as the static edge
// shows at once.
void WindowPeer::SetExStyle(std::uint32_t exStyle) {
    if (!window_) return;
    ::SetWindowLongA(window_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowPeer::Update(Property changed) {
    if (!window_) return;
    switch (changed) {
    case Property::Bounds: Place(); break;
    case Property::Visible: ::ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE); break;
    case Property::Enabled: ::EnableWindow(window_, control_.Enabled()); break;
    case Property::Caption: {
        // a new caption may hold letters the present font lacks
        HFONT font = CaptionFont();
        // The font is sent only when it differs from the one the window already has.
        if (reinterpret_cast<HFONT>(::SendMessageA(window_, WM_GETFONT, 0, 0)) != font)
            ::SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SetWindowTextA(window_, control_.Caption().c_str());
        break;
    }
    // Bounds are relative to the parent, so the window is placed again under its new parent.
    case Property::Parent:
        ::SetParent(window_, ParentWindow());
        Place();
        break;
    case Property::Font:
        ::SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont()), TRUE);
        break;
    // The whole form's stacking is rebuilt, starting from the top-level window that holds this
    // one.
    case Property::TabOrder:
        if (FormPeer* form = FormPeer::Containing(window_)) form->ArrangeTabOrder();
        break;
    default: break;
    }
}

} // namespace components::win32
