// Every tax-table screen and the capacity prompt in a real window, off
// screen: the window is built from the screen's control table, its grid is
// the subfile view, and it closes with its close button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "acts/capacity_prompt.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/program_database.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"
#include "support/scripted_host.h"
#include "support/test_db.h"
#include "taxtables/act_type_entry.h"
#include "taxtables/capacity_entry.h"
#include "taxtables/exemption_entry.h"
#include "taxtables/regime_entry.h"
#include "taxtables/fee_type_entry.h"
#include "taxtables/procedure_type_entry.h"
#include "taxtables/exemptions_list.h"
#include "taxtables/act_types_list.h"
#include "taxtables/regimes_list.h"
#include "taxtables/fee_types_list.h"
#include "taxtables/capacities_administrator.h"
#include "taxtables/regimes_administrator.h"
#include "taxtables/procedure_types_administrator.h"

namespace kodavi {
namespace {

using testing::Of;
using testing::ViewCase;

// Builds an opener that runs entry screen S with a key and a mode given as text. Inside the lambda
// the captured key is const, so a writable copy is passed.
template <class S>
std::function<void()> Entry(int16_t key, const char* mode) {
    return [key, mode] {
        int16_t k = key;
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<S>().VNObjDsp(k, m);
    };
}

// Stores one row in each tax table so every entry can open on key 1, then opens every screen in an
// offscreen real window. Each case gives a text, the screen type and an opener. It may also give a
// grid with a column caption and a control.
TEST(TaxTablesViews, EveryScreenOpensInARealWindow) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    db.Execute("INSERT INTO EXENSIONESSELLOS (ExensionesSellosDetalle) VALUES ('EXENTO')");
    db.Execute("INSERT INTO REGIMENESSELLOS (RegimenesSellosDetalle, RegimenesSellosClave, "
               "RegimenesSellosPeriodoDias) VALUES ('MENSUAL', 'M', 30)");
    db.Execute("INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
               "CaracterInvestidoContraparte, CaracterInvestidoOpcional) VALUES (1, 'VENDEDOR', 2, 1)");
    db.Execute("INSERT INTO TIPOTRAMITE (TipoTramiteDesc) VALUES ('Escritura')");
    db.Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle, "
               "AlicuotasSellosCompara) VALUES (1, 'COMPRAVENTA', 'C')");
    db.Execute("INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
               "AlicuotasSellosLineaPorcentaje) VALUES (1, 1, 150000)");
    db.Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle, TasasSellosCompara) "
               "VALUES (1, 'RETRIBUTIVA', 'N')");
    db.Execute("INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosLineaInteres) "
               "VALUES (1, 1, 1)");

    // The desktop is created after the rows are stored, so each screen opens on filled tables.
    testing::OffscreenDesktop desktop;

    const std::vector<ViewCase> cases = {
        {"Exenciones", Of<ExemptionsList>(), [] { ScreenInstance<ExemptionsList>().VNObjDsp(); },
         "ctrS4gs", "Id.", nullptr},
        {"ADM Exenciónes", Of<ExemptionEntry>(), Entry<ExemptionEntry>(1, "DSP"), nullptr,
         nullptr, ExemptionEntry::kDetail},
        {"Regímenes", Of<RegimeEntry>(), Entry<RegimeEntry>(1, "DSP"), nullptr, nullptr,
         RegimeEntry::kCodeBox},
        {"Administrador Regímenes", Of<RegimesAdministrator>(),
         [] { ScreenInstance<RegimesAdministrator>().VNObjDsp(); }, "ctrS4gs", "Id Régimen", nullptr},
        {"Regímenes", Of<RegimesList>(), [] { ScreenInstance<RegimesList>().VNObjDsp(); }, "ctrS4gs",
         "Código", nullptr},
        {"Caracter Investido", Of<CapacityEntry>(), Entry<CapacityEntry>(1, "UPD"),
         nullptr, nullptr, CapacityEntry::kCounterpart},
        {"Administrador Caracter Investido", Of<CapacitiesAdministrator>(),
         [] { ScreenInstance<CapacitiesAdministrator>().VNObjDsp(); }, "ctrS4gs", "Id", nullptr},
        {"Tipo Tramite", Of<ProcedureTypeEntry>(), Entry<ProcedureTypeEntry>(1, "UPD"), nullptr, nullptr,
         ProcedureTypeEntry::kDesc},
        {"Administrador Tipos de Trámite", Of<ProcedureTypesAdministrator>(),
         [] { ScreenInstance<ProcedureTypesAdministrator>().VNObjDsp(); }, "ctrS4gs", "Id Trámite", nullptr},
        {"Impuestos", Of<ActTypesList>(), [] { ScreenInstance<ActTypesList>().VNObjDsp(); },
         ActTypesList::kGrid, "Id", nullptr},
        {"ADM Impuestos", Of<ActTypeEntry>(), Entry<ActTypeEntry>(1, "DSP"),
         ActTypeEntry::kGrid, "Nro", ActTypeEntry::kKey},
        {"Tasas", Of<FeeTypesList>(), [] { ScreenInstance<FeeTypesList>().VNObjDsp(); }, FeeTypesList::kGrid, "Tasa",
         nullptr},
        {"Tasas Sellos", Of<FeeTypeEntry>(), Entry<FeeTypeEntry>(1, "DSP"), FeeTypeEntry::kGrid,
         "Tasa", FeeTypeEntry::kCompare},
        {"Caracter Investido", Of<CapacityPrompt>(),
         [] {
             // The prompt's choice is written into chosen, which starts at 0.
             int16_t chosen = 0;
             ScreenInstance<CapacityPrompt>().VNObjDsp(chosen);
         },
         CapacityPrompt::kGrid, "Caracter Investido", CapacityPrompt::kFilter},
    };
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

// Typing into the exemption entry's real line edit puts each letter in capitals and keeps the
// cursor in place. Confirming inserts the row as id 1.
TEST(TaxTablesViews, WhatIsTypedInARealWindowIsWrittenInCapitals) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    testing::OffscreenDesktop desktop;  // no test may hang on an open screen
    QtScreenHost& host = desktop.host;
    desktop.area.activateWindow();  // windows get the focus as they would on a desktop
    QApplication::processEvents();
    // Queued for the event loop: the body runs once VNObjDsp below has opened the window, and the
    // button click at its end lets VNObjDsp return.
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(ScreenInstance<ExemptionEntry>());
        ASSERT_NE(form, nullptr);
        auto* box = qobject_cast<QLineEdit*>(form->Widget(ExemptionEntry::kDetail));
        ASSERT_NE(box, nullptr);
        // The window opens with the focus where the screen put it.
        EXPECT_EQ(ScreenInstance<ExemptionEntry>().FocusedControl(), ExemptionEntry::kDetail);
        for (QChar c : QString("exento")) {
            // The key code comes from the letter's offset from 'a'. For example, 'e' is 4 past
            // Qt::Key_A, giving Qt::Key_E.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), QString("EXENTO"));
        // A letter typed in the middle stays where it was typed.
        box->setCursorPosition(2);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(box, &press);
        EXPECT_EQ(box->text(), QString("EXXENTO"));
        EXPECT_EQ(box->cursorPosition(), 3);
        // The widget and the screen's value are both set back to "EXENTO" before confirming.
        box->setText("EXENTO");
        ScreenInstance<ExemptionEntry>().UserType(ExemptionEntry::kDetail, "EXENTO");
        EXPECT_EQ(ScreenInstance<ExemptionEntry>().Text(ExemptionEntry::kDetail), "EXENTO");
        qobject_cast<QPushButton*>(form->Widget("Btn_enter"))->click();
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    ScreenInstance<ExemptionEntry>().VNObjDsp(key, mode);
    // Deletes the widgets scheduled for deletion, so the closed window is gone before the checks
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The table was empty, so the insert got id 1 and wrote it back into key.
    EXPECT_EQ(key, 1);
    auto q = Program().database->Select("SELECT ExensionesSellosDetalle FROM EXENSIONESSELLOS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toText(), "EXENTO");
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

// The rate-line grid in its real widget: on the new-row line the number,
// rate and fixed amount cells refuse letters, the interest cell offers
// "Si" and "No".
TEST(TaxTablesViews, TheRateLineCellsRefuseLettersInTheRealGrid) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Program().database->Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) "
                                "VALUES (4, 'CESION')");
    // Installs the grid widgets used by ScreenForm. The factory is reset to empty at the end of
    // the test.
    InstallGridWidgets();
    {
        // The scripted host lives in this block, so it is destroyed before the factory is reset.
        testing::ScriptedHost host;
        host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
            auto& t = static_cast<ActTypeEntry&>(s);
            // A ScreenForm is built directly over the screen, with no desktop.
            ScreenForm form(s);
            auto* view = qobject_cast<SubfileGridView*>(form.Widget(ActTypeEntry::kGrid));
            ASSERT_NE(view, nullptr);
            form.show();
            s.UserFocus(ActTypeEntry::kGrid);
            ASSERT_EQ(t.Level(), 2);
            QApplication::processEvents();
            SubfileModel* model = view->Model();
            // Act type 4 has no lines, so the new-row line is the model's only row.
            ASSERT_EQ(model->rowCount(), 1);  // the new-row line
            for (int column : {0, 1, 2}) {
                SCOPED_TRACE(column);
                const QModelIndex cell = model->index(0, column);
                view->setCurrentIndex(cell);
                // Opens the cell's editor. The QLineEdit is then looked up inside the viewport.
                view->edit(cell);
                QApplication::processEvents();
                auto* edit = view->viewport()->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                edit->clear();
                for (QChar c : QString("1a2z")) {
                    // Digits map to Qt::Key_0 plus their offset and letters to Qt::Key_A plus
                    // theirs. "1a2z" is expected to leave "12".
                    QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                                                  : Qt::Key_A + (c.unicode() - 'a'),
                                    Qt::NoModifier, QString(c));
                    QApplication::sendEvent(edit, &press);
                }
                EXPECT_EQ(edit->text(), "12");
                // Closes the editor and returns the focus to the view before the next column opens
                // its own editor.
                view->closePersistentEditor(cell);
                view->setFocus();
                QApplication::processEvents();
            }
            // Column 4, the interest column, edits through a combo offering two items.
            const QModelIndex interest = model->index(0, 4);
            view->setCurrentIndex(interest);
            view->edit(interest);
            QApplication::processEvents();
            auto* combo = view->viewport()->findChild<QComboBox*>();
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), 2);
            EXPECT_EQ(combo->itemText(0), "Si");
            EXPECT_EQ(combo->itemText(1), "No");
            // Cancel leaves without writing any line.
            s.UserClick("Btn_cancel");
        });
        int16_t key = 4;
        ScreenMode mode = Mode::Update;
        ScreenInstance<ActTypeEntry>().VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScreenForm::SetWidgetFactory({});
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

// A right press on a line's date cell in the real grid opens the month
// view; the day clicked there goes into the cell and is written with the
// line.
TEST(TaxTablesViews, ARightPressOnALineDateCellOpensTheCalendarAndTakesTheDay) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    Database& db = program.db();
    db.Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle, "
               "AlicuotasSellosCompara) VALUES (1, 'COMPRAVENTA', 'C')");
    db.Execute("INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
               "AlicuotasSellosLineaFecha) VALUES (1, 1, ?)", {Value(*Date::fromYMD(2025, 7, 1))});
    testing::OffscreenDesktop desktop;
    // Closes every open screen after the given time, so a stuck step cannot hang the test.
    desktop.CloseAllAfter(30000);
    auto& screen = ScreenInstance<ActTypeEntry>();
    bool calendarSeen = false;
    QDate openedOn;
    // Finds a visible top-level window holding the calendar named "VNMonthView".
    const auto shownCalendar = [] () -> QCalendarWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                if (auto* c = w->findChild<QCalendarWidget*>("VNMonthView")) return c;
        return nullptr;
    };
    // The grid of the active subwindow, or null when there is none.
    const auto grid = [&]() -> SubfileGridView* {
        QMdiSubWindow* window = desktop.area.activeSubWindow();
        return window ? window->findChild<SubfileGridView*>() : nullptr;
    };
    // Each step pairs a condition with an action, and the final argument closes all screens. The
    // grid step's right press opens the calendar. The calendar step then runs while that press is
    // still being handled.
    testing::Road road(
        {
            {[&] { return grid() != nullptr; },
             [&] {
                 // Focusing the grid as a user would brings the screen to level 2.
                 testing::FocusAsUser(grid());
                 QCoreApplication::processEvents();
                 ASSERT_EQ(screen.Level(), 2);
                 // The grid is looked up again each time the event loop has
                 // run: a window that went meanwhile fails the test.
                 SubfileGridView* lines = grid();
                 ASSERT_NE(lines, nullptr) << "the window of " << screen.Name() << " is gone";
                 // The centre of row 0's date cell, in column 3.
                 const QPoint cell = lines->visualRect(lines->model()->index(0, 3)).center();
                 // The calendar runs its own wait: the day is chosen from
                 // inside it, by the next step.
                 QTest::mousePress(lines->viewport(), Qt::RightButton, Qt::NoModifier, cell);
                 lines = grid();
                 ASSERT_NE(lines, nullptr) << "the window of " << screen.Name() << " is gone";
                 QTest::mouseRelease(lines->viewport(), Qt::RightButton, Qt::NoModifier, cell);
                 // The calendar step picked the day before the press returned, so the cell shows
                 // it by the time of the release.
                 EXPECT_EQ(lines->model()->index(0, 3).data().toString(), "16/03/2026");
                 testing::SaveViewShot(desktop.area.window(), "rate-line-date-taken");
                 // Confirming writes the line. Closing ends VNObjDsp below.
                 screen.UserClick("Btn_enter");
                 screen.UserClose();
             }},
            {[&] { return shownCalendar() != nullptr; },
             [&] {
                 QCalendarWidget* calendar = shownCalendar();
                 calendarSeen = true;
                 // Records the day the calendar opened on. It is checked later against the stored
                 // date.
                 openedOn = calendar->selectedDate();
                 testing::SaveViewShot(desktop.area.window(), "rate-line-calendar");
                 // Emitting clicked picks the day as a user's click would.
                 emit calendar->clicked(QDate(2026, 3, 16));
             }},
        },
        50, [&] { desktop.host.CloseAllScreens(); });
    int16_t key = 1;
    ScreenMode mode = Mode::Update;
    // Returns once the grid step has closed the screen.
    screen.VNObjDsp(key, mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both steps must have run, and the line must hold the chosen day.
    EXPECT_TRUE(road.Finished());
    EXPECT_TRUE(calendarSeen);
    EXPECT_EQ(openedOn, QDate(2025, 7, 1));
    auto q = db.Select("SELECT AlicuotasSellosLineaFecha FROM ALICUOTASSELLOSLINEAACTOS "
                       "WHERE AlicuotasSellosId = 1 AND AlicuotasSellosLineaId = 1");
    EXPECT_EQ(q->Get(0).toDate(), *Date::fromYMD(2026, 3, 16));
}

}  // namespace
}  // namespace kodavi
