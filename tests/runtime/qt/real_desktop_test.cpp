// What a clerk meets on a real desktop, under X11 with a window manager
// (scripts/first-click-road.sh runs these with xdotool); off screen the same
// roads run with synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "runtime/qt/report_viewer.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/window_placement.h"
#include "runtime/screens/yes_no_dialog.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

using testing::Hands;
using testing::Road;

// The print preview's whole frame, title bar and close box included, lies
// inside the screen's available area, centred, so a mouse user can move and
// close it.
TEST(RealDesktop, ThePrintPreviewLiesWhollyOnTheScreen) {
    ReportDocument doc;
    doc.name = "Declaración Jurada";
    doc.pageWidth = 794;
    doc.pageHeight = 1123;
    doc.pages.resize(1);
    QtReportOutput output;
    QPointer<QPrintPreviewDialog> preview = output.ShowPreview(doc);
    ASSERT_TRUE(preview);
    // The window manager frames the window some time after it is shown (on
    // a busy machine many seconds), and the window is placed again once its
    // frame is known: what is measured is waited for, a minute at the most.
    const auto placed = [&] {
        if (!preview) return true;
        const QRect available = preview->screen()->availableGeometry();
        const QRect frame = preview->frameGeometry();
        const bool framed =
            QGuiApplication::platformName() != "xcb" || frame != preview->geometry();
        return framed && available.contains(frame) &&
               std::abs(frame.center().x() - available.center().x()) <= 2 &&
               std::abs(frame.center().y() - available.center().y()) <= 2;
    };
    static_cast<void>(QTest::qWaitFor(placed, 60000));  // what it gave is checked below
    ASSERT_TRUE(preview);
    const QRect available = preview->screen()->availableGeometry();
    const QRect frame = preview->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " in " << available.width() << "x" << available.height();
    EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 2);
    EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 2);
    delete preview.data();
}

TEST(RealDesktop, AFrameTooLargeIsShrunkAndCentredInside) {
    const QRect available(0, 0, 1366, 738);
    const QMargins frame(4, 28, 4, 4);
    const QRect inner = FitFrameInside(available, QSize(900, 1000), frame);
    EXPECT_EQ(inner.size(), QSize(900, 738 - 32));
    EXPECT_EQ(inner.marginsAdded(frame).top(), 0);
    EXPECT_EQ(inner.marginsAdded(frame).center().x(), available.center().x());
    const QRect small = FitFrameInside(available, QSize(400, 300), frame);
    EXPECT_EQ(small.size(), QSize(400, 300));
    EXPECT_TRUE(available.contains(small.marginsAdded(frame)));
}

// Enter answers the "Atención!!" question with the button that has the
// focus: "Aceptar" where it opens on it, "Cancelar" where a yes deletes.
TEST(RealDesktop, EnterAnswersTheQuestionWithItsFocusedButton) {
    testing::OffscreenDesktop desktop;
    desktop.area.resize(1000, 700);
    desktop.area.show();
    desktop.area.activateWindow();
    Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
    for (const YesNoFocus focus : {YesNoFocus::Accept, YesNoFocus::Cancel}) {
        SCOPED_TRACE(focus == YesNoFocus::Accept ? "Aceptar" : "Cancelar");
        const char* button = focus == YesNoFocus::Accept ? "Btn_enter" : "Btn_cancel";
        std::string focusedWidget;
        Road road(
            {
                {[&] { return testing::ActiveOnDesktop(desktop, dialog); },
                 [&] {
                     if (QWidget* w = QApplication::focusWidget())
                         focusedWidget = w->objectName().toStdString();
                     hands.Enter();
                 }},
            },
            hands.Real() ? 600 : 50, [&] { desktop.host.CloseAllScreens(); });
        std::string answer = "sin respuesta";
        dialog.Ask("¿Desea continuar?", answer, focus);
        EXPECT_TRUE(road.Finished());
        EXPECT_EQ(focusedWidget, button);
        EXPECT_EQ(answer, focus == YesNoFocus::Accept ? "T" : "F");
    }
}

}  // namespace
}  // namespace kodavi
