// The documents' panels in real windows, off screen: the certificate with its
// party list, the college slip, and the two check panels that stay open
// beside their caller.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <string>

#include "deeds/deed_fixtures.h"
#include "printing/certificate_panel.h"
#include "printing/college_slip_panel.h"
#include "printing/interest_calculator_panel.h"
#include "printing/working_days_check_panel.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

TEST(DocumentsViews, ThePanelsOpenInRealWindows) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    testing::LoadRateTables(db);
    deed_fixtures::AddPartyReferences(db);
    deed_fixtures::FillWorkingDeed(db, 2, 0, 1);
    Money key;
    std::string answer;
    deed_save::Execute(db, key, deed_fixtures::SampleHeader(), answer);
    ASSERT_EQ(answer, "T");

    testing::OffscreenDesktop desktop;
    QMdiArea& area = desktop.area;
    QtScreenHost& host = desktop.host;
    desktop.CloseAllAfter(10000);

    // The certificate: the party list and the total in words.
    bool looked = false;
    CertificatePanel& certificate = ScreenInstance<CertificatePanel>();
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(certificate);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(host.WindowOf(certificate)->windowTitle(), QString("Constancia de Retención"));
        auto* grid = qobject_cast<SubfileGridView*>(form->Widget(CertificatePanel::kGrid));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        auto* words = qobject_cast<QLineEdit*>(form->Widget(CertificatePanel::kWords));
        ASSERT_NE(words, nullptr);
        EXPECT_FALSE(words->text().isEmpty());
        looked = true;
        qobject_cast<QPushButton*>(form->Widget("Btn_cancel"))->click();
    });
    certificate.VNObjDsp(key);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);

    // The college slip: only the fixed amount can be typed.
    looked = false;
    CollegeSlipPanel& slip = ScreenInstance<CollegeSlipPanel>();
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(slip);
        ASSERT_NE(form, nullptr);
        auto* fixed = qobject_cast<QLineEdit*>(form->Widget(CollegeSlipPanel::kFixed));
        auto* total = qobject_cast<QLineEdit*>(form->Widget(CollegeSlipPanel::kTotal));
        ASSERT_NE(fixed, nullptr);
        ASSERT_NE(total, nullptr);
        EXPECT_FALSE(fixed->isReadOnly());
        EXPECT_TRUE(total->isReadOnly());
        // The locked box of the declaration's id under "Imprimir" and
        // "Ayuda" is borderless in the form's background: the gap between
        // the buttons shows the form, above the box's letters too.
        QWidget* box = form->Widget("edtVNA34");
        QWidget* print = form->Widget("Btn_print");
        QWidget* help = form->Widget("Btn_help");
        ASSERT_TRUE(box && print && help);
        testing::SaveViewShot(form, "college_slip");
        const QImage shot = form->grab().toImage();
        const int y = box->geometry().top() + 1;
        const QColor background = shot.pixelColor(print->geometry().left() - 3, y);
        ASSERT_LT(print->geometry().right() + 1, help->geometry().left());
        for (int x = print->geometry().right() + 1; x < help->geometry().left(); ++x)
            EXPECT_EQ(shot.pixelColor(x, y).rgb(), background.rgb()) << "at " << x << "," << y;
        looked = true;
        qobject_cast<QPushButton*>(form->Widget("Btn_cancel"))->click();
    });
    slip.VNObjDsp(key);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(looked);

    // The check panels return at once and stay open.
    ScreenInstance<InterestCalculatorPanel>().VNObjDsp();
    ScreenInstance<WorkingDaysCheckPanel>().VNObjDsp();
    EXPECT_EQ(area.subWindowList().size(), 2);
    ASSERT_NE(host.FormOf(ScreenInstance<InterestCalculatorPanel>()), nullptr);
    EXPECT_NE(host.FormOf(ScreenInstance<InterestCalculatorPanel>())->Widget(InterestCalculatorPanel::kGrid), nullptr);
    host.CloseAllScreens();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace kodavi
