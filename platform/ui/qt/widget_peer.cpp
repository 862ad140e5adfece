/*
 * Keeps one Qt widget in step with its control. Update maps each changed common property onto the
 * widget, then passes the same property to UpdateOwn for what a kind of control adds. UpdateAll
 * replays the whole list to show a freshly created control. The widget is held through a QPointer,
 * so Update does nothing once Qt has deleted it with its parent. WidgetOf goes the other way, from
 * a control to the widget of the peer it has attached.
 */
#include "platform/ui/qt/widget_peer.h"

#include "platform/ui/qt/fonts.h"
#include "platform/ui/qt/form.h"
#include "platform/ui/qt/qt_backend.h"

namespace components::qt {

WidgetPeer::WidgetPeer(QtBackend& backend, Control& control, QWidget* widget)
    : backend_(backend), control_(control), widget_(widget) {
    widget_->setObjectName(QString::fromUtf8(control.Name()));
}

// When the widget's Qt parent has already deleted it, the QPointer is null and this delete does
// nothing.
WidgetPeer::~WidgetPeer() { delete widget_; }

void WidgetPeer::Update(Property changed) {
    if (!widget_) return;
    switch (changed) {
    case Property::Parent: ShowParent(); break;
    case Property::Bounds: {
        const Rect& bounds = control_.Bounds();
        widget_->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        break;
    }
    case Property::Visible: widget_->setVisible(control_.Visible()); break;
    case Property::Enabled: widget_->setEnabled(control_.Enabled()); break;
    case Property::Font: ShowFont(); break;
    case Property::TabOrder:
        // Tab order is applied by the form over all its controls, so a change to one control
        // reorders them all; with no form peer found, nothing is reordered.
        if (FormPeer* form = FormPeerOf(control_)) form->ApplyTabOrder();
        break;
    default: break;
    }
    UpdateOwn(changed);
}

void WidgetPeer::UpdateAll() {
    // Parent comes first so the rest lands on the widget in its final place, and Visible comes
    // last, after geometry, font and contents are set.
    for (Property property : {Property::Parent, Property::Bounds, Property::Font, Property::Caption,
                              Property::Enabled, Property::ExStyle, Property::Checked, Property::Range,
                              Property::Position, Property::Panels, Property::Visible})
        Update(property);
}

void WidgetPeer::ShowParent() {
    QWidget* parent = WidgetOf(control_.Parent());
    // Nothing happens while the parent control has no widget yet, or when the widget already sits
    // under it. Qt hides a widget whose parent changes, so bounds and visibility are shown again
    // below.
    if (!parent || widget_->parentWidget() == parent) return;
    widget_->setParent(parent);
    const Rect& bounds = control_.Bounds();
    widget_->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    widget_->setVisible(control_.Visible());
    // over whatever the new parent shows there (the progress bar over a status panel)
    widget_->raise();
}

void WidgetPeer::ShowFont() {
    const Font& font = control_.GetFont();
    widget_->setFont(FontFor(font));
    // When ColorFor gives no colour, the palette stays as it is. Otherwise both WindowText and
    // Text take the colour, covering label-like and text-entry widgets.
    if (auto color = ColorFor(font.color)) {
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::WindowText, *color);
        palette.setColor(QPalette::Text, *color);
        widget_->setPalette(palette);
    }
}

QWidget* WidgetOf(const Control* control) {
    // An unrealized control, or one whose peer is not a WidgetPeer, yields nullptr.
    if (!control) return nullptr;
    auto* peer = dynamic_cast<WidgetPeer*>(control->Peer());
    return peer ? peer->Widget() : nullptr;
}

} // namespace components::qt
