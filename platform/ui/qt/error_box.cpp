#include "platform/ui/qt/dialogs.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

namespace components::qt {
namespace {

// What a window manager's title bar takes beside the caption: the window's icon,
// a close box and perhaps two more, with their gaps.
constexpr int kTitleBarButtonsWidth = 112;

// Keeps the box wide enough for its caption to show whole in the title bar, as
// the Windows message box does; Qt sizes it to its text alone.
void FitCaption(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont titleFont = box.font();
    titleFont.setBold(true); // title bars mostly draw their captions bold
    const int width = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarButtonsWidth;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Puts a text of a line or two level with the icon, as Windows does; Qt sets it
// at the icon's top.
void LevelTextWithIcon(QMessageBox& box) {
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (!text || !icon) return;
    text->setMinimumHeight(icon->sizeHint().height());
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

void RunErrorBox(const std::string& text, const std::string& caption, QWidget* owner) {
    // a control holding the mouse would keep it from the box
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(caption), QString::fromUtf8(text),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    FitCaption(box, box.windowTitle());
    LevelTextWithIcon(box);
    box.exec();
}

} // namespace components::qt
