// A notary's road through the deed panel in real windows: the panel opened
// by name for a new deed, the number and the deed date typed into their
// boxes, two parties, a property and two acts added with the grid buttons,
// the confirmation with its message box, the sworn declaration printed to a
// PDF, the panel closed and the deed opened again for modification. The
// party and property dialogs and the act panel answer through stand-ins.
//
// scripts/deed-panel-road.sh runs it under Xvfb on the X11 platform; the
// tests run it off screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "deeds/qt/deed_panel_program.h"
#include "deeds/deeds_screens.h"
#include "deeds/deed_panel.h"
#include "runtime/values/clock.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/screens/screen_registry.h"
#include "support/calc_fixtures.h"
#include "support/pdf_text.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using deed_fixtures::M;

WorkingAct RoadAct(int16_t code, Money tax, Money fee, int16_t feeInterest) {
    WorkingAct a;
    a.actoId = code;
    a.actoDetalle = code == 100 ? "COMPRAVENTA" : "HIPOTECA";
    a.tasaId = 10;
    a.tasaDetalle = "TASA GENERAL";
    a.totalImpuesto = tax;
    a.totTasa = fee;
    a.total = tax + fee;
    a.alicInteres = 1;
    a.tasaInteres = feeInterest;
    return a;
}

TEST(DeedPanelRoad, NewDeedConfirmedPrintedAndOpenedAgain) {
    testing::DeedPanelProgram program;
    testing::ReadyForNewDeeds(program.db());
    const std::string pdfs = program.dir.file("pdf");
    std::filesystem::create_directories(pdfs);
    auto pdfOutput = std::make_shared<print_jobs::PdfFolderOutput>(pdfs);
    auto previousOutput = print_jobs::SetReportOutput(pdfOutput);

    // The property dialog and the act panel the grid buttons open (the
    // party dialog answers through ReadyForNewDeeds).
    RegisterScreen("WCARGAINMUEBLES", [&](std::vector<Value>& a) {
        a[0] = Value("F");
        a[1] = Value(Money::fromInt(1001));
        a[2] = Value(Money::fromInt(2001));
        a[3] = Value(Money::fromInt(3001));
        a[4] = Value(M(250000));
        a[6] = Value(Money::fromInt(4001));
    });
    int act = 0;
    deed_panel_testing::SetActPanel([&](ActPanelCall& call) {
        call.result = "F";
        call.act = act++ == 0 ? RoadAct(100, M(600), M(50), 1) : RoadAct(101, M(400), M(30), 0);
    });
    RegisterDeedsScreens();

    testing::OffscreenDesktop desktop;
    QtScreenHost& host = desktop.host;
    desktop.CloseAllAfter(20000);

    // Every message box is read and accepted as the notary would.
    testing::MessageBoxReader boxes(20);

    DeedPanel& panel = ScreenInstance<DeedPanel>();
    // Each action looks its control up as it comes, after the event loop
    // ran for the one before: a panel closed under the road fails the test
    // with what was missing, and the road stops there.
    auto widget = [&](const char* name) { return testing::ControlOf(host, panel, name); };
    auto click = [&](const char* name) {
        auto* button = testing::ControlOf<QPushButton>(host, panel, name);
        if (button) button->click();
        return button != nullptr;
    };
    auto focus = [&](const char* name) {
        QWidget* w = widget(name);
        if (!w) return false;
        testing::FocusAsUser(w);  // as a click does
        QApplication::processEvents();
        return true;
    };
    auto type = [&](const char* name, const char* text) {
        QWidget* w = focus(name) ? widget(name) : nullptr;
        if (w) QTest::keyClicks(w, text);
        return w != nullptr;
    };
    std::string totalShown, modeAfterConfirm;
    QTimer::singleShot(0, [&] {
        QMdiSubWindow* window = testing::WindowOn(host, panel);
        if (!window) return;
        window->activateWindow();
        if (!type(DeedPanel::kNumber, "123") || !type(DeedPanel::kDeedDate, "01/03/2024") ||
            !focus(DeedPanel::kObservation))
            return;
        for (const char* button : {"Btn_contratantemas", "Btn_contratantemas", "Btn_inmueblemas",
                                   "Btn_impuestomas", "Btn_impuestomas"})
            if (!click(button)) return;
        auto* total = testing::ControlOf<QLineEdit>(host, panel, DeedPanel::kGrandTotal);
        if (!total) return;
        totalShown = total->text().toStdString();
        if (!click("Btn_enter")) return;
        modeAfterConfirm = std::string(DeedModeText(panel.PanelMode()));
        if (click("Btn_imprimir")) click("Btn_cancel");
    });
    std::vector<Value> args{Value(Money()), Value("A")};
    OpenScreen("WESCRITURAS", args);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(totalShown, "1,111.82");
    EXPECT_EQ(modeAfterConfirm, "V");
    EXPECT_EQ(args[1].toText(), "V");
    const Money key = args[0].toMoney();
    EXPECT_FALSE(key.isZero());
    EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), "Datos guardados con éxito"), boxes.texts.end());
    ASSERT_FALSE(pdfOutput->lastPath().empty());
    const std::string printed = testing::PdfText(pdfOutput->lastPath());
    EXPECT_NE(printed.find("GOMEZ ANA"), std::string::npos);

    // Opened again for modification: the stored deed with its lines.
    std::string numberShown, actsShown;
    QTimer::singleShot(0, [&] {
        auto* number = testing::ControlOf<QLineEdit>(host, panel, DeedPanel::kNumber);
        auto* acts = testing::ControlOf<SubfileGridView>(host, panel, DeedPanel::kActsGrid);
        if (!number || !acts) return;
        numberShown = number->text().toStdString();
        actsShown = std::to_string(acts->model()->rowCount());
        testing::SaveViewShot(host.WindowOf(panel), "WESCRITURAS-M");
        click("Btn_cancel");
    });
    std::vector<Value> again{Value(key), Value("M")};
    OpenScreen("WESCRITURAS", again);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(numberShown, "123");
    EXPECT_EQ(actsShown, "2");
    EXPECT_EQ(again[1].toText(), "M");
    EXPECT_TRUE(desktop.area.subWindowList().isEmpty());

    boxes.Stop();
    deed_panel_testing::SetActPanel({});
    print_jobs::SetReportOutput(previousOutput);
}

}  // namespace
}  // namespace kodavi
