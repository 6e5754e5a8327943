#include "runtime/qt/window_placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kodavi {

namespace {

// A frame before the window manager has drawn one: a title bar and thin
// borders, on the generous side.
constexpr QMargins kEstimatedFrame(6, 32, 6, 6);
// How long after showing the window is fitted again to its real frame.
constexpr int kSettleMs = 2000;

// The frame's margins: estimated until the window is shown; then what the
// window manager drew (none without one).
QMargins FrameOf(const QWidget* window) {
    if (!window->isVisible()) return kEstimatedFrame;
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

QRect AvailableFor(const QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Returns the frame the window was placed with.
QMargins Place(QWidget* window, const QSize& wanted) {
    const QRect available = AvailableFor(window);
    const QMargins frame = FrameOf(window);
    if (available.isEmpty()) {
        window->resize(wanted);
        return frame;
    }
    const QRect inner = FitFrameInside(available, wanted, frame);
    window->resize(inner.size());
    // A top-level window's position is that of its frame.
    window->move(inner.topLeft() - QPoint(frame.left(), frame.top()));
    return frame;
}

// Fits the window again once its real frame is known after showing (the
// window manager draws it a moment later): whenever the frame differs from
// the one it was placed with, for a short while.
class Refit : public QObject {
public:
    Refit(QWidget* window, QSize wanted, QMargins placedWith)
        : QObject(window), window_(window), wanted_(wanted), placedWith_(placedWith) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                if (!shown_.isValid()) shown_.start();
                Check();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (shown_.isValid()) Check();
                break;
            default: break;
        }
        return false;
    }

private:
    void Check() {
        // A maximised window is the window manager's to place.
        if (!window_ || busy_ || window_->isMaximized() || window_->isFullScreen()) return;
        if (shown_.elapsed() > kSettleMs) {
            window_->removeEventFilter(this);
            deleteLater();
            return;
        }
        if (FrameOf(window_) == placedWith_) return;
        busy_ = true;
        placedWith_ = Place(window_, wanted_);
        busy_ = false;
    }

    QPointer<QWidget> window_;
    QSize wanted_;
    QMargins placedWith_;
    QElapsedTimer shown_;
    bool busy_ = false;
};

}  // namespace

QRect FitFrameInside(const QRect& available, const QSize& wanted, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize size(std::max(1, std::min(wanted.width(), room.width())),
                     std::max(1, std::min(wanted.height(), room.height())));
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(available.center());
    // Centring rounds: the frame never leaves the area on either side.
    outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width())));
    outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height())));
    return outer.marginsRemoved(frame);
}

void FitOnScreen(QWidget* window, const QSize& wanted) {
    if (!window) return;
    new Refit(window, wanted, Place(window, wanted));
}

}  // namespace kodavi
