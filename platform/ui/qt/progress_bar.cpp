#include "platform/ui/qt/controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>

namespace components::qt {
namespace {

// The progress control's look, as the themed Windows control draws it: a light
// trough in a thin border, so that an empty bar shows too, and the done part in
// the highlight colour, in blocks unless smooth. The sunken edge is its holder's.
class FlatProgressBar : public QProgressBar {
public:
    FlatProgressBar(bool smooth, QWidget* parent) : QProgressBar(parent), smooth_(smooth) {
        setTextVisible(false);
    }

    // The width of the area the done part fills (Area()): the bar less its thin border.
    static int AreaWidth(int barWidth) { return std::max(0, barWidth - 2); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // painted whole, as the Windows control is: what lies under the bar (the
        // status panel's text) must not show between its blocks
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QRect area = Area();
        // the blocks are drawn over as many pixels, the last one whole
        const int done = ProgressScale(minimum(), maximum(), area.width()).NativeFilledPixels(value());
        const QColor color = palette().color(QPalette::Highlight);
        if (smooth_) {
            painter.fillRect(area.left(), area.top(), done, area.height(), color);
            return;
        }
        painter.setClipRect(area);
        for (int x = 0; x < done; x += BlockStep())
            painter.fillRect(area.left() + x, area.top(), BlockWidth(), area.height(), color);
    }

private:
    QRect Area() const { return rect().adjusted(1, 1, -1, -1); }
    // a block is two thirds of the bar's height wide, as the Windows control draws it
    int BlockWidth() const { return std::max(2, Area().height() * 2 / 3); }
    int BlockStep() const { return BlockWidth() + 2; }

    bool smooth_;
};

class ProgressBarPeer : public WidgetPeer {
public:
    ProgressBarPeer(QtBackend& backend, ProgressBar& progressBar, QWidget* parent)
        : WidgetPeer(backend, progressBar, new QFrame(parent)), progressBar_(progressBar) {
        auto* holder = static_cast<QFrame*>(Widget());
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        bar_ = new FlatProgressBar(progressBar.Smooth, holder);
        layout->addWidget(bar_);
    }

protected:
    void UpdateOwn(Property changed) override {
        switch (changed) {
        case Property::ExStyle:
            ShowEdge();
            ShowRange(); // the edge takes from the bar's width
            break;
        case Property::Bounds:
        case Property::Range: ShowRange(); break;
        case Property::Position: ShowPosition(); break;
        default: break;
        }
    }

private:
    // The sunken edge is a one-pixel frame around the bar; without it the bar
    // lies flat in whatever holds it.
    void ShowEdge() {
        auto* holder = static_cast<QFrame*>(Widget());
        if (progressBar_.StaticEdge()) {
            holder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            holder->setLineWidth(1);
        } else {
            holder->setFrameStyle(QFrame::NoFrame);
        }
    }

    // The bar fills its holder inside the edge; its layout may not have placed
    // it yet, so its width is worked out from the holder's.
    void ShowRange() {
        auto* holder = static_cast<QFrame*>(Widget());
        progressBar_.SetPixelWidth(FlatProgressBar::AreaWidth(holder->contentsRect().width()));
        bar_->setRange(0, progressBar_.Scale().NativeMax());
        bar_->setValue(progressBar_.Scale().NativePosition(progressBar_.Position()));
    }

    // Called only when the filled width changes (the model sees to that).
    void ShowPosition() {
        // QProgressBar repaints at once, and the window with it, when it thinks a
        // value visible; here the new picture waits for the window's next paint,
        // which a run lets happen every so often
        bar_->setUpdatesEnabled(false);
        bar_->setValue(progressBar_.Scale().NativePosition(progressBar_.Position()));
        bar_->setUpdatesEnabled(true); // schedules that paint
    }

    ProgressBar& progressBar_;
    FlatProgressBar* bar_;
};

} // namespace

std::unique_ptr<WidgetPeer> CreatePeer(QtBackend& backend, ProgressBar& progressBar, QWidget* parent) {
    return std::make_unique<ProgressBarPeer>(backend, progressBar, parent);
}

} // namespace components::qt
