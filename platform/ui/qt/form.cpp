#include "platform/ui/qt/form.h"

#include "platform/ui/qt/fonts.h"
#include "platform/ui/qt/qt_backend.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QScreen>
#include <utility>
#include <vector>

namespace components::qt {
namespace {

Qt::WindowFlags WindowFlagsFor(const Form& form) {
    Qt::WindowFlags flags = Qt::Window;
    // A tool window has a caption with a close box only. Qt::Tool would give that
    // too, but would also keep the program off the taskbar, where it belongs.
    if (form.Border == bsToolWindow)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (form.Style == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

FormWindow::FormWindow(QtBackend& backend, Form& form)
    : QWidget(nullptr, WindowFlagsFor(form)), backend_(backend), form_(form) {
    if (form.Border == bsToolWindow) setFixedSize(form.ClientWidth, form.ClientHeight);
    else resize(form.ClientWidth, form.ClientHeight);
    if (auto color = ColorFor(form.BackColor)) {
        QPalette background = palette();
        background.setColor(QPalette::Window, *color);
        setPalette(background);
        setAutoFillBackground(true);
    }
    setAcceptDrops(static_cast<bool>(form.OnDropFiles));
}

void FormWindow::CloseForForm() {
    if (!inCloseEvent_) close();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (!form_.Closed()) {
        inCloseEvent_ = true;
        form_.RequestClose();
        inCloseEvent_ = false;
        // during a command the form closes once it has ended
        if (!form_.Closed()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void FormWindow::moveEvent(QMoveEvent* event) {
    // framing moves the client area in by the frame's border and title bar
    if (whenFramed_ && frameGeometry().size() != size()) std::exchange(whenFramed_, nullptr)();
    QWidget::moveEvent(event);
}

namespace {

// The local files among the dropped URLs, as the file manager ordered them.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

} // namespace

void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FormWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = LocalFiles(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    // opened once the drop has ended, so that an error box does not hold the
    // file manager's drag meanwhile
    QMetaObject::invokeMethod(
        this, [this, files] { form_.DropFiles(files); }, Qt::QueuedConnection);
}

FormPeer::FormPeer(QtBackend& backend, Form& form)
    : WidgetPeer(backend, form, new FormWindow(backend, form)),
      form_(form),
      window_(static_cast<FormWindow*>(Widget())) {}

void FormPeer::Update(Property changed) {
    switch (changed) {
    case Property::Bounds: // the client size is fixed; the left and top are read at first show
    case Property::Parent:
    case Property::TabOrder: return;
    case Property::Visible:
        if (form_.Visible()) ShowWindow();
        else window_->hide();
        break;
    case Property::Caption: window_->setWindowTitle(QString::fromUtf8(form_.Caption())); break;
    case Property::Focus: FocusActiveControl(); break;
    default: WidgetPeer::Update(changed); break;
    }
}

void FormPeer::ShowWindow() {
    const bool firstShow = !shownBefore_;
    shownBefore_ = true;
    if (firstShow) {
        ApplyTabOrder();
        PlaceWindow();
    }
    window_->show();
    if (firstShow) {
        // where the platform has framed the window by now, its outer size is known;
        // elsewhere it is once the frame comes
        PlaceWindow();
        if (window_->frameGeometry().size() == window_->size())
            window_->WhenFramed([this] { PlaceWindow(); });
        window_->activateWindow();
        FocusActiveControl();
    }
}

void FormPeer::PlaceWindow() {
    // By the window's outer size. Before the window is first shown Qt knows no
    // frame, so the outer size is then the client size; an X11 window manager
    // tells its frame only some time after the window shows.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRect screen = primary->geometry();
    const QSize outer = window_->frameGeometry().size();
    const Rect place = form_.PlaceOn({screen.x(), screen.y(), screen.width(), screen.height()}, outer.width(),
                                     outer.height());
    window_->move(place.left, place.top);
}

void FormPeer::FocusActiveControl() {
    if (QWidget* widget = WidgetOf(form_.ActiveControl())) widget->setFocus(Qt::OtherFocusReason);
}

bool FormPeer::HasFocus() const { return !window_->focusWidget() || window_->focusWidget() == window_; }

void FormPeer::ApplyTabOrder() {
    std::vector<QWidget*> stops;
    for (const Control* control : form_.ChildrenInTabOrder()) {
        QWidget* widget = WidgetOf(control);
        if (widget && control->TabOrder() >= 0 && (widget->focusPolicy() & Qt::TabFocus))
            stops.push_back(widget);
    }
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

FormPeer* FormPeerOf(const Control& control) {
    const Control* top = &control;
    while (top->Parent()) top = top->Parent();
    return top->kind() == Kind::Form ? dynamic_cast<FormPeer*>(top->Peer()) : nullptr;
}

} // namespace components::qt
