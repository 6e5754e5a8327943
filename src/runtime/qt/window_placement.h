#pragma once
// Windows of their own on the desktop (the main window, the print preview)
// are sized and placed by the program so that the whole frame, title bar and
// close box included, lies inside the screen's available area, centred: a
// mouse user can always move and close them.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace kodavi {

// The inner geometry of a window `wanted` in size (at most) whose frame has
// the given margins, centred in `available` with the frame inside it.
QRect FitFrameInside(const QRect& available, const QSize& wanted, const QMargins& frame);

// Sizes and places a top-level window with FitFrameInside on its screen's
// available area. Before the window manager has framed it, the frame is
// estimated; once shown, the window is fitted again with its real frame
// (until it has been moved or resized by the user).
void FitOnScreen(QWidget* window, const QSize& wanted);

}  // namespace kodavi
