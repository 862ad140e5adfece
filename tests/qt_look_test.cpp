// How the Qt window looks where Qt's own widgets would look otherwise than the
// Windows controls they stand for: the progress bar over a status panel, the
// status texts' font, the error box, and the folder the file dialog opens in.

#include "ui/Unit1.h"

#include "platform/ui/qt/widget_peer.h"
#include "qt_test_support.h"
#include "test_support.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testing_support::TempDir;
using testing_support::WhenShown;
using testing_support::WriteBytes;

using testing_support::kLog;

class QtLookTest : public testing::Test {
protected:
    QtLookTest() {
        components::TheApplication = &application_;
        application_.Title = "Trasolin";
        application_.CreateForm(Form1);
        window_ = components::qt::WidgetOf(Form1.get());
    }
    ~QtLookTest() override {
        Form1.reset();
        components::TheApplication = nullptr;
        LogFileName.clear();
        LineCount = 0;
    }

    template <class W>
    W* Child(const char* name) const {
        W* child = window_->findChild<W*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    components::Application application_{testing_support::QtBackend()};
    QWidget* window_ = nullptr;
};

// During a run the bar lies over panel 1, which still shows the last result; the
// bar hides it whole, between its blocks too, and so after a run that stopped.
TEST_F(QtLookTest, ProgressBarHidesThePanelTextUnderIt) {
    auto* bar = window_->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    Form1->ProgressBar1->SetMax(10);
    Form1->ProgressBar1->SetPosition(4);
    const QRect barArea(bar->mapTo(window_, QPoint(0, 0)), bar->size());

    Form1->StatusBar1->SetPanelStyle(1, components::psText);
    Form1->StatusBar1->SetPanelText(1, "");
    const QImage withoutText = window_->grab(barArea).toImage();
    Form1->StatusBar1->SetPanelText(1, "OK!  1000001 wpisów");
    const QImage withText = window_->grab(barArea).toImage();
    EXPECT_TRUE(withText == withoutText) << "panel 1's text shows through the bar";
    EXPECT_TRUE(window_->grab().save(TRASOLIN_SCREENSHOT_DIR "/trasolin-qt-bar-over-result.png"));

    // and the text is there to be hidden: beside the bar it shows
    Form1->ProgressBar1->Hide();
    EXPECT_FALSE(window_->grab(barArea).toImage() == withoutText);
}

// The panels use the window's font family at the 11 pixels (8 points) of the
// Windows status bar, and the result of a million-record log fits in panel 1.
TEST_F(QtLookTest, StatusTextsFitTheirPanelsInTheWindowsFont) {
    Form1->StatusBar1->SetPanelStyle(1, components::psText);
    Form1->StatusBar1->SetPanelText(1, "OK!  1000001 wpisów");
    Form1->StatusBar1->SetPanelText(0, "LOG00012.CSV");
    const QFont windowFont = Child<QPushButton>("Otworz_bt")->font();
    for (const char* name : {"panel0", "panel1"}) {
        SCOPED_TRACE(name);
        auto* panel = Child<QLabel>(name);
        EXPECT_EQ(QFontInfo(panel->font()).family(), QFontInfo(windowFont).family());
        EXPECT_EQ(panel->font().pixelSize(), 11);
        const int room = panel->contentsRect().width() - panel->indent();
        EXPECT_LE(QFontMetrics(panel->font()).horizontalAdvance(panel->text()), room);
        EXPECT_LE(QFontMetrics(panel->font()).height(), panel->contentsRect().height());
    }
}

// The box is wide enough for a title bar to show "Trasolin" beside its buttons,
// and a one-line text stands level with the icon.
TEST_F(QtLookTest, ErrorBoxShowsItsCaptionWholeAndItsTextBesideTheIcon) {
    WhenShown<QMessageBox>([](QMessageBox* box) {
        QFont title = box->font();
        title.setBold(true);
        // at least an icon and a close box of 16 pixels beside the caption
        EXPECT_GE(box->width(), QFontMetrics(title).horizontalAdvance("Trasolin") + 2 * 16);
        auto* text = box->findChild<QLabel*>("qt_msgbox_label");
        auto* icon = box->findChild<QLabel*>("qt_msgboxex_icon_label");
        ASSERT_TRUE(text && icon);
        const QRect textArea = text->contentsRect();
        const int lineTop = (textArea.height() - text->fontMetrics().height()) / 2;
        const int textMiddle =
            text->mapTo(box, QPoint(0, textArea.top() + lineTop)).y() + text->fontMetrics().height() / 2;
        const int iconMiddle = icon->mapTo(box, QPoint(0, icon->height() / 2)).y();
        EXPECT_NEAR(textMiddle, iconMiddle, 2);
        box->grab().save(TRASOLIN_SCREENSHOT_DIR "/trasolin-qt-error-box.png");
        box->accept();
    });
    testing_support::QtBackend().ShowErrorBox("File not found.", "Trasolin");
}

// Within a run the dialog opens in the folder of the last log chosen, whether
// the user browsed to it or typed its path into the name box.
TEST_F(QtLookTest, OpenDialogStartsInTheFolderOfTheLastLogChosen) {
    TempDir dir;
    const std::filesystem::path typedFolder = dir.path() / "typed", browsedFolder = dir.path() / "browsed";
    for (const auto& folder : {typedFolder, browsedFolder}) {
        std::filesystem::create_directory(folder);
        WriteBytes((folder / "LOG00012.CSV").string(), kLog);
    }
    auto* open = Child<QPushButton>("Otworz_bt");
    auto startsIn = [&](const std::filesystem::path& folder) {
        WhenShown<QFileDialog>([folder](QFileDialog* dialog) {
            EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(folder.string()));
            dialog->reject();
        });
        QTest::mouseClick(open, Qt::LeftButton);
    };

    // typed whole while the dialog shows another folder
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(browsedFolder.string()));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString((typedFolder / "LOG00012.CSV").string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(LogFileName, (typedFolder / "LOG00012.CSV").string());
    startsIn(typedFolder);

    // browsed to, then the bare name typed
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(browsedFolder.string()));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("LOG00012.CSV");
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(LogFileName, (browsedFolder / "LOG00012.CSV").string());
    startsIn(browsedFolder);
}

} // namespace
