// Every tax-table screen and the capacity prompt in a real window, off
// screen: the window is built from the screen's control table, its grid is
// the subfile view, and it closes with its close button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "acts/wvn0060.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"
#include "support/program_database.h"
#include "support/qt/view_test_support.h"
#include "support/scripted_host.h"
#include "support/test_db.h"
#include "taxtables/talicuotassellos.h"
#include "taxtables/tcaracterinvestido.h"
#include "taxtables/texencionessellos.h"
#include "taxtables/tregimenessellos.h"
#include "taxtables/ttasassellos.h"
#include "taxtables/ttipotramite.h"
#include "taxtables/wexenciones.h"
#include "taxtables/wimpuestos.h"
#include "taxtables/wregimenes.h"
#include "taxtables/wtasas.h"
#include "taxtables/wtccaracterinv.h"
#include "taxtables/wtcregimenes.h"
#include "taxtables/wtctipotramite.h"

namespace kodavi {
namespace {

using testing::Of;
using testing::ViewCase;

template <class S>
std::function<void()> Entry(int16_t key, const char* mode) {
    return [key, mode] {
        int16_t k = key;
        std::string m = mode;
        ScreenInstance<S>().VNObjDsp(k, m);
    };
}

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

    testing::OffscreenDesktop desktop;

    const std::vector<ViewCase> cases = {
        {"Exenciones", Of<WEXENCIONES>(), [] { ScreenInstance<WEXENCIONES>().VNObjDsp(); },
         "ctrS4gs", "Id.", nullptr},
        {"ADM Exenciónes", Of<TEXENCIONESSELLOS>(), Entry<TEXENCIONESSELLOS>(1, "DSP"), nullptr,
         nullptr, TEXENCIONESSELLOS::kDetail},
        {"Regímenes", Of<TREGIMENESSELLOS>(), Entry<TREGIMENESSELLOS>(1, "DSP"), nullptr, nullptr,
         TREGIMENESSELLOS::kCode},
        {"Administrador Regímenes", Of<WTCREGIMENES>(),
         [] { ScreenInstance<WTCREGIMENES>().VNObjDsp(); }, "ctrS4gs", "Id Régimen", nullptr},
        {"Regímenes", Of<WREGIMENES>(), [] { ScreenInstance<WREGIMENES>().VNObjDsp(); }, "ctrS4gs",
         "Código", nullptr},
        {"Caracter Investido", Of<TCARACTERINVESTIDO>(), Entry<TCARACTERINVESTIDO>(1, "UPD"),
         nullptr, nullptr, TCARACTERINVESTIDO::kCounterpart},
        {"Administrador Caracter Investido", Of<WTCCARACTERINV>(),
         [] { ScreenInstance<WTCCARACTERINV>().VNObjDsp(); }, "ctrS4gs", "Id", nullptr},
        {"Tipo Tramite", Of<TTIPOTRAMITE>(), Entry<TTIPOTRAMITE>(1, "UPD"), nullptr, nullptr,
         TTIPOTRAMITE::kDesc},
        {"Administrador Tipos de Trámite", Of<WTCTIPOTRAMITE>(),
         [] { ScreenInstance<WTCTIPOTRAMITE>().VNObjDsp(); }, "ctrS4gs", "Id Trámite", nullptr},
        {"Impuestos", Of<WIMPUESTOS>(), [] { ScreenInstance<WIMPUESTOS>().VNObjDsp(); },
         WIMPUESTOS::kGrid, "Id", nullptr},
        {"ADM Impuestos", Of<TALICUOTASSELLOS>(), Entry<TALICUOTASSELLOS>(1, "DSP"),
         TALICUOTASSELLOS::kGrid, "Nro", TALICUOTASSELLOS::kKey},
        {"Tasas", Of<WTASAS>(), [] { ScreenInstance<WTASAS>().VNObjDsp(); }, WTASAS::kGrid, "Tasa",
         nullptr},
        {"Tasas Sellos", Of<TTASASSELLOS>(), Entry<TTASASSELLOS>(1, "DSP"), TTASASSELLOS::kGrid,
         "Tasa", TTASASSELLOS::kCompare},
        {"Caracter Investido", Of<WVN0060>(),
         [] {
             int16_t chosen = 0;
             ScreenInstance<WVN0060>().VNObjDsp(chosen);
         },
         WVN0060::kGrid, "Caracter Investido", WVN0060::kFilter},
    };
    for (const ViewCase& c : cases) testing::ExpectOpensInRealWindow(desktop, c);
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

TEST(TaxTablesViews, WhatIsTypedInARealWindowIsWrittenInCapitals) {
    testing::TempDir dir;
    testing::ScopedProgramDatabase program(dir);
    QMdiArea area;
    area.resize(1024, 768);
    area.show();
    area.activateWindow();  // windows get the focus as they would on a desktop
    QApplication::processEvents();
    QtScreenHost host(&area);
    ScopedScreenHost installed(host);
    QTimer::singleShot(0, [&] {
        ScreenForm* form = host.FormOf(ScreenInstance<TEXENCIONESSELLOS>());
        ASSERT_NE(form, nullptr);
        auto* box = qobject_cast<QLineEdit*>(form->Widget(TEXENCIONESSELLOS::kDetail));
        ASSERT_NE(box, nullptr);
        // The window opens with the focus where the screen put it.
        EXPECT_EQ(ScreenInstance<TEXENCIONESSELLOS>().FocusedControl(), TEXENCIONESSELLOS::kDetail);
        for (QChar c : QString("exento")) {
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
        box->setText("EXENTO");
        ScreenInstance<TEXENCIONESSELLOS>().UserType(TEXENCIONESSELLOS::kDetail, "EXENTO");
        EXPECT_EQ(ScreenInstance<TEXENCIONESSELLOS>().Text(TEXENCIONESSELLOS::kDetail), "EXENTO");
        qobject_cast<QPushButton*>(form->Widget("Btn_enter"))->click();
    });
    int16_t key = 0;
    std::string mode = "INS";
    ScreenInstance<TEXENCIONESSELLOS>().VNObjDsp(key, mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    InstallGridWidgets();
    {
        testing::ScriptedHost host;
        host.OnScreen("TALICUOTASSELLOS", [&](Screen& s) {
            auto& t = static_cast<TALICUOTASSELLOS&>(s);
            ScreenForm form(s);
            auto* view = qobject_cast<SubfileGridView*>(form.Widget(TALICUOTASSELLOS::kGrid));
            ASSERT_NE(view, nullptr);
            form.show();
            s.UserFocus(TALICUOTASSELLOS::kGrid);
            ASSERT_EQ(t.Level(), 2);
            QApplication::processEvents();
            SubfileModel* model = view->Model();
            ASSERT_EQ(model->rowCount(), 1);  // the new-row line
            for (int column : {0, 1, 2}) {
                SCOPED_TRACE(column);
                const QModelIndex cell = model->index(0, column);
                view->setCurrentIndex(cell);
                view->edit(cell);
                QApplication::processEvents();
                auto* edit = view->viewport()->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                edit->clear();
                for (QChar c : QString("1a2z")) {
                    QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                                                  : Qt::Key_A + (c.unicode() - 'a'),
                                    Qt::NoModifier, QString(c));
                    QApplication::sendEvent(edit, &press);
                }
                EXPECT_EQ(edit->text(), "12");
                view->closePersistentEditor(cell);
                view->setFocus();
                QApplication::processEvents();
            }
            const QModelIndex interest = model->index(0, 4);
            view->setCurrentIndex(interest);
            view->edit(interest);
            QApplication::processEvents();
            auto* combo = view->viewport()->findChild<QComboBox*>();
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->count(), 2);
            EXPECT_EQ(combo->itemText(0), "Si");
            EXPECT_EQ(combo->itemText(1), "No");
            s.UserClick("Btn_cancel");
        });
        int16_t key = 4;
        std::string mode = "UPD";
        ScreenInstance<TALICUOTASSELLOS>().VNObjDsp(key, mode);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScreenForm::SetWidgetFactory({});
}

}  // namespace
}  // namespace kodavi
