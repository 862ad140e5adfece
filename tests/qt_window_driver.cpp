// The contract suite's user on the Qt widgets, drawn off screen: clicks and
// keys through QTest, a drop as a file manager's drop events, and a helper
// that answers the open dialog and the error box as soon as one shows.

#include "ui/Unit1.h"

#include "contract_backend.h"
#include "platform/ui/qt/widget_peer.h"
#include "qt_test_support.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>

namespace window_contract {
namespace {

// Stands in for the user of the contract suite on the Qt form. Actions and keys go in through the
// window's handle. Modal boxes are handled by a timer that fires every 10 ms: it answers each open
// dialog from the front of answers_ and records each error box in boxes_ before pressing its OK
// button. TakeErrorBox then hands the recorded boxes to the test, oldest first.
class QtDriver : public WindowDriver {
public:
    // TheApplication is set before CreateForm, and OnDropFiles is wrapped only once the form
    // exists. The timer starts last because AnswerModalBox grabs window_, which must be set by
    // then.
    QtDriver() {
        components::TheApplication = &application_;
        application_.Title = "Trasolin";
        application_.CreateForm(Form1);
        // counts the drops the window has taken, so that Drop can wait for them
        Form1->OnDropFiles = CountingEnds(dropsTaken_, Form1->OnDropFiles);
        window_ = components::qt::WidgetOf(Form1.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        // Timers also fire inside the event loop a modal box runs, so this answers a box while the
        // code that opened it is still waiting on it.
        QObject::connect(&boxAnswerer_, &QTimer::timeout, [this] { AnswerModalBox(); });
        boxAnswerer_.start(10);
    }
    // The timer stops first, so no answer runs against a form that is being destroyed.
    ~QtDriver() override {
        boxAnswerer_.stop();
        Form1.reset();
        components::TheApplication = nullptr;
    }

    void Run(const std::function<void()>& user) override {
        user();
        if (!Form1->Closed()) Form1->Close();
    }

    void Do(UserAction action) override {
        // through the window, as the windowing system's input comes
        switch (action) {
        case UserAction::ClickOtworz: Click("Otworz_bt"); break;
        case UserAction::ClickKonwertuj: Click("konwertuj_bt"); break;
        case UserAction::DoubleClickKonwertuj:
            Click("konwertuj_bt");
            QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, CentreOf("konwertuj_bt"));
            break;
        case UserAction::ClickZamknij: Click("Zamknij_bt"); break;
        case UserAction::ClickPlasko: Click("CheckBox1"); break;
        case UserAction::Space: Key(Qt::Key_Space); break;
        case UserAction::Enter: Key(Qt::Key_Return); break;
        case UserAction::Tab: Key(Qt::Key_Tab); break;
        case UserAction::ShiftTab: Key(Qt::Key_Backtab, Qt::ShiftModifier); break;
        case UserAction::AltK: Key(Qt::Key_K, Qt::AltModifier); break;
        case UserAction::AltZ: Key(Qt::Key_Z, Qt::AltModifier); break;
        // on Linux both are the window manager's request to close the window
        case UserAction::CloseBox:
        case UserAction::TaskbarClose: window_->close(); break;
        }
    }
    // The drop goes to (20, 20) inside the window. A window that refuses the drag-enter gets no
    // drop. Otherwise this waits up to 10 s for the count of drops taken to grow, and fails the
    // test if it does not.
    void Drop(const std::vector<std::string>& files) override {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& file : files) urls += QUrl::fromLocalFile(QString::fromStdString(file));
        data.setUrls(urls);
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_, &enter);
        if (!enter.isAccepted()) return;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The count is read before the drop is sent, so a drop counted while sendEvent is still
        // running also counts as growth.
        const int taken = dropsTaken_;
        QApplication::sendEvent(window_, &drop);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dropsTaken_ > taken; }, 10000)) << "the drop was not taken";
    }
    // Answers are used in order, one per dialog; an empty answer cancels its dialog.
    void AnswerOpenDialog(std::optional<std::string> file) override { answers_.push_back(std::move(file)); }
    // The hook is given to the backend before the action, so it is already set when the action's
    // work begins.
    void DoWhileBusy(UserAction start, const std::function<void()>& during) override {
        backend_.HoldNextBusyRepaint(during);
        Do(start);
    }

    // Returns an empty string if no box shows within 10 s. Each box taken is counted for
    // ErrorBoxesNotTaken. An empty screenshot name saves no picture.
    std::string TakeErrorBox(const std::string& screenshot) override {
        if (!QTest::qWaitFor([this] { return !boxes_.empty(); }, 10000)) return {};
        Box box = std::move(boxes_.front());
        boxes_.pop_front();
        ++boxesTaken_;
        EXPECT_EQ(box.caption, "Trasolin");
        if (!screenshot.empty()) {
            EXPECT_TRUE(box.picture.save(Path(screenshot)));
        }
        return box.text;
    }
    // Reads the whole state again on each poll, with events handled in between, until it matches
    // or 10 s pass.
    bool WaitFor(const WindowState& expected) override {
        return QTest::qWaitFor([&] { return Matches(State(), expected); }, 10000);
    }
    // Most fields come from the Qt widgets, found by object name. The bar's position and max come
    // from the form's component, and the bar counts as sunken when it has any frame width.
    WindowState State() override {
        auto* konwertuj = Child("konwertuj_bt");
        QWidget* focus = window_->focusWidget();
        return {.shown = window_->isVisible(),
                .konwertujCaption = konwertuj->text().toStdString(),
                .konwertujEnabled = konwertuj->isEnabled(),
                .panel0 = window_->findChild<QLabel*>("panel0")->text().toStdString(),
                .panel1 = window_->findChild<QLabel*>("panel1")->text().toStdString(),
                .barShown = window_->findChild<QWidget*>("ProgressBar1")->isVisible(),
                .barPosition = Form1->ProgressBar1->Position(),
                .barMax = Form1->ProgressBar1->Max(),
                .flat = window_->findChild<QCheckBox*>("CheckBox1")->isChecked(),
                .barSunken = window_->findChild<QFrame*>("ProgressBar1")->frameWidth() != 0,
                .focus = focus ? focus->objectName().toStdString() : std::string("(none)")};
    }
    // Handles events for 200 ms.
    void Settle() override { QTest::qWait(200); }

    // Only the application's override cursor is checked; with none set, the window is not busy.
    bool BusyCursor() override {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }
    const ContractBackend& Recorded() const override { return backend_; }
    // The boxes the backend was asked to show, minus those handed out; for example, 3 shown and 2
    // taken gives 1.
    int ErrorBoxesNotTaken() override { return backend_.ErrorBoxes() - static_cast<int>(boxesTaken_); }
    bool HasKeyboard() const override { return true; }
    bool Screenshot(const std::string& name) override {
        const bool saved = window_->grab().save(Path(name));
        EXPECT_TRUE(saved) << name;
        return saved;
    }
    const char* BackendName() const override { return "qt"; }

private:
    struct Box {
        std::string text, caption;
        QImage picture; // the window with the box beside it
    };

    // For example, the name "start" becomes TRASOLIN_SCREENSHOT_DIR + "/start.png".
    static QString Path(const std::string& name) {
        return QString::fromStdString(std::string(TRASOLIN_SCREENSHOT_DIR) + "/" + name + ".png");
    }
    // A widget's geometry is relative to its parent, so this point is in window coordinates only
    // for the window's direct children. A missing widget gives (0, 0) and records a failure.
    QPoint CentreOf(const char* name) const {
        auto* widget = window_->findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget ? widget->geometry().center() : QPoint();
    }
    // The bar's columns drawn in the highlight colour, along its middle.
    int BarFill() const {
        auto* bar = window_->findChild<QProgressBar*>();
        const QImage picture = bar->grab().toImage();
        const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
        int filled = 0;
        for (int x = 0; x < picture.width(); ++x)
            filled += picture.pixel(x, picture.height() / 2) == highlight;
        return filled;
    }
    void Click(const char* name) {
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, CentreOf(name));
    }
    // The key goes through the window handle, so it reaches whichever widget has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // the off-screen platform has no window manager to hand the activation
        // back to the window once a modal box has closed
        if (!window_->isActiveWindow()) {
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        }
        QTest::keyClick(window_->windowHandle(), key, modifiers);
    }
    // Finds only push buttons.
    QPushButton* Child(const char* name) const {
        auto* button = window_->findChild<QPushButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    // The user at a modal box: types the next answer into the open dialog, or
    // reads the error box and presses its OK button.
    void AnswerModalBox() {
        // Does nothing when no modal widget is open, or when the modal widget is neither a file
        // dialog nor a message box.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // A dialog with no answer queued fails the test and is cancelled, so the run does not
            // stay blocked in it.
            if (answers_.empty()) {
                ADD_FAILURE() << "an open dialog nobody meant to answer";
                dialog->reject();
                return;
            }
            std::optional<std::string> answer = std::move(answers_.front());
            answers_.pop_front();
            if (!answer) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // On failure ASSERT returns from this function only, and the dialog stays open.
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(*answer));
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The picture puts the window on the left and the box 8 pixels to its right, on dark
            // grey, as tall as the taller of the two. For example, a 400×300 window and a 250×120
            // box give 658×300.
            const QImage window = window_->grab().toImage(), shown = box->grab().toImage();
            QImage both(window.width() + 8 + shown.width(), std::max(window.height(), shown.height()),
                        QImage::Format_RGB32);
            both.fill(Qt::darkGray);
            QPainter painter(&both);
            painter.drawImage(0, 0, window);
            painter.drawImage(window.width() + 8, 0, shown);
            painter.end();
            // The text, title and picture are read while the box is still open, before OK is
            // pressed.
            boxes_.push_back({box->text().toStdString(), box->windowTitle().toStdString(), both});
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    }

    // Members are built in the order they are declared, so backend_ must come before application_,
    // which is built from it. The bar-fill lambda uses window_, so it is only called after the
    // constructor has set window_.
    ContractBackend backend_{testing_support::QtBackend(), [this] { return BarFill(); }};
    components::Application application_{backend_, &WorkClock};
    QWidget* window_ = nullptr;
    QTimer boxAnswerer_;
    std::deque<std::optional<std::string>> answers_;
    std::atomic<int> dropsTaken_ = 0;
    std::deque<Box> boxes_;
    // Counts only the boxes handed out by TakeErrorBox.
    int boxesTaken_ = 0;
};

} // namespace

// Each call builds a new form with its own application.
std::unique_ptr<WindowDriver> MakeWindowDriver() { return std::make_unique<QtDriver>(); }

} // namespace window_contract
