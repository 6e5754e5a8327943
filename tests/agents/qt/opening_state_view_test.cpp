// Every window opens as it always has: the control with the focus, the
// grid's current cell and its selected rows, right after it has opened from
// the main menu panel (or the menu bar) the way the notary opens it, before
// anything else is done. What the window system does as a window appears is
// not the user's input: a guard that took it for such would leave a list's
// first row drawn selected, a first cell unframed, or the focus where the
// window was never meant to put it. And on the declarations list, Down
// pressed once as it opens chooses the next declaration: "-" then deletes
// that one. Under X11 the clicks and keys are real ones sent by xdotool
// (scripts/first-click-road.sh); off screen they are the window's own events.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "agents/main_menu_panel.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/about_windows.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/system/current_login.h"
#include "runtime/values/clock.h"
#include "app/screen_registrations.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"
#include "panel_program.h"

namespace kodavi {
namespace {

// The holder, two of everything the lists show, two declarations (123 and
// 124) of the holder's.
void FillTheProgram(Database& db) {
    db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosid, ContribuyentesSellosNombreRs) "
               "VALUES (1, 'ROMERO JULIA'), (2, 'GOMEZ ANA')");
    // Ids in ten-thousandths: agents 1 and 2, the holder active.
    db.Execute("INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosUsr, AgentesSellosActivo, "
               "AgentesSellosNroInscripcion) VALUES (10000, 'jromero', 'S', 5010000), "
               "(20000, 'agomez', 'N', 5020000)");
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosAgente, ParametrosParmFecha) "
               "VALUES (1, 10000, ?)",
               {Value(*Date::fromYMD(2026, 12, 1))});
    db.Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) "
               "VALUES (1, 'COMPRAVENTA'), (2, 'HIPOTECA')");
    db.Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle) VALUES (1, 'TASA A'), "
               "(2, 'TASA B')");
    db.Execute("INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
               "CaracterInvestidoContraparte, CaracterInvestidoOpcional) VALUES (1, 'VENDEDOR', 0, 0), "
               "(2, 'COMPRADOR', 0, 0)");
    db.Execute("INSERT INTO REGIMENESSELLOS (RegimenesSellosId, RegimenesSellosDetalle, "
               "RegimenesSellosClave, RegimenesSellosPeriodoDias) VALUES (1, 'GENERAL', 'RG', 30), "
               "(2, 'ESPECIAL', 'RE', 15)");
    db.Execute("INSERT INTO DOCUMENTO (DocCod, Docdescripcion) VALUES (1, 'DNI'), (2, 'LE')");
    for (int number : {123, 124})
        db.Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId, "
                   "DecJurEscribanosSellosTipoTr, DecJurEscribanosSellosEscritur, "
                   "DecJurEscribanosSellosObservac) VALUES (10000, 1, ?, 'ESCRITURA')",
                   {Value(Money::fromInt(number))});
}

std::vector<int64_t> Declarations(Database& db) {
    std::vector<int64_t> numbers;
    auto q = db.Select("SELECT DecJurEscribanosSellosEscritur FROM DECJURESCRIBANOSSELLOS "
                       "ORDER BY DecJurEscribanosSellosEscritur");
    for (; !q->Eof(); q->MoveNext()) numbers.push_back(q->Get(0).toMoney().raw() / Money::kScale);
    return numbers;
}

// The screen's window as the user finds it: the control with the focus (the
// widget's, and the screen's own in brackets), then for each grid its
// current cell and its selected rows.
std::string OpeningState(QtScreenHost& host, Screen& screen) {
    ScreenForm* form = host.FormOf(screen);
    if (!form) return screen.Name() + ": no window";
    const auto nameOf = [&](QWidget* w) -> std::string {
        if (!w) return "-";
        for (const auto& c : screen.View().controls)
            if (QWidget* mine = form->Widget(c.name); mine && (mine == w || mine->isAncestorOf(w)))
                return c.name;
        return "?";
    };
    std::string out = screen.Name() + ": focus " + nameOf(QApplication::focusWidget()) + " (" +
                      (screen.FocusedControl().empty() ? "-" : screen.FocusedControl()) + ")";
    for (const auto& c : screen.View().controls) {
        auto* grid = qobject_cast<QAbstractItemView*>(form->Widget(c.name));
        if (!grid || !grid->selectionModel()) continue;
        const QModelIndex current = grid->currentIndex();
        std::vector<int> rows;
        for (const QModelIndex& i : grid->selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        out += "; " + c.name + " current " +
               (current.isValid() ? std::to_string(current.row()) + "," + std::to_string(current.column())
                                  : std::string("none")) +
               " selected [";
        for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + std::to_string(rows[i]);
        out += "]";
    }
    return out;
}

class OpeningStateView : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setFixed(Date::fromYMDHMS(2026, 12, 14, 10, 0, 0));
        FillTheProgram(program.db());
        RegisterProgramScreens();
        savedShell_ = Shell();
        screen_dispatch::InstallShellHooks();
        // The panel stands for the open-screen count of the program.
        Shell().addObjectRef = [](int) {};
        login_.emplace(Money::fromInt(1));
        desktop.emplace();
        desktop->area.resize(1240, 960);
        desktop->CloseAllAfter(240000);
        // The panel shows the splash window and waits for it.
        QTimer::singleShot(0, [] { ScreenInstance<SplashWindow>().UserKey(keys::Escape); });
        Money agent;
        panel().VNObjDsp(agent);
        ASSERT_TRUE(panel().IsRunning);
    }
    void TearDown() override {
        if (panel().Loaded() && !panel().DoneEvent) panel().CloseForMainWindow();
        desktop.reset();
        login_.reset();
        Shell() = savedShell_;
    }
    static MainMenuPanel& panel() { return ScreenInstance<MainMenuPanel>(); }
    QtScreenHost& host() { return desktop->host; }
    // The newest window open over the panel.
    Screen* Top() {
        const std::vector<Screen*> open = host().OpenScreens();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if ((*it)->Loaded() && !(*it)->DoneEvent && *it != &panel()) return *it;
        return nullptr;
    }
    // Whether the keyboard focus is in the newest window.
    bool KeysInTop() {
        Screen* top = Top();
        QMdiSubWindow* window = top ? host().WindowOf(*top) : nullptr;
        QWidget* focus = QApplication::focusWidget();
        return window && focus && window->isAncestorOf(focus);
    }
    // Runs the road's steps while the test waits: the panel is shown
    // without waiting, so the screens it opens wait inside the steps.
    bool Drive(std::vector<testing::Road::Step> steps) {
        testing::Road road(std::move(steps), hands.Real() ? 500 : 50, [&] {
            for (Screen* s = Top(); s; s = Top()) s->CloseForMainWindow();
        });
        EXPECT_TRUE(QTest::qWaitFor([] { return testing::Road::Running() == 0; }, 240000));
        return road.Finished();
    }

    testing::PanelProgram program;
    testing::Hands hands;
    std::optional<testing::OffscreenDesktop> desktop;

private:
    ShellHooks savedShell_;
    std::optional<ScopedLogin> login_;
};

// Down pressed once without a click on the declarations list as it opens,
// then "-" and "Aceptar": the second declaration is deleted, the first kept.
TEST_F(OpeningStateView, DownOnTheDeclarationsListAsItOpensChoosesTheNextOneForTheMinus) {
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    YesNoDialog& dialog = ScreenInstance<YesNoDialog>();
    testing::LoopMark panelLoop, listLoop;
    Screen* list = nullptr;
    std::vector<std::string> messages;
    testing::MessageBoxReader reader;
    const bool finished = Drive({
        {[&] { return testing::ActiveOnDesktop(*desktop, panel()); },
         [&] {
             panelLoop.Mark();
             if (QWidget* b = testing::ControlOf(host(), panel(), "Btn_admescrituras")) hands.Click(b);
         }},
        {[&] { return Top() && testing::ActiveOnDesktop(*desktop, *Top()) && hands.Arrived(); },
         [&] {
             list = Top();
             listLoop.Mark();
             hands.Key(Qt::Key_Down);
         }},
        {[&] { return testing::Over(hands, listLoop); },
         [&] {
             if (QWidget* minus = testing::ControlOf(host(), *list, "Btn_menos")) hands.Click(minus);
         }},
        {[&] { return dialog.Loaded() && testing::ActiveOnDesktop(*desktop, dialog) && hands.Arrived(); },
         [&] {
             if (QWidget* yes = testing::ControlOf(host(), dialog, "Btn_enter")) hands.Click(yes);
         }},
        {[&] { return !dialog.Loaded() && testing::Over(hands, listLoop); },
         [&] {
             if (QMdiSubWindow* w = testing::WindowOn(host(), *list)) w->close();
         }},
    });
    reader.Stop();
    EXPECT_TRUE(finished);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Name(), "WTCDECLARACIONES");
    EXPECT_EQ(Declarations(program.db()), std::vector<int64_t>{123});
    EXPECT_TRUE(reader.texts.empty()) << ::testing::PrintToString(reader.texts);
}

// Each window as it opens: the focus, the grid's current cell and its
// selected rows, as the program has always shown them. A road is the
// panel's button ("panel:"), a menu command ("menu:") or a click on a
// button of the newest window ("click:"), each once what the one before
// brought is over; every message on the way is answered with its first
// button.
TEST_F(OpeningStateView, EveryWindowOpensWithItsFocusCurrentCellAndSelection) {
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";
    struct Case {
        const char* what;
        std::vector<std::string> road;
        const char* opens;  // the window recorded, in the state the program gives it
        bool administrator = false;  // opened after the administrator's login, else the holder's
        const char* message = nullptr;  // the one message on the road, if any
    };
    const Case cases[] = {
        {"Escrituras", {"panel:Btn_admescrituras"},
         "WTCDECLARACIONES: focus ctrS9gs (ctrS9gs); ctrS9gs current 0,3 selected []"},
        {"Estado de escrituras", {"panel:Btn_estadoescrituras"},
         "WESTADOS: focus edtVNVDesdeescr (edtVNVDesdeescr); ctrS3gs current none selected []"},
        {"Impuestos", {"panel:Btn_impuestos"},
         "WIMPUESTOS: focus ctrS4gs (ctrS4gs); ctrS4gs current 0,0 selected []"},
        {"Tasas", {"panel:Btn_tasas"},
         "WTASAS: focus ctrS3gs (ctrS3gs); ctrS3gs current 0,0 selected []"},
        {"Exenciones", {"panel:Btn_exenciones"},
         "WEXENCIONES: focus ctrS4gs (ctrS4gs); ctrS4gs current none selected []"},
        {"Carácter investido", {"panel:Btn_cinvestido"},
         "WTCCARACTERINV: focus ctrS4gs (ctrS4gs); ctrS4gs current 0,0 selected []"},
        {"Regímenes", {"panel:Btn_regimenes"},
         "WTCREGIMENES: focus ctrS4gs (ctrS4gs); ctrS4gs current 0,0 selected []"},
        {"Regímenes, +", {"panel:Btn_regimenes", "click:Insregimen"},
         "TREGIMENESSELLOS: focus edtVNA156 (edtVNA156)", true},
        {"Personas", {"panel:Btn_personas"},
         "WTCCONTRIBUYENTES: focus edtVNVContribuyentessellosnombrers (edtVNVContribuyentessellosnombrers); ctrS5gs current none selected []"},
        {"Personas, +", {"panel:Btn_personas", "click:Btn_mas"},
         "WPERSONAINS: focus chkVNVDni_cuit (chkVNVDni_cuit)"},
        {"Escribanos", {"panel:Btn_escribanos"},
         "WTCAGENTES: focus ctrS4gs (ctrS4gs); ctrS4gs current 0,1 selected []"},
        {"Escribanos, - refused", {"panel:Btn_escribanos", "click:Btn_menos"},
         "WTCAGENTES: focus Btn_menos (Btn_menos); ctrS4gs current 0,1 selected []", false,
         "No se puede eliminar un escribano activo, tiene que desactivarlo primero y luego intentar "
         "borrarlo"},
        {"Monedas", {"panel:Btn_moneda"},
         "WMONEDA: focus dynVNVMonedaid (dynVNVMonedaid); ctrS12gs current none selected []"},
        {"Importar parámetros", {"panel:Btn_importar"},
         "WPARAMETROS: focus edtVNVArchivoxml (edtVNVArchivoxml)"},
        {"Exportar", {"panel:Btn_exportar"},
         "WEXPORTAR: focus chkVNVEscrituras (chkVNVEscrituras); ctrS31gs current none selected []"},
        {"Tipos de Documento", {"menu:Id_tipos_documento"},
         "WTCTIPOSDOCUMENTO: focus ctrS4gs (ctrS4gs); ctrS4gs current 0,0 selected []", true},
        {"Tipos de Documento, +", {"menu:Id_tipos_documento", "click:Btn_mas"},
         "TDOCUMENTO: focus edtVNA54 (edtVNA54)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.administrator) CurrentLogin::SetAdministrator();
        else CurrentLogin::SetAgent(Money::fromInt(1));
        testing::LoopMark loop;
        testing::Settling settling;
        testing::MessageBoxReader reader;
        std::string state;
        std::vector<testing::Road::Step> steps;
        for (size_t i = 0; i < c.road.size(); ++i) {
            const std::string step = c.road[i];
            steps.push_back(
                {[this, i] {
                     // The window the step before opened is up, waiting.
                     Screen* on = i == 0 ? &panel() : Top();
                     return on && testing::ActiveOnDesktop(*desktop, *on) && hands.Arrived() &&
                            !QApplication::activeModalWidget();
                 },
                 [this, step, &loop] {
                     const std::string kind = step.substr(0, step.find(':'));
                     const std::string what = step.substr(step.find(':') + 1);
                     if (kind == "menu") {
                         loop.Mark();
                         screen_dispatch::RouteCommand(what);
                         return;
                     }
                     Screen* on = kind == "panel" ? &panel() : Top();
                     if (!on) return;
                     loop.Mark();
                     if (QWidget* w = testing::ControlOf(host(), *on, what)) hands.Click(w);
                 }});
        }
        // The window opened: once it is active, all is calm and the keyboard
        // focus has come into it (after a message, the window system gives it
        // back in its own time, many seconds later on a busy machine), as
        // found; after long calm without it, the state says where it is. It
        // is read as the step finds it ready: what the window system still
        // had on its way for the message (its own activation, come late)
        // must not come in between.
        steps.push_back({[&] { return Top() && testing::ActiveOnDesktop(*desktop, *Top()) && hands.Arrived(); },
                         [&] { loop.Mark(); }});
        steps.push_back({[&] {
                             if (!settling.Ready(testing::Over(hands, loop), KeysInTop()))
                                 return false;
                             Screen* top = Top();
                             state = top ? OpeningState(host(), *top) : "no window";
                             return true;
                         },
                         [&] {
                             if (Screen* top = Top())
                                 testing::SaveViewShot(testing::WindowOn(host(), *top),
                                                       std::string("opening-") + c.what);
                         }});
        for (int i = 0; i < 3; ++i)
            steps.push_back({[&] { return testing::Over(hands, loop); },
                             [&] {
                                 if (Screen* top = Top())
                                     if (QMdiSubWindow* w = testing::WindowOn(host(), *top)) w->close();
                             }});
        EXPECT_TRUE(Drive(std::move(steps)));
        reader.Stop();
        EXPECT_EQ(state, c.opens);
        EXPECT_EQ(reader.texts, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(Top(), nullptr);
    }
}

}  // namespace
}  // namespace kodavi
