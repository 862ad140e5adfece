#pragma once

// The peers of each kind of control, one overload each for VisitControl. Each
// makes its widget in `parent`; the control's own parent takes it over when the
// peer first shows its state.

#include "platform/ui/qt/widget_peer.h"

#include <QEvent>

#include <memory>

namespace components::qt {

// A button that takes the focus when its access key clicks it, as a Windows
// button does; Qt's own would click and leave the focus where it was, so that
// the next Space pressed another button.
template <class QtButton>
class FocusedByAccessKey : public QtButton {
public:
    using QtButton::QtButton;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut && this->isEnabled()) this->setFocus(Qt::ShortcutFocusReason);
        return QtButton::event(event);
    }
};

std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, Button& button, QWidget* parent);
std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, CheckBox& checkBox, QWidget* parent);
std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, Label& label, QWidget* parent);
std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, ListBox& listBox, QWidget* parent);
std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, ProgressBar& progressBar, QWidget* parent);
std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, StatusBar& statusBar, QWidget* parent);

} // namespace components::qt
