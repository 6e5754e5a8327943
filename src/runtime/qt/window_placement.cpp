#include "runtime/qt/window_placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace kodavi {

namespace {

// A frame before the window manager has drawn one: a title bar and thin
// borders, on the generous side.
constexpr QMargins kEstimatedFrame(6, 32, 6, 6);
// How long after showing the window is fitted again to its real frame, how
// often it is looked at meanwhile, and after how long a window without a
// frame is taken to have none.
constexpr int kSettleMs = 2000;
constexpr int kLookMs = 50;
constexpr int kNoFrameMs = 600;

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
// window manager draws it a moment later, without always telling the
// window): looked at for a short while, and placed again whenever the
// frame differs from the one it was placed with. A window still without a
// frame after a moment has none (no window manager).
class Refit : public QObject {
public:
    Refit(QWidget* window, QSize wanted, QMargins placedWith)
        : QObject(window), window_(window), wanted_(wanted), placedWith_(placedWith) {
        window->installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !shown_.isValid()) {
            shown_.start();
            timer_.start(kLookMs);
        }
        return false;
    }

private:
    void Check() {
        if (!window_ || shown_.elapsed() > kSettleMs) {
            timer_.stop();
            deleteLater();
            return;
        }
        // A maximised window is the window manager's to place.
        if (window_->isMaximized() || window_->isFullScreen()) return;
        const QMargins frame = FrameOf(window_);
        if (frame == placedWith_ || (frame.isNull() && shown_.elapsed() < kNoFrameMs)) return;
        placedWith_ = Place(window_, wanted_);
    }

    QPointer<QWidget> window_;
    QSize wanted_;
    QMargins placedWith_;
    QElapsedTimer shown_;
    QTimer timer_;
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
