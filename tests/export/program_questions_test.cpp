// Every question of the program, reached the way a user reaches it, opens on
// the button its list gives (support/program_questions.cpp): the no of a
// question whose yes deletes or replaces data, so that one Enter never does
// that. The list is the one the scripted host checks every question against
// in every test; here each of its questions is asked once. (This test program
// links every subsystem of the program.)
#include <gtest/gtest-spi.h>

#include <functional>
#include <map>

#include "agents/agent_entry.h"
#include "deeds/declarations_administrator.h"
#include "deeds/deed_panel_fixture.h"
#include "export/declarations_maintenance.h"
#include "parameters/param_import.h"
#include "parameters/param_import_panel.h"
#include "registries/person_entry.h"
#include "runtime/database/error_translation.h"
#include "runtime/screens/copy_with_retry.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/shell/app_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/system/home_place.h"
#include "runtime/system/msgbox.h"
#include "support/program_questions.h"
#include "taxtables/act_type_entry.h"

namespace kodavi::deed_panel {
namespace {

// Each listed question is driven through the real screens and answered no, and the test records
// which button the question opened on.
class ProgramQuestions : public DeedPanelTest {
protected:
    using Host = testing::ScriptedHost;

    // A new deed with one act: number 10 of 01/03/2024, its seller and buyer.
    void DeedWithAnAct(Screen& s) {
        QueueSellerAndBuyer();
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        acts.push_back({.act = Act(100, M(100), M(10), 0, 0)});
        // The deed now has a date and an act, which the date-change and currency-change questions
        // both need.
        s.UserClick("Btn_impuestomas");
    }

    // The script is registered before the panel opens, so it runs when the deed screen appears.
    void OnNewDeed(Host& host, std::function<void(Screen&)> script) {
        host.OnScreen(W::kCode, std::move(script));
        OpenNewDeed();
    }

    // Opens the declarations administrator for agent 1 and clicks one button. The caller queues
    // the dialog answer beforehand.
    void OnAdministrator(Host& host, const char* button) {
        host.OnScreen(DeclarationsAdministrator::kCode,
                      [button](Screen& s) { s.UserClick(button); });
        Money agent = Money::fromInt(1);
        ScreenInstance<DeclarationsAdministrator>().VNObjDsp(agent);
    }

    void OnMenu(Host& host, const char* command) {
        // The menu command runs under a login with its confirmation declined, so nothing is
        // compacted, backed up or restored.
        ScopedLogin login;
        host.AnswerDialog("F");
        app_menu::DispatchMenu(command);
    }

    // The way a user meets each question of the program, by its text; each
    // is answered no.
    std::map<std::string, std::function<void(Host&)>> Roads() {
        std::map<std::string, std::function<void(Host&)>> roads;
        const auto road = [&](const std::string& question, std::function<void(Host&)> how) {
            // emplace fails for a repeated text, so two roads given to one question are reported.
            EXPECT_TRUE(roads.emplace(question, std::move(how)).second) << question;
        };
        road(app_menu::kAskCompact,
             [&](Host& host) { OnMenu(host, "Id_compactar_base_de_datos"); });
        road(app_menu::kAskBackup, [&](Host& host) { OnMenu(host, "Id_bak"); });
        road(app_menu::kAskRestore, [&](Host& host) { OnMenu(host, "Id_restaurar"); });
        // A record deleted (an act type without lines), and a line of one.
        road("Realmente desea eliminar estos datos?", [&](Host& host) {
            // Act type 8 has a line and 9 has none. Deleting type 9 asks about the record, and
            // deleting type 8's line asks again.
            db().Execute(
                "INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) "
                "VALUES (8, 'LOCACION'), (9, 'PERMUTA')");
            db().Execute(
                "INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, "
                "AlicuotasSellosLineaId) VALUES (8, 1)");
            // Each pushed MsgAnswer answers the next message box in order. This No keeps act type
            // 9.
            host.answers.push_back(MsgAnswer::No);
            int16_t key = 9;
            ScreenMode mode = ScreenMode::FromText("DLT");
            // The grid handler is registered only after this call, so it applies to the second
            // opening, type 8 in update mode.
            ScreenInstance<ActTypeEntry>().VNObjDsp(key, mode);
            host.OnScreen(ActTypeEntry::kCode, [&](Screen& s) {
                auto& t = static_cast<ActTypeEntry&>(s);
                s.UserFocus(ActTypeEntry::kGrid);
                t.UserGridClick(ActTypeEntry::kGrid, 0, 1);
                host.answers.push_back(MsgAnswer::No);
                s.UserClick("Btn_delete");
            });
            key = 8;
            mode = ScreenMode::FromText("UPD");
            ScreenInstance<ActTypeEntry>().VNObjDsp(key, mode);
        });
        // A copy from a path that does not exist in the empty temporary directory fails and offers
        // a retry, which is answered no.
        road("*\n\nRetry ?", [&](Host& host) {
            host.answers.push_back(MsgAnswer::No);
            common_dialogs::CopyFile(dir_.file("falta.xml"), dir_.file("copia.xml"));
        });
        // Both database error texts are reached by setting the last error number and text directly
        // and then translating them.
        for (const auto& [text, number] :
             {std::pair{"Transaction Log Is Full, must commit or rollback", 2004},
              std::pair{
                  "Los datos fueron modificados por otro usuario (%1).Descarta modificaciones",
                  3197}}) {
            road(text, [code = number](Host& host) {
                host.answers.push_back(MsgAnswer::No);
                db_errors::LastErrorNumber() = code;
                db_errors::LastErrorText() = "texto";
                int status = 0;
                db_errors::TranslateError(status);
            });
        }
        // The agent record's deletion asks twice, the second time after
        // "Aceptar" to the first.
        road(AgentEntry::kMsgAskDelete, [&](Host& host) {
            // "F" declines the first question, so the deletion stops there.
            host.AnswerDialog("F");
            Money agent = Money::fromInt(2);
            ScreenMode mode = ScreenMode::FromText("DLT");
            ScreenInstance<AgentEntry>().VNObjDsp(agent, mode);
        });
        road("Eliminar toda la información enAgentes de Sellos?", [&](Host& host) {
            // "T" accepts the first question, so the second one appears, and it is answered no.
            host.AnswerDialog("T");
            host.answers.push_back(MsgAnswer::No);
            Money agent = Money::fromInt(2);
            ScreenMode mode = ScreenMode::FromText("DLT");
            ScreenInstance<AgentEntry>().VNObjDsp(agent, mode);
        });
        // A new person stored, in the home locality.
        road("Desea ingresar un registro nuevo?", [&](Host& host) {
            db().Execute(
                "INSERT INTO PROVINCIAS (ProCod, ProDenominacion, CodProv) "
                "VALUES (12, 'VALDORRA', 'V')");
            db().Execute(
                "INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, "
                "LocCPost, LocSPost) VALUES (12, 68, 'PUERTO LENAR', 3600, 0)");
            db().Execute(
                "INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod, "
                "CalDescripcion) VALUES (12, 68, 30, 'SAN MARTIN')");
            db().Execute("INSERT INTO DOCUMENTO (DocCod, Docdescripcion) VALUES (6, 'DNI')");
            // The home province and postal code are overridden to match the rows just inserted.
            // They are reset to nullopt at the end, so later roads see the normal home place.
            home_place::OverrideHomeProvinceCode("V");
            home_place::OverrideHomePostalCode(3600);
            // Two answers are queued in the order their boxes appear, and the No is the one that
            // answers the store question.
            host.answers.push_back(MsgAnswer::Ok);
            host.answers.push_back(MsgAnswer::No);
            host.OnScreen(PersonEntry::kCode, [](Screen& s) {
                const auto type = [&s](const char* control, const char* text) {
                    s.UserFocus(control);
                    s.UserType(control, text);
                };
                type(PersonEntry::kName, "PEREZ JUAN");
                type(PersonEntry::kCuit, "20123456786");
                type(PersonEntry::kStreetName, "SAN MARTIN");
                type(PersonEntry::kDoor, "12");
                s.UserClick("Btn_enter");
            });
            Money key;
            ScreenMode mode = ScreenMode::FromText("INS");
            ScreenInstance<PersonEntry>().VNObjDsp(key, mode);
            home_place::OverrideHomeProvinceCode(std::nullopt);
            home_place::OverrideHomePostalCode(std::nullopt);
        });
        road("Esta seguro que desea borrar el registro?", [&](Host& host) {
            host.AnswerDialog("F");
            host.OnScreen(PersonEntry::kCode, [](Screen& s) { s.UserClick("Btn_enter"); });
            // buyer_ is a stored person, so opening it in delete mode and pressing enter asks the
            // deletion question.
            Money key = buyer_;
            ScreenMode mode = ScreenMode::FromText("DLT");
            ScreenInstance<PersonEntry>().VNObjDsp(key, mode);
        });
        road(agent_deletion::kAskContinue, [&](Host& host) {
            host.AnswerDialog("F");
            // Called directly rather than through the menu. "F" declines before any number is
            // asked.
            agent_deletion::AskAndDelete(db());
        });
        // The sample parameter file over an installation of its own date.
        road(param_import::kAskSameDate, [&](Host& host) {
            db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?, ParametrosVersion = '1.5'",
                         {Value(Ymd(2026, 1, 2))});
            // fileAnswers answers the file chooser that kSelect opens.
            host.fileAnswers.push_back(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.xml");
            host.AnswerDialog("F");
            host.OnScreen(ParamImportPanel::kCode, [](Screen& s) {
                s.UserClick(ParamImportPanel::kSelect);
                s.UserClick(ParamImportPanel::kImport);
            });
            std::string archive;
            ScreenInstance<ParamImportPanel>().VNObjDsp(archive);
            // The parameter date is moved off the sample's date, so later roads do not meet the
            // same-date state.
            db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?", {Value(Ymd(2024, 1, 2))});
        });
        // A stored deed changed and confirmed.
        road("Desea sobreescribir los datos de la escritura?: ", [&](Host& host) {
            // SaveNewDeed stores a deed and returns its key. Reopening that deed in mode M and
            // confirming a change asks whether to overwrite.
            Money key = SaveNewDeed(host);
            host.AnswerDialog("F");
            host.OnScreen(W::kCode, [](Screen& s) {
                Enter(s, W::kObservation, "OTRA", W::kTaxPayDetail);
                s.UserClick("Btn_enter");
            });
            std::string mode = "M";
            ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
        });
        // The deed date changed after an act was entered.
        road(
            "Atención !! al cambiar la fecha de la escritura, debera reingresar los actos, desea "
            "continuar?",
            [&](Host& host) {
                // Changing the deed date after an act exists raises the re-entry warning.
                OnNewDeed(host, [this](Screen& s) {
                    DeedWithAnAct(s);
                    Enter(s, W::kDeedDate, "04/03/2024");
                });
            });
        // Another currency chosen after an act was entered.
        road(
            "Cuando cambia la cotización de la moneda, deberá reingresar todos los actos para que "
            "se actualicen con el nuevo valor de cotización. ¿Desea continuar?",
            [&](Host& host) {
                db().Execute(
                    "INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (2, 'DOLAR')");
                db().Execute(
                    "INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, "
                    "CotizacionesImporte) VALUES (2, ?, ?)",
                    {Value(Ymd(2024, 2, 29)), Value(M(850))});
                host.AnswerDialog("F");
                OnNewDeed(host, [this](Screen& s) {
                    DeedWithAnAct(s);
                    s.UserFocus(W::kCurrency);
                    s.UserType(W::kCurrency, "DOLAR");
                    s.UserFocus(W::kObservation);
                });
            });
        road("Se borraran los actos que contengan la partida *, Desea Continuar?", [&](Host& host) {
            OnNewDeed(host, [this](Screen& s) {
                QueueProperty();
                Enter(s, W::kNumber, "10", W::kDeedDate);
                Enter(s, W::kDeedDate, "01/03/2024");
                // Adding a property and then removing it asks whether to delete the acts that
                // refer to it.
                s.UserClick("Btn_inmueblemas");
                s.UserClick("Btn_inmueblemenos");
            });
        });
        road(W::kAskLeaveUnsaved, [&](Host& host) {
            OnNewDeed(host, [](Screen& s) {
                Enter(s, W::kObservation, "NOTA", W::kTaxPayDetail);
                // Escape with an unsaved observation asks about leaving without saving.
                s.UserKey(keys::Escape);
            });
        });
        road("Atencion!, Esta a punto de borrar una DDJJ, Desea realizar esa operación?",
             [&](Host& host) {
                 SaveNewDeed(host);
                 host.AnswerDialog("F");
                 OnAdministrator(host, "Btn_menos");
             });
        road("Esta a punto de anular una declaración, desea realizar esta operación?",
             [&](Host& host) {
                 SaveNewDeed(host);
                 host.AnswerDialog("F");
                 OnAdministrator(host, "Btn_anular");
             });
        return roads;
    }

    testing::TempDir dir_;
};

TEST_F(ProgramQuestions, EachOpensOnItsListedButton) {
    const auto roads = Roads();
    // Every listed question has its road, and every road leads to a listed one.
    EXPECT_EQ(roads.size(), testing::ProgramQuestions().size());
    for (const testing::ProgramQuestion& listed : testing::ProgramQuestions()) {
        SCOPED_TRACE(listed.text);
        const auto road = roads.find(listed.text);
        ASSERT_NE(road, roads.end()) << "no road to it";
        // Each road starts with no declarations, so deeds saved by an earlier road do not change
        // what the next one meets.
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS");
        Host host;  // checks every question asked against the list as well
        road->second(host);
        int asked = 0;
        for (const auto& q : host.questions) {
            // A road may meet other questions on its way. Only those matching the listed text are
            // counted and checked.
            if (!testing::QuestionMatches(listed.text, q.text)) continue;
            ++asked;
            EXPECT_EQ(q.opensOn, listed.opensOn);
        }
        EXPECT_GT(asked, 0) << "not asked";
    }
}

// A question off the list, or on another button than its listed one, fails
// the test that meets it.
TEST(ProgramQuestionList, AQuestionOffTheListFailsTheTestThatMeetsIt) {
    // EXPECT_NONFATAL_FAILURE passes only if the block records a nonfatal failure whose message
    // contains the given text. The scripted host's check is what records it.
    EXPECT_NONFATAL_FAILURE(
        {
            testing::ScriptedHost host;
            MsgBox("¿Borra todas las escrituras?", MsgButtons::YesNo, MsgIcon::Question);
        },
        "missing from the program's questions");
    // This question is listed, but a YesNo box with a Question icon opens on yes, while its list
    // entry names no.
    EXPECT_NONFATAL_FAILURE(
        {
            testing::ScriptedHost host;
            MsgBox("Realmente desea eliminar estos datos?", MsgButtons::YesNo, MsgIcon::Question);
        },
        "opens on \"Sí\"; its listed button is \"No\"");
    // AskYesNoDialog opens on its accept button, which differs from the cancel button this
    // question's entry lists.
    EXPECT_NONFATAL_FAILURE(
        {
            testing::ScriptedHost host;
            host.AnswerDialog("F");
            AskYesNoDialog(
                "Esta a punto de anular una declaración, desea realizar esta operación?");
        },
        "opens on \"Aceptar\"; its listed button is \"Cancelar\"");
}

}  // namespace
}  // namespace kodavi::deed_panel
