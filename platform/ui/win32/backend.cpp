/*
 * Drives the Win32 side of the component layer. CreateNativeBackend makes the Win32Backend;
 * Realize builds a form's window, then its controls' windows, and attaches their peers; Run pumps
 * the thread's queue until the main form closes. The single AppWindow, created with the first
 * form, owns every form and carries the taskbar button. BeginBusy and EndBusy bracket a long
 * command, during which ProcessPaintMessages lets windows repaint while queued input is discarded.
 * ModalBoxScope lowers the visible stay-on-top forms out of the topmost band for the life of a
 * modal box and raises them again after.
 */
#include "platform/ui/win32/backend.h"

#include "platform/ui/native_backend.h"
#include "platform/ui/win32/app_window.h"
#include "platform/ui/win32/control_peers.h"
#include "platform/ui/win32/form.h"

#include <commctrl.h>
#include <shellapi.h>

namespace components {

std::unique_ptr<Backend> CreateNativeBackend() { return std::make_unique<win32::Win32Backend>(); }

} // namespace components

namespace components::win32 {
namespace {

BOOL CALLBACK CollectVisibleForm(HWND window, LPARAM lParam) {
    if (::IsWindowVisible(window) && FormPeer::ForWindow(window))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

std::vector<HWND> VisibleForms() {
    std::vector<HWND> forms;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectVisibleForm, reinterpret_cast<LPARAM>(&forms));
    return forms;
}

} // namespace

Win32Backend::Win32Backend() {
    // Registers the comctl32 classes the controls need, status bar and progress bar among them,
    // before any form is realized.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);
}

Win32Backend::~Win32Backend() = default;

HWND Win32Backend::ApplicationWindow() const { return appWindow_ ? appWindow_->Window() : nullptr; }

void Win32Backend::Realize(Form& form) {
    if (!appWindow_)
        appWindow_ = std::make_unique<AppWindow>(TheApplication ? TheApplication->Title : form.Caption());
    auto formPeer = std::make_unique<FormPeer>(form, resources_, appWindow_->Window());
    FormPeer& peer = *formPeer;
    form.AttachPeer(std::move(formPeer));
    // Only the first form realized becomes the main one; later forms leave it alone unless the
    // main form's window has gone.
    if (!appWindow_->MainForm()) appWindow_->SetMainForm(peer.Window());

    // in the form's order, so a parent's window is there before its children's
    for (const auto& component : form.Components())
        if (auto* control = dynamic_cast<Control*>(component.get()))
            control->AttachPeer(VisitControl(*control, [&](auto& c) { return CreatePeer(c, resources_); }));
    // Done once every control has its window, since it restacks those windows.
    peer.ArrangeTabOrder();
    appWindow_->ShowButton();
}

void Win32Backend::Run(Form& mainForm) {
    MSG message;
    // GetMessageA returns 0 on WM_QUIT and -1 on error, and either ends the loop. A closed main
    // form ends it too, which CloseForm makes seen at once by posting WM_NULL.
    while (!mainForm.Closed() && ::GetMessageA(&message, nullptr, 0, 0) > 0) {
        FormPeer* form = message.hwnd ? FormPeer::Containing(message.hwnd) : nullptr;
        // A message the dialog manager took for Tab, Enter or an access key has already been
        // handled and is not dispatched again.
        if (form && form->TakeDialogKey(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void Win32Backend::CloseForm(Form& form) {
    // A form without a window gives a null handle, and then nothing is hidden.
    HWND window = reinterpret_cast<HWND>(form.Handle());
    if (window) ::ShowWindow(window, SW_HIDE);
    if (appWindow_ && window && window == appWindow_->MainForm()) {
        appWindow_->HideButton();
        ::PostMessageA(appWindow_->Window(), WM_NULL, 0, 0); // wakes Run to see the form closed
    }
}

void Win32Backend::BeginBusy() {
    // The previous cursor is kept for EndBusy. While busy, FormPeer's WM_SETCURSOR keeps showing
    // the wait cursor.
    cursorBeforeBusy_ = ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

void Win32Backend::EndBusy() {
    // Input queued during the command is discarded before the normal cursor returns, so clicks
    // made while busy do not act afterwards.
    DropInput();
    ::SetCursor(cursorBeforeBusy_ ? cursorBeforeBusy_
                                  : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

void Win32Backend::DropInput() {
    // bounded, so that input coming as fast as it goes cannot hold the run here
    constexpr int kMostMessages = 4096;
    MSG message;
    for (int i = 0; i < kMostMessages && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT);
         ++i) {
        // Of all the discarded input, only a press on a caption's close box survives, as a close
        // request to the form holding that window.
        if (message.message != WM_NCLBUTTONDOWN || message.wParam != HTCLOSE) continue;
        if (FormPeer* form = FormPeer::Containing(message.hwnd)) form->form().RequestClose();
    }
    // Dropped files come as posted messages, not input, so they are fetched separately; DragFinish
    // releases each drop handle.
    while (::PeekMessageA(&message, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE))
        ::DragFinish(reinterpret_cast<HDROP>(message.wParam));
}

void Win32Backend::ProcessPaintMessages() {
    if (ApplicationBusy()) DropInput();
    // a window that keeps invalidating itself cannot hold the run here
    constexpr int kMostPaints = 256;
    MSG message;
    for (int i = 0; i < kMostPaints && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT); ++i)
        ::DispatchMessageA(&message);
}

HWND Win32Backend::ModalOwner() const {
    // The owner is the active window when it is a visible form, else the visible main form, else
    // null, and the box then has no owner.
    HWND active = ::GetActiveWindow();
    if (FormPeer::ForWindow(active) && ::IsWindowVisible(active)) return active;
    HWND main = appWindow_ ? appWindow_->MainForm() : nullptr;
    return main && ::IsWindowVisible(main) ? main : nullptr;
}

Win32Backend::ModalBoxScope::ModalBoxScope(AppWindow* appWindow) : forms_(VisibleForms()) {
    if (appWindow) appWindow->KeepBehind(); // activating a form may have raised it
    // KeepOnTop acts only on visible stay-on-top forms, so the other forms in the list are left as
    // they are.
    for (HWND form : forms_) FormPeer::ForWindow(form)->KeepOnTop(false);
}

Win32Backend::ModalBoxScope::~ModalBoxScope() {
    // A form destroyed while the box showed no longer has a peer and is skipped.
    for (HWND form : forms_)
        if (FormPeer* peer = FormPeer::ForWindow(form)) peer->KeepOnTop(true);
}

} // namespace components::win32
