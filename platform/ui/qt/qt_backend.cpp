#include "platform/ui/qt/qt_backend.h"

#include "platform/ui/native_backend.h"
#include "platform/ui/qt/controls.h"
#include "platform/ui/qt/dialogs.h"
#include "platform/ui/qt/form.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace components::qt {
namespace {

// Throws away the user's input to every window of the program while a command
// runs; a close request from the window manager is a close event and passes.
class InputDropper : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod: return true;
        default: return false;
        }
    }
};

FormWindow* WindowOf(const Form& form) {
    auto* peer = dynamic_cast<FormPeer*>(form.Peer());
    return peer ? &peer->Window() : nullptr;
}

} // namespace

QtBackend::QtBackend() {
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "trasolin";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    // Qt's own dialogs in the desktop's language; English, their own, where Qt has
    // no translation for it
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else delete translator;
    // the loop ends when the main form closes, not when its last window goes
    QApplication::setQuitOnLastWindowClosed(false);
    // lets the desktop match the windows to trasolin.desktop and its icon
    QGuiApplication::setDesktopFileName(QStringLiteral("trasolin"));
    if (QFile::exists(QStringLiteral(":/trasolin.png")))
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/trasolin.png")));
}

QtBackend::~QtBackend() = default;

void QtBackend::Realize(Form& form) {
    auto formPeer = std::make_unique<FormPeer>(*this, form);
    QWidget* window = formPeer->Widget();
    form.AttachPeer(std::move(formPeer));
    static_cast<FormPeer*>(form.Peer())->UpdateAll();

    // every widget starts in the window; showing its state then moves it into
    // its own parent, which by then has a widget too
    std::vector<WidgetPeer*> peers;
    for (const auto& component : form.Components()) {
        auto* control = dynamic_cast<Control*>(component.get());
        if (!control) continue;
        auto peer = VisitControl(*control, [&](auto& c) { return CreatePeer(*this, c, window); });
        peers.push_back(peer.get());
        control->AttachPeer(std::move(peer));
    }
    for (WidgetPeer* peer : peers) peer->UpdateAll();
}

void QtBackend::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    if (!mainForm.Closed()) QApplication::exec();
    mainForm_ = nullptr;
}

void QtBackend::CloseForm(Form& form) {
    if (FormWindow* window = WindowOf(form)) window->CloseForForm();
    if (&form == mainForm_) QApplication::quit();
}

void QtBackend::BeginBusy() {
    if (!inputDropper_) inputDropper_ = std::make_unique<InputDropper>();
    QApplication::instance()->installEventFilter(inputDropper_.get());
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtBackend::EndBusy() {
    // the input that came since the last repaint is taken now, and thrown away
    QApplication::processEvents();
    QApplication::instance()->removeEventFilter(inputDropper_.get());
    QApplication::restoreOverrideCursor();
}

void QtBackend::ProcessPaintMessages() {
    // Input held back here would come after the command, so it is taken and
    // thrown away instead (the busy window's filter) when it can be.
    QApplication::processEvents(ApplicationBusy() ? QEventLoop::AllEvents
                                                  : QEventLoop::ExcludeUserInputEvents);
}

void QtBackend::ShowErrorBox(const std::string& text, const std::string& caption) {
    RunErrorBox(text, caption, DialogOwner());
}

bool QtBackend::ExecuteOpenDialog(OpenDialog& dialog, Form& owner) {
    QWidget* window = WindowOf(owner);
    return RunOpenDialog(dialog, window && window->isVisible() ? window : DialogOwner(), openDirectory_);
}

QWidget* QtBackend::DialogOwner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (TheApplication && TheApplication->MainForm()) return WindowOf(*TheApplication->MainForm());
    return nullptr;
}

} // namespace components::qt

namespace components {

std::unique_ptr<Backend> CreateNativeBackend() { return std::make_unique<qt::QtBackend>(); }

} // namespace components
