#pragma once

// A form as a top-level Qt window.

#include "platform/ui/qt/widget_peer.h"

#include <QWidget>
#include <functional>

namespace components::qt {

class FormWindow : public QWidget {
public:
    FormWindow(QtBackend& backend, Form& form);

    // Closes the window for Form::Close, which has already marked the form closed.
    void CloseForForm();
    // Calls `place` once, when the window manager has put its frame around the
    // window; an X11 one does that some time after the window shows.
    void WhenFramed(std::function<void()> place) { whenFramed_ = std::move(place); }

protected:
    // The close box asks the form to close, so that the main form ends the program.
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Files dropped from a file manager go to the form.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QtBackend& backend_;
    Form& form_;
    bool inCloseEvent_ = false;
    std::function<void()> whenFramed_;
};

class FormPeer : public WidgetPeer {
public:
    FormPeer(QtBackend& backend, Form& form);

    void Update(Property changed) override;
    // Chains the focusable controls in their tab order; Qt's Tab skips the
    // disabled and hidden ones.
    void ApplyTabOrder();
    FormWindow& Window() const { return *window_; }
    // A focused control being disabled hands the focus to the window, and gets
    // it back when it is enabled again, as on Windows: Qt would pass it on to
    // the next control, which the next Space or Enter would then press.
    void ControlDisabling(QWidget* control);
    void ControlEnabled(QWidget* control);

private:
    void ShowWindow();
    void PlaceWindow();
    void FocusActiveControl();

    Form& form_;
    FormWindow* window_;
    QPointer<QWidget> parkedFocus_;
    bool shownBefore_ = false;
};

// The peer of the form the control lies in, or nullptr before it is realized.
FormPeer* FormPeerOf(const Control& control);

} // namespace components::qt
