// The deed panel through the scripted host: a new deed from empty to saved,
// modifying and viewing it, the header rules, the confirmation's refusals,
// the currency and its rate.
#include "deed_panel_fixture.h"

#include "agents/new_agent_panel.h"
#include "registries/exchange_rate_entry.h"
#include "liquidation/working_days.h"
#include "runtime/shell/app_menu.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/system/current_login.h"
#include "runtime/system/msgbox.h"
#include "runtime/system/settings.h"
#include "runtime/values/field_text.h"

#include <algorithm>

namespace kodavi::deed_panel {
namespace {

// Reads one column of the stored declaration whose id is the key's whole part (raw divided by
// kScale). A missing row gives -1, so a deleted declaration can be told apart from a stored zero,
// as the rectification test does with the old key.
Money StoredMoney(Database& db, Money key, const std::string& field) {
    auto q = db.Select("SELECT " + field +
                           " FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                       {Value(static_cast<long long>(key.raw() / Money::kScale))});
    return q->Eof() ? Money::fromInt(-1) : q->Get(0).toMoney();
}

// Builds a whole deed with the fixture's FillNewDeed, confirms it with Btn_enter, then checks what
// the panel showed, what was stored and what each act panel call was handed.
TEST_F(DeedPanelTest, ANewDeedFromEmptyToSavedWithItsLiquidation) {
    testing::ScriptedHost host;
    DeedPanelHeader shown;
    std::string modeAfter;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        W& p = Panel(s);
        EXPECT_EQ(p.PanelMode(), DeedMode::Add);
        EXPECT_EQ(s.Text(W::kAgentName), "ESCRIBANO 1");
        EXPECT_EQ(s.Text(W::kLoadDate), "15/04/2024");
        // A new deed starts in the fixture's currency 1 at a rate of 1, shown with three decimals.
        EXPECT_EQ(s.Text(W::kRate), "1.000");
        FillNewDeed(s);
        shown = p.Header();
        EXPECT_EQ(p.GridFor(W::kPartiesGrid)->RowCount(), 2);
        EXPECT_EQ(p.GridFor(W::kPropertiesGrid)->RowCount(), 1);
        EXPECT_EQ(p.GridFor(W::kActsGrid)->RowCount(), 2);
        // 1,111.82 is the tgf checked below: 1000 of taxes + 80 of fees + 30.30 and 1.52 of
        // interest.
        EXPECT_EQ(s.Text(W::kGrandTotal), "1,111.82");
        // A header click keeps the order of entry.
        p.UserHeaderClick(W::kActsGrid, 13);
        EXPECT_EQ(p.GridFor(W::kActsGrid)->RowValues(0)[1].toInt(), 100);
        s.UserClick("Btn_enter");
        modeAfter = std::string(DeedModeText(p.PanelMode()));
    });
    Money key;
    std::string mode = "A";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);

    // 15 working days after 01/03/2024 and 10 for the filing.
    EXPECT_EQ(shown.vencimiento, Ymd(2024, 3, 22));
    EXPECT_EQ(shown.vtoPres, Ymd(2024, 3, 15));
    // The certification date equals the deed date here, since a deed of this type takes no
    // certification date of its own.
    EXPECT_EQ(shown.fechaCer, Ymd(2024, 3, 1));
    EXPECT_EQ(shown.anio, 2024);
    // Taxes 600 + 400, fees 50 + 30; the deed is after the college's
    // cut-over, so no contribution. Interest from 22/03 to 15/04: 9 days at
    // 0.12 % and 15 at 0.13 % = 3.03 % of the whole tax (1000.00) and of the
    // interest-bearing fee (50.00, 1.515 -> 1.52).
    EXPECT_EQ(shown.taf, M(1000));
    // tafi counts only act 100's tax of 600, the act whose interest flags are 1; ttfi likewise
    // counts only its fee of 50.
    EXPECT_EQ(shown.tafi, M(600));
    EXPECT_EQ(shown.ttf, M(80));
    EXPECT_EQ(shown.ttfi, M(50));
    EXPECT_EQ(shown.cef, M(0));
    EXPECT_EQ(shown.interesA, M(30, 3000));
    EXPECT_EQ(shown.interesT, M(1, 5200));
    // tgf sums 1000 + 80 + 30.30 + 1.52 = 1111.82. With no payment on account, the amount to
    // deposit (aDep) is the same.
    EXPECT_EQ(shown.tgf, M(1111, 8200));
    EXPECT_EQ(shown.aDep, M(1111, 8200));
    // The act panel flagged act 100, but the rate tables give neither act a
    // special valuation: the flag is decided at the save, from the acts.
    EXPECT_EQ(StoredMoney(db(), key, "DecJurEscribanosSellosVanInm"), M(0));

    // A successful save switches the panel to view. VNObjDsp hands the mode "V" and the new key
    // back through its reference arguments.
    EXPECT_EQ(modeAfter, "V");
    EXPECT_EQ(mode, "V");
    EXPECT_FALSE(key.isZero());
    EXPECT_NE(std::find(host.MessageTexts().begin(), host.MessageTexts().end(),
                        "Datos guardados con éxito"),
              host.MessageTexts().end());
    EXPECT_EQ(StoredMoney(db(), key, "DecJurEscribanosSellosTGF"), M(1111, 8200));
    EXPECT_EQ(StoredMoney(db(), key, "DecJurEscribanosSellosEscritur"), M(123));
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSCONTRATA"), 2);
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSINMUEBLE"), 1);
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSLINEAACT"), 2);
    // Only checked to be non-zero once the deed is stored; its value is not worked out here.
    EXPECT_NE(StoredMoney(db(), key, "DecJurEscribanosSellosChk"), M(0));
    // The act panel got the deed's date, rate and the act's number.
    ASSERT_EQ(actCalls.size(), 2u);
    EXPECT_EQ(actCalls[0].deedDate, Ymd(2024, 3, 1));
    EXPECT_EQ(actCalls[0].exchangeRate, M(1));
    // The second call carries act number 2, the act's position within the deed.
    EXPECT_EQ(actCalls[1].actNumber, M(2));
}

// A deed marked as sent (Enviado = 1) opens in modify as rectification 1 with its number locked.
// Confirming it, with the question answered "T", stores the rectification under a new key, and the
// old row disappears.
TEST_F(DeedPanelTest, ModifyingASentDeedSavesItsNextRectificationUnderANewKey) {
    testing::ScriptedHost host;
    const Money first = SaveNewDeed(host);
    ASSERT_FALSE(first.isZero());
    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosEnviado = 1");

    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        W& p = Panel(s);
        EXPECT_EQ(p.PanelMode(), DeedMode::Modify);
        EXPECT_EQ(s.Text(W::kRectific), "1");
        EXPECT_EQ(s.Text(W::kNumber), "123");
        EXPECT_TRUE(s.Locked(W::kNumber));
        EXPECT_EQ(p.GridFor(W::kActsGrid)->RowCount(), 2);
        EXPECT_EQ(s.Text(W::kGrandTotal), "1,111.82");
        Enter(s, W::kObservation, "RECTIFICADA", W::kTaxPayDetail);
        s.UserClick("Btn_enter");
        EXPECT_EQ(p.PanelMode(), DeedMode::View);
    });
    // Queued before VNObjDsp, so the dialog the confirmation opens finds its answer.
    host.AnswerDialog("T");
    Money key = first;
    std::string mode = "M";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);

    EXPECT_NE(key, first);
    EXPECT_EQ(StoredMoney(db(), first, "DecJurEscribanosSellosTGF"), M(-1));  // gone
    EXPECT_EQ(StoredMoney(db(), key, "DecJurEscribanosSellosRectific"), M(1));
    EXPECT_EQ(StoredMoney(db(), key, "DecJurEscribanosSellosTGF"), M(1111, 8200));
    auto q = db().Select(
        "SELECT DecJurEscribanosSellosObservac FROM DECJURESCRIBANOSSELLOS WHERE "
        "DecJurEscribanosSellosid = ?",
        {Value(static_cast<long long>(key.raw() / Money::kScale))});
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toText(), "RECTIFICADA");
    // The act-lines table still holds exactly two rows, so the first declaration's lines were not
    // kept beside the rectification's.
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSLINEAACT"), 2);
}

// An overwrite answered "Cancelar", or closed with Escape or its close box,
// writes nothing and leaves the panel editing what was typed (never looking
// saved, its documents off); Confirmar asks again, closing asks first.
TEST_F(DeedPanelTest, ADeclinedOverwriteWritesNothingAndKeepsEditing) {
    testing::ScriptedHost host;
    const Money first = SaveNewDeed(host);
    const auto before = deed_fixtures::Picture(db(), first);
    // "F" and an empty answer are the two declined answers. After each, the stored picture taken
    // before must come back unchanged and the key handed back must stay the first one.
    for (const char* declined : {"F", ""}) {
        SCOPED_TRACE(std::string("answer \"") + declined + "\"");
        host.messages.clear();
        host.questionFocus.clear();
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            Enter(s, W::kObservation, "OTRA", W::kTaxPayDetail);
            s.UserClick("Btn_enter");
            EXPECT_EQ(Panel(s).PanelMode(), DeedMode::Modify);
            EXPECT_EQ(s.Text(W::kObservation), "OTRA");
            EXPECT_TRUE(s.Enabled("Btn_enter"));
            for (const char* document : {"Btn_imprimir", "Btn_deposito", "Btn_colegioesc"})
                EXPECT_FALSE(s.Enabled(document)) << document;
            s.UserClick("Btn_cancel");  // asks, answered No: stays open
            EXPECT_TRUE(s.Loaded());
        });
        // The overwrite dialog takes the declined answer, and MsgAnswer::No answers the leave
        // question that Btn_cancel raises.
        host.AnswerDialog(declined);
        host.answers.push_back(MsgAnswer::No);
        Money key = first;
        std::string mode = "M";
        ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
        EXPECT_EQ(key, first);
        EXPECT_EQ(deed_fixtures::Picture(db(), first), before);
        const std::vector<std::string> texts = host.MessageTexts();
        // Exactly one leave question (the one from Btn_cancel) and no success message, for either
        // declined answer.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(W::kAskLeaveUnsaved)), 1);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Datos guardados con éxito"), 0);
        // The overwrite question opens on "Aceptar".
        ASSERT_EQ(host.questionFocus.size(), 1u);
        EXPECT_EQ(host.questionFocus[0].second, "Btn_enter");
    }
    // Confirmar again asks again, and a yes saves what was typed.
    host.messages.clear();
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kObservation, "OTRA", W::kTaxPayDetail);
        // The first click meets the queued "F" and is declined again; the second meets "T" and
        // saves, in the order AnswerDialog queued them.
        s.UserClick("Btn_enter");
        s.UserClick("Btn_enter");
        EXPECT_EQ(Panel(s).PanelMode(), DeedMode::View);
    });
    host.AnswerDialog("F");
    host.AnswerDialog("T");
    Money key = first;
    std::string mode = "M";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
    // An accepted overwrite of this deed also hands back a key other than the first one.
    EXPECT_NE(key, first);
    const std::vector<std::string> texts = host.MessageTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Datos guardados con éxito"), 1);
}

// Opens the saved deed in "V". Every header field is locked, Btn_enter is off, printing and
// Btn_nuevo are on. The grids' add and remove buttons change nothing, as the counts after closing
// show.
TEST_F(DeedPanelTest, ViewLocksEverythingAndItsButtonsChangeNothing) {
    testing::ScriptedHost host;
    const Money first = SaveNewDeed(host);
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        for (const char* c : {W::kDeedDate, W::kType, W::kNumber, W::kTaxPay, W::kFeePay,
                              W::kTaxPayDate, W::kTaxFolios, W::kObservation, W::kCurrency,
                              W::kSubstitute, W::kBook, W::kFolio})
            EXPECT_TRUE(s.Locked(c)) << c;
        EXPECT_FALSE(s.Enabled("Btn_enter"));
        EXPECT_TRUE(s.Enabled("Btn_imprimir"));
        EXPECT_TRUE(s.Enabled("Btn_nuevo"));
        // The foreign agent list stays hidden: the saved deed is not of the foreign type.
        EXPECT_FALSE(s.Visible(W::kForeign));
        // A refresh (F5) keeps the deed date locked.
        s.UserKey(keys::F5);
        EXPECT_TRUE(s.Locked(W::kDeedDate));
        s.UserClick("Btn_impuestomenos");
        s.UserClick("Btn_contratantemenos");
        s.UserClick("Btn_impuestomas");
        s.UserClick("Btn_contratantemas");
    });
    Money key = first;
    std::string mode = "V";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
    // The working tables still hold the two acts and two parties loaded from the stored deed;
    // neither remove nor add touched them.
    EXPECT_EQ(deed_fixtures::Count(db(), "TMPIMPUESTOS"), 2);
    EXPECT_EQ(deed_fixtures::Count(db(), "TMPCONTRATANTES"), 2);
    EXPECT_EQ(partyCalls, 2);  // only the two of the first save
    // Likewise, no act panel call beyond the two of the first save.
    EXPECT_EQ(actCalls.size(), 2u);
}

// Btn_nuevo after a save resets the panel to Add with no declaration id, no acts and an unlocked
// number. A second deed, number 124, is then stored beside the first.
TEST_F(DeedPanelTest, NewAfterASaveStartsAnotherDeclaration) {
    testing::ScriptedHost host;
    Money firstKey;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        FillNewDeed(s);
        s.UserClick("Btn_enter");
        firstKey = Panel(s).DeclarationId();
        s.UserClick("Btn_nuevo");
        W& p = Panel(s);
        EXPECT_EQ(p.PanelMode(), DeedMode::Add);
        EXPECT_TRUE(p.DeclarationId().isZero());
        EXPECT_EQ(p.GridFor(W::kActsGrid)->RowCount(), 0);
        EXPECT_FALSE(s.Locked(W::kNumber));
        EXPECT_TRUE(s.Enabled("Btn_enter"));
        QueueSellerAndBuyer();
        acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
        Enter(s, W::kNumber, "124", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_impuestomas");
        s.UserClick("Btn_enter");
    });
    // The key handed back is the second declaration's, so it differs from the first one's id.
    const Money key = OpenNewDeed();
    EXPECT_NE(key, firstKey);
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 2);
}

// --- Closing with work not saved ------------------------------------------------

// Every road that closes the panel (Escape, "Cerrar", the close box, the
// program's end by "Salir" or the main window) asks before typed work is
// thrown away; No keeps the panel (and the program) open, Yes lets it go.
TEST_F(DeedPanelTest, ClosingWithWorkNotSavedAsksFirstOnEveryRoad) {
    // The login, the process ender and the shell's menu dispatch are replaced for this test and
    // restored at its end. The ender only records the exit code, so "Salir" can end the program
    // without ending the test run.
    ScopedLogin login;
    std::vector<int> ended;
    const auto previousEnder = screen_dispatch::SetProcessEnder([&](int code) { ended.push_back(code); });
    const ShellHooks savedHooks = Shell();
    // Menu ids raised by the panel go to app_menu, so Id_salir takes the program's own exit road.
    Shell().dispatchMenu = [](Screen&, const std::string& id) { app_menu::DispatchMenu(id); };
    // The path is kept so the database can be reopened after a road that ends the program has
    // closed it.
    const std::string path = db().path();
    struct Road {
        const char* name;
        std::function<void(Screen&)> close;
        bool endsProgram;   // at once, without closing the windows
    };
    const Road roads[] = {
        {"Escape", [](Screen& s) { s.UserKey(keys::Escape); }, false},
        {"Cerrar", [](Screen& s) { s.UserClick("Btn_cancel"); }, false},
        {"close box", [](Screen& s) { s.UserClose(); }, false},
        {"Salir", [](Screen& s) { s.UserMenu("Id_salir"); }, true},
        // The main window asks its screens, then closes each.
        {"main window", [](Screen& s) {
             // OpenScreensAgreeToEnd asks each open screen, here the deed panel, and the panel is
             // closed only when all of them agree.
             if (screen_dispatch::OpenScreensAgreeToEnd()) s.CloseForMainWindow();
         }, false},
    };
    for (const Road& road : roads) {
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            SCOPED_TRACE(std::string(road.name) + (answer == MsgAnswer::Yes ? " / Yes" : " / No"));
            testing::ScriptedHost host;
            ended.clear();
            bool stayedOpen = false;
            host.OnScreen("WESCRITURAS", [&](Screen& s) {
                Enter(s, W::kObservation, "NOTA", W::kTaxPayDetail);
                host.answers.push_back(answer);
                road.close(s);
                // A panel still loaded and not done was kept open by the answer or by the
                // program's end. It is closed here without a second question, as the single
                // message checked below shows, so VNObjDsp can return.
                stayedOpen = s.Loaded() && !s.DoneEvent;
                if (stayedOpen) s.CloseForMainWindow();
            });
            OpenNewDeed();
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, W::kAskLeaveUnsaved);
            EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNoDefaultNo);
            const bool yes = answer == MsgAnswer::Yes;
            // Salir answered Yes ends the program at once and leaves the panel open; on every
            // road, No keeps it open.
            EXPECT_EQ(stayedOpen, !yes || road.endsProgram);
            // The ender is called only by Salir answered Yes.
            EXPECT_EQ(ended.size(), road.endsProgram && yes ? 1u : 0u);
            // The program's end closed the database: open it again.
            if (!Program().database) Program().database = Database::Open(path);
        }
    }
    // Restoring the shell hooks and the ender gives the following tests the shell they had before.
    Shell() = savedHooks;
    screen_dispatch::SetProcessEnder(previousEnder);
}

// Nothing is asked when nothing was entered since the panel opened or was
// last confirmed, nor in "V"; a party, property or act added counts, and so
// does a header value.
TEST_F(DeedPanelTest, OnlyWorkNotSavedIsAskedAbout) {
    testing::ScriptedHost host;
    const Money saved = SaveNewDeed(host);  // confirmed: in "V" afterwards, closed by Escape
    ASSERT_FALSE(saved.isZero());
    host.messages.clear();
    // One closing case: the mode the panel opens in, whether the stored deed is marked sent, the
    // work done before Escape, and whether the leave question must be the only message.
    struct Case {
        const char* name;
        const char* mode;
        bool sent;
        std::function<void(Screen&)> work;
        bool asks;
    };
    const Case cases[] = {
        {"new, untouched", "A", false, [](Screen&) {}, false},
        {"new, a party", "A", false,
         [this](Screen& s) {
             parties.push_back({.person = seller_, .name = "GOMEZ ANA"});
             s.UserClick("Btn_contratantemas");
         }, true},
        {"new, a property", "A", false,
         [this](Screen& s) {
             QueueProperty();
             s.UserClick("Btn_inmueblemas");
         }, true},
        {"new, the observation", "A", false,
         [](Screen& s) { Enter(s, W::kObservation, "NOTA", W::kTaxPayDetail); }, true},
        {"new, typed and still in the box", "A", false,
         [](Screen& s) {
             s.UserFocus(W::kObservation);
             s.UserType(W::kObservation, "NOTA");
         }, true},
        {"stored, untouched", "M", false, [](Screen&) {}, false},
        // The panel's texts lose trailing blanks and tabs: a tab typed after
        // the (empty) observation changes nothing to save.
        {"stored, a tab after the observation", "M", false,
         [](Screen& s) { Enter(s, W::kObservation, "\t", W::kTaxPayDetail); }, false},
        {"sent, its next rectification shown", "M", true, [](Screen&) {}, false},
        {"stored, an act added", "M", false,
         [this](Screen& s) {
             acts.push_back({.act = Act(102, M(10), M(1), 0, 0)});
             s.UserClick("Btn_impuestomas");
         }, true},
        {"viewed, typed", "V", false,
         [](Screen& s) { Enter(s, W::kObservation, "NOTA", W::kTaxPayDetail); }, false},
        {"new, confirmed", "A", false,
         [this](Screen& s) {
             QueueSellerAndBuyer();
             QueueProperty();
             QueueTwoActs();
             Enter(s, W::kNumber, "124", W::kDeedDate);
             Enter(s, W::kDeedDate, "01/03/2024");
             for (const char* add : {"Btn_contratantemas", "Btn_contratantemas", "Btn_inmueblemas",
                                     "Btn_impuestomas", "Btn_impuestomas"})
                 s.UserClick(add);
             s.UserClick("Btn_enter");
             EXPECT_EQ(Panel(s).PanelMode(), DeedMode::View);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one stored declaration is marked sent or not for each case; a sent one opens as its
        // next rectification, which by itself does not count as work.
        db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosEnviado = ?",
                     {Value(c.sent ? 1 : 0)});
        host.messages.clear();
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            c.work(s);
            // Messages raised by the work itself are cleared, so only what Escape raises is
            // compared.
            host.messages.clear();
            s.UserKey(keys::Escape);
            // A panel still open after Escape is closed without a second question, so each case
            // ends and the loop goes on.
            if (s.Loaded() && !s.DoneEvent) s.CloseForMainWindow();
        });
        // A new deed starts from a zero key; "M" and "V" reopen the deed saved above.
        Money key = std::string(c.mode) == "A" ? Money() : saved;
        std::string mode = c.mode;
        ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
        EXPECT_EQ(host.MessageTexts(),
                  c.asks ? std::vector<std::string>{W::kAskLeaveUnsaved} : std::vector<std::string>{});
    }
}

// --- Header rules ------------------------------------------------------------

struct RuleCase {
    // One header rule: the field, the text typed in it, the single message expected on leaving it,
    // and the text the field shows afterwards.
    const char* name;
    const char* field;
    const char* typed;
    const char* message;  // nullptr: none
    const char* shownAfter;
};

TEST_F(DeedPanelTest, HeaderRulesShowTheirMessageAndReplaceTheValue) {
    const std::string outdated =
        "Parametros desactualizados para el testimonio que se esta intentando ingresar, Por "
        "favor actualice los parametros, puede descargarlos desde la pagina de la Dirección "
        "General de Fiscorra.";
    // A future deed date is replaced by today, 15/04/2024. A future payment date keeps the typed
    // value while still showing its message. Negative amounts fall back to zero in the field's own
    // format ("0" or "0.00").
    const RuleCase cases[] = {
        {"future deed date", W::kDeedDate, "20/04/2024",
         "No podría haber una declaración con fecha mayor a la actual, por favor revise las "
         "fechas",
         "15/04/2024"},
        {"deed year after the parameters", W::kDeedDate, "02/01/2025", outdated.c_str(), ""},
        {"unreadable date", W::kDeedDate, "31/02/2024", "Fecha inválida", ""},
        {"negative number", W::kNumber, "-5", "No se admiten valores negativos", "0"},
        {"negative folio amount", W::kTaxFolios, "-3", "No se admiten valores negativos", "0.00"},
        {"tax payment above the tax", W::kTaxPay, "100", "El pago a cuenta no puede ser mayor "
                                                         "al impuesto liquidado",
         "0.00"},
        {"fee payment above the fee", W::kFeePay, "5", "El pago a cuenta no puede ser mayor a "
                                                       "la tasa liquidada",
         "0.00"},
        {"future payment date", W::kTaxPayDate, "16/04/2024",
         "La fecha de pago a cuenta no puede ser mayor a la fecha actual", "16/04/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedHost host;
        std::string shown;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            s.UserFocus(c.field);
            s.UserType(c.field, c.typed);
            // The typed field is left by moving to another one; the observation moves to
            // kTaxPayDetail, since it cannot be left for itself.
            s.UserFocus(std::string(c.field) == W::kObservation ? W::kTaxPayDetail
                                                                : W::kObservation);
            shown = s.Text(c.field);
        });
        OpenNewDeed();
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        EXPECT_EQ(host.MessageTexts()[0], c.message);
        EXPECT_EQ(shown, c.shownAfter);
    }
}

// With the download page set, the outdated-parameters sentence names it.
TEST_F(DeedPanelTest, OutdatedParametersNameTheDownloadPageWhenOneIsSet) {
    // The settings file is pointed at a temporary one holding the download page, and pointed back
    // right after the panel closes, before the message is checked.
    testing::TempDir settingsDir;
    const std::string previous = SettingsFile();
    SetSettingsFile(settingsDir.file("kodavi.INI"));
    ASSERT_TRUE(SaveSetting("ORV", "PaginaDescargas", "https://fiscorra.example/descargas"));
    testing::ScriptedHost host;
    host.OnScreen("WESCRITURAS", [&](Screen& s) { Enter(s, W::kDeedDate, "02/01/2025"); });
    OpenNewDeed();
    SetSettingsFile(previous);
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    // The page follows a colon at the end of the same sentence that otherwise ends with a period.
    EXPECT_EQ(host.MessageTexts()[0],
              "Parametros desactualizados para el testimonio que se esta intentando ingresar, "
              "Por favor actualice los parametros, puede descargarlos desde la pagina de la "
              "Dirección General de Fiscorra: https://fiscorra.example/descargas");
}

// Number 123 is already stored; leaving the deed date 01/03/2024 finds it. The message names the
// number, the number is cleared, and the exists flag is left empty.
TEST_F(DeedPanelTest, ADuplicateNumberIsClearedWhenTheDeedDateIsLeft) {
    testing::ScriptedHost host;
    SaveNewDeed(host);
    host.messages.clear();
    DeedPanelHeader after;
    std::string exists;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "123", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        after = Panel(s).Header();
        exists = Panel(s).ExistsFlag();
    });
    OpenNewDeed();
    ASSERT_FALSE(host.MessageTexts().empty());
    EXPECT_EQ(host.MessageTexts()[0],
              "La declaración Nro. 123 ya existe, por favor ingrese un nuevo número");
    EXPECT_TRUE(after.escritura.isZero());
    EXPECT_EQ(exists, "");
}

TEST_F(DeedPanelTest, TypeThreeTakesBookAndFolioAndItsCertificationDate) {
    testing::ScriptedHost host;
    DeedPanelHeader after;
    std::vector<std::string> msgs;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Otros Trámites");
        s.UserFocus(W::kObservation);
        s.UserFocus(W::kBook);
        EXPECT_TRUE(s.Visible(W::kBook));
        EXPECT_FALSE(s.Visible(W::kNumber));
        EXPECT_EQ(s.Text("Lbl_nroescritura"), "Libro/Folio *");
        Enter(s, W::kBook, "1234", W::kFolio);
        Enter(s, W::kFolio, "45", W::kDeedDate);
        EXPECT_EQ(s.Text(W::kBook), "1234");
        EXPECT_EQ(s.Text(W::kFolio), "45");
        Enter(s, W::kDeedDate, "01/03/2024", W::kCertDate);
        EXPECT_FALSE(s.Locked(W::kCertDate));
        // 28/02/2011 lies before the system's start and gives the first message. 29/02/2024 lies
        // before the deed date of 01/03/2024, so the deed date is taken and the second message
        // shows.
        Enter(s, W::kCertDate, "28/02/2011");
        Enter(s, W::kCertDate, "29/02/2024");
        after = Panel(s).Header();
    });
    OpenNewDeed();
    // Book and folio are packed into one number, book × 10000 + folio: 1234 and 45 give 12340045.
    // The folio is kept as four digits, "0045".
    EXPECT_EQ(after.escritura, Money::fromInt(1234 * 10000 + 45));
    EXPECT_EQ(after.libro, "1234");
    EXPECT_EQ(after.folio, "0045");
    EXPECT_EQ(after.fechaCer, Ymd(2024, 3, 1));  // before the deed date: the deed date
    const auto m = host.MessageTexts();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0],
              "No podría haber una certificación con fecha mayor a la actual, o menor al inicio "
              "del sistema (01/03/2011)");
    EXPECT_EQ(m[1],
              "No podría haber una certificación con fecha anterior a la del acto, se toma la "
              "fecha del acto");
}

// On a new declaration the next type chosen locks the type list, and takes it
// out of the tab order, once a deed number (or a type-3 book or folio) is
// entered; otherwise the list stays free and in the tab order.
TEST_F(DeedPanelTest, ATypeChosenAfterTheNumberLocksTheTypeList) {
    // One case: whether type 3 ("Otros Trámites") is chosen first, so that book and folio replace
    // the number; the field filled before the type is chosen again; and whether the list must end
    // up locked.
    const struct {
        const char* name;
        bool typeThree;
        const char* field;  // entered before the type is chosen again, or nullptr
        const char* typed;
        bool locked;
    } cases[] = {
        {"nothing entered", false, nullptr, "", false},
        {"a deed number", false, W::kNumber, "10", true},
        {"a type-3 book", true, W::kBook, "12", true},
        {"a type-3 folio", true, W::kFolio, "7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedHost host;
        // The flags start opposite to the expected ones, so a script that never ran fails the
        // checks.
        bool locked = !c.locked, tabStop = c.locked;
        std::string backFromFirstBox;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            const auto choose = [&](const char* type) {
                s.UserFocus(W::kType);
                s.UserType(W::kType, type);
                s.UserFocus(W::kObservation);
            };
            if (c.typeThree) choose("Otros Trámites");
            if (c.field) Enter(s, c.field, c.typed);
            choose(c.typeThree ? "Escritura" : "Bis");
            locked = s.Locked(W::kType);
            tabStop = s.TabStop(W::kType);
            // Shift+Tab from the box after the list.
            s.UserFocus(s.Visible(W::kNumber) ? W::kNumber : W::kBook);
            s.SendTab(/*backward=*/true);
            backFromFirstBox = s.FocusedControl();
        });
        OpenNewDeed();
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(tabStop, !c.locked);
        // Shift+Tab from the first box lands on the type list only while the list is still in the
        // tab order.
        EXPECT_EQ(backFromFirstBox == W::kType, !c.locked) << backFromFirstBox;
    }
}

// The deed is stored directly through deed_save from the working tables, not through the panel,
// then opened in both "M" and "V". Either way the packed 12340045 shows as book 1234 and folio 45,
// both locked.
TEST_F(DeedPanelTest, ATypeThreeDeedShowsItsFourDigitBookWhenOpenedAgain) {
    testing::ScriptedHost host;
    // The working tables are emptied before the sample deed's rows are put in them.
    working_tables_clear::Execute(db());
    deed_fixtures::FillWorkingDeed(db(), 2, 1, 1);
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.tipoTr = 3;
    h.escritura = Money::fromInt(1234 * 10000 + 45);
    Money key;
    std::string answer;
    deed_save::Execute(db(), key, h, answer);
    ASSERT_EQ(answer, "T");
    for (const char* m : {"M", "V"}) {
        SCOPED_TRACE(m);
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            EXPECT_EQ(s.Text(W::kBook), "1234");
            EXPECT_EQ(s.Text(W::kFolio), "45");
            EXPECT_TRUE(s.Locked(W::kBook));
            EXPECT_TRUE(s.Locked(W::kFolio));
        });
        Money k = key;
        std::string mode = m;
        ScreenInstance<DeedPanel>().VNObjDsp(k, mode);
    }
}

// --- Confirmation -------------------------------------------------------------------

struct ConfirmCase {
    // setUp brings the panel to a state that must be refused; message is the only text Btn_enter
    // may raise.
    const char* name;
    std::function<void(DeedPanelTest&, Screen&)> setUp;
    const char* message;
};

// partiesAndAnAct is a static local, so the case lambdas can call it without capturing anything.
TEST_F(DeedPanelTest, ConfirmationRefusalsShowTheLastFailingCheck) {
    // The deed numbered and dated 01/03/2024 with seller, buyer and one act
    // entered through the grid buttons, which most refusal cases build on.
    static const auto partiesAndAnAct = [](DeedPanelTest& t, Screen& s, const char* number) {
        t.QueueSellerAndBuyer();
        t.acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
        Enter(s, W::kNumber, number, W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_impuestomas");
    };
    const ConfirmCase cases[] = {
        {"empty deed date and no acts", [](DeedPanelTest&, Screen&) {},
         "Atención: Revise el ingreso de impuestos"},
        {"a party without its counterpart",
         [](DeedPanelTest& t, Screen& s) {
             t.parties.push_back({.person = t.seller_, .name = "GOMEZ ANA"});
             t.acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
             Enter(s, W::kNumber, "77", W::kDeedDate);
             Enter(s, W::kDeedDate, "01/03/2024");
             s.UserClick("Btn_contratantemas");
             s.UserClick("Btn_impuestomas");
         },
         "Atención: Revise el ingreso de contratantes"},
        {"a party without CUIT",
         [](DeedPanelTest& t, Screen& s) {
             // The buyer's CUIT is zeroed before the parties are added; after each case the loop
             // gives every contributor a non-zero CUIT again.
             t.db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosCUIT = 0 "
                            "WHERE ContribuyentesSellosid = ?",
                            {Value(static_cast<long long>(t.buyer_.raw() / Money::kScale))});
             partiesAndAnAct(t, s, "77");
         },
         "Atención: Contratante sin CUIT/CUIL, PEREZ LUIS Siempre es necesario que el "
         "contratante tenga Nro. CUIL, con excepción del Mandatario y Requirente que solo "
         "necesitan DNI"},
        {"a number equal to the year",
         [](DeedPanelTest& t, Screen& s) {
             // 2024 is the year of the deed date 01/03/2024, which this rule refuses as a number.
             partiesAndAnAct(t, s, "2024");
         },
         "Atención: El número de la escritura no puede ser igual al año de la escritura"},
        {"a foreign deed without foreign agent",
         [](DeedPanelTest& t, Screen& s) {
             s.UserFocus(W::kType);
             s.UserType(W::kType, "Escritura Foranea");
             s.UserFocus(W::kNumber);
             EXPECT_TRUE(s.Visible(W::kForeign));
             partiesAndAnAct(t, s, "77");
         },
         "Atención: Se trata de una escritura foranea, debe existir un agente foraneo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedHost host;
        DeedMode after = DeedMode::View;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            c.setUp(*this, s);
            host.messages.clear();
            s.UserClick("Btn_enter");
            after = Panel(s).PanelMode();
        });
        OpenNewDeed();
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        EXPECT_EQ(host.MessageTexts()[0], c.message);
        // A refused confirmation leaves the panel in Add and stores no declaration.
        EXPECT_EQ(after, DeedMode::Add);
        EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 0);
        // Unused queued answers, the CUITs and the stored rows are reset, so each case starts from
        // the same state.
        parties.clear();
        acts.clear();
        db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosCUIT = ?",
                     {Value(Money::fromInt(20333333330))});
        db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS");
    }
}

TEST_F(DeedPanelTest, ADuplicateAtConfirmationIsRefused) {
    testing::ScriptedHost host;
    SaveNewDeed(host);
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        // The date first, then the number: the date's search does not see it.
        Enter(s, W::kDeedDate, "01/03/2024", W::kNumber);
        Enter(s, W::kNumber, "123", W::kObservation);
        QueueSellerAndBuyer();
        acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_impuestomas");
        host.messages.clear();
        s.UserClick("Btn_enter");
        EXPECT_EQ(Panel(s).PanelMode(), DeedMode::Add);
    });
    OpenNewDeed();
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_EQ(host.MessageTexts()[0],
              "Atención: Ya existe una escritura con ese Año/Número/Agente Respnsable");
    // Only the first declaration stays stored.
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 1);
}

// A foreign deed is the same deed only with the same foreign agent. Foreign
// agents are registered as the registration panel does, without a number
// (a typed one becomes 0): the search looks for the agent chosen, when its
// list is left after the number and date and at confirmation, whatever its
// number.
TEST_F(DeedPanelTest, AForeignDeedIsADuplicateOnlyWithTheSameForeignAgent) {
    testing::ScriptedHost host;
    using A = NewAgentPanel;
    // registerForeign adds a person and registers it through NewAgentPanel with "INS" and the
    // condition "Foraneo". It returns the person's id, which StAgenteForaneoId is compared with
    // below.
    const auto registerForeign = [&](const std::string& name, const char* typedNumber) {
        const Money person = deed_fixtures::AddPerson(db(), name);
        host.OnScreen(A::kCode, [typedNumber](Screen& s) {
            s.UserType(A::kNumber, typedNumber);
            s.UserType(A::kRegister, "7");
            s.UserFocus(A::kCondition);
            s.UserType(A::kCondition, "Foraneo");
            s.UserFocus(A::kRegime);
            s.UserClick("Btn_aceptar");
        });
        Money id = person;
        std::string action = "INS";
        ScreenInstance<A>().VNObjDsp(id, action);
        return person;
    };
    const Money one = registerForeign("FORANEO UNO", "77");
    const Money two = registerForeign("FORANEO DOS", "78");
    ASSERT_EQ(host.MessageTexts(), std::vector<std::string>(2, "Agente ingresado correctamente"));
    auto numbers = db().Select(
        "SELECT AgentesSellosNroInscripcion FROM AGENTESSELLOS WHERE AgentessellosId IN (?, ?)",
        {Value(one), Value(two)});
    // Both rows are read in turn; each registration number comes back as zero Money, whatever
    // number was typed.
    for (int n = 0; n < 2; ++n, numbers->MoveNext()) {
        ASSERT_FALSE(numbers->Eof());
        EXPECT_EQ(numbers->Get(0).toMoney(), Money());
    }

    // Type 2, number 10, 01/03/2024 and the foreign agent, in the panel's
    // own order (the foreign agent last), or with the foreign agent first
    // and the date before the number (no search on leaving a field sees
    // them all); then parties and an act, and confirmed. The messages shown
    // before "Confirmar", and all of them.
    enum class Order { Panel, ForeignFirstDateBeforeNumber };
    struct Shown {
        std::vector<std::string> beforeConfirm, all;
    };
    // foreignDeed types a foreign deed numbered 10 of 01/03/2024 for the named agent, in the given
    // order. It then adds two parties and an act and confirms. The queues are emptied afterwards,
    // so a refused deed leaves no answers for the next one.
    const auto foreignDeed = [&](const char* foreign, Order order) {
        Shown shown;
        host.OnScreen("WESCRITURAS", [&, foreign, order](Screen& s) {
            s.UserFocus(W::kType);
            s.UserType(W::kType, "Escritura Foranea");
            if (order == Order::Panel) {
                s.UserFocus(W::kNumber);
                Enter(s, W::kNumber, "10", W::kDeedDate);
                Enter(s, W::kDeedDate, "01/03/2024", W::kForeign);
                s.UserType(W::kForeign, foreign);
                s.UserFocus(W::kObservation);
            } else {
                s.UserFocus(W::kForeign);
                s.UserType(W::kForeign, foreign);
                Enter(s, W::kDeedDate, "01/03/2024", W::kNumber);
                Enter(s, W::kNumber, "10", W::kObservation);
            }
            shown.beforeConfirm = host.MessageTexts();
            QueueSellerAndBuyer();
            acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
            s.UserClick("Btn_contratantemas");
            s.UserClick("Btn_contratantemas");
            s.UserClick("Btn_impuestomas");
            s.UserClick("Btn_enter");
        });
        // Cleared before opening, so beforeConfirm and all hold only this deed's texts.
        host.messages.clear();
        OpenNewDeed();
        parties.clear();
        acts.clear();
        shown.all = host.MessageTexts();
        return shown;
    };
    const std::vector<std::string> saved{"Datos guardados con éxito"};
    // The first deed for FORANEO UNO is stored, with only the success message.
    EXPECT_EQ(foreignDeed("FORANEO UNO", Order::Panel).all, saved);
    // The same foreign agent: refused when its list is left, before the
    // parties and acts are entered ...
    const Shown onLeaving = foreignDeed("FORANEO UNO", Order::Panel);
    EXPECT_EQ(onLeaving.beforeConfirm,
              std::vector<std::string>{
                  "La declaración Nro. 10 ya existe, por favor ingrese un nuevo número"});
    // ... and at confirmation, naming the foreign agent.
    EXPECT_EQ(foreignDeed("FORANEO UNO", Order::ForeignFirstDateBeforeNumber).all,
              std::vector<std::string>{
                  "Atención: Ya existe una escritura con ese Año/Número/Agente Foraneo"});
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 1);
    // Another foreign agent, with the same number 0: another deed, on
    // leaving its list and at confirmation.
    EXPECT_EQ(foreignDeed("FORANEO DOS", Order::Panel).all, saved);
    // The second agent's deed is deleted, so the other order can store it again without meeting
    // itself.
    db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS WHERE StAgenteForaneoId = ?", {Value(two)});
    EXPECT_EQ(foreignDeed("FORANEO DOS", Order::ForeignFirstDateBeforeNumber).all, saved);
    auto q = db().Select(
        "SELECT StAgenteForaneoId FROM DECJURESCRIBANOSSELLOS ORDER BY DecJurEscribanosSellosid");
    std::vector<Money> foreign;
    for (; !q->Eof(); q->MoveNext()) foreign.push_back(q->Get(0).toMoney());
    // Two declarations remain, in id order: the first agent's and the second's.
    EXPECT_EQ(foreign, (std::vector<Money>{one, two}));
}

TEST_F(DeedPanelTest, ASaveTheStoreRefusesLeavesThePanelEditing) {
    testing::ScriptedHost host;
    DeedMode after = DeedMode::View;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        // No number: the panel lets it through (a new declaration carries the
        // procedure flag) and the store refuses it.
        QueueSellerAndBuyer();
        Enter(s, W::kDeedDate, "01/03/2024");
        acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        // Without a number no act panel opens; add the act directly.
        working_act_add::Execute(db(), Act(100, M(10), M(1), 0, 0));
        host.messages.clear();
        s.UserClick("Btn_enter");
        after = Panel(s).PanelMode();
    });
    Money key;
    std::string mode = "A";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
    // No act panel was called, since no number was typed; the act came in through working_act_add.
    EXPECT_TRUE(actCalls.empty());
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_EQ(host.MessageTexts()[0], "No ha ingresado número de escritura");
    EXPECT_EQ(after, DeedMode::Add);
    // The mode and key handed back stay as they were given: "A" and zero.
    EXPECT_EQ(mode, "A");
    EXPECT_TRUE(key.isZero());
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 0);
}

// how 0 presses Enter in the acts grid and how 1 double-clicks it. Both reach the confirmation,
// whose refusal on an empty deed is the taxes message.
TEST_F(DeedPanelTest, EnterOrADoubleClickInAGridConfirms) {
    for (int how = 0; how < 2; ++how) {
        testing::ScriptedHost host;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            s.UserFocus(W::kActsGrid);
            if (how == 0) s.UserKey(keys::Enter);
            else s.UserDoubleClick(W::kActsGrid);
        });
        OpenNewDeed();
        ASSERT_EQ(host.MessageTexts().size(), 1u) << how;
        EXPECT_EQ(host.MessageTexts()[0], "Atención: Revise el ingreso de impuestos");
    }
}

// --- Opening ---------------------------------------------------------------------------

TEST_F(DeedPanelTest, OpeningWithoutParametersOrAgentClosesWithItsMessage) {
    {
        testing::ScriptedHost host;
        // Agent 0 in the parameters leaves no active agent, so the panel shows its message on
        // opening and closes.
        db().Execute("UPDATE PARAMETROS SET ParametrosAgente = 0");
        OpenNewDeed();
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        EXPECT_EQ(host.MessageTexts()[0],
                  "No existe un agente activo logueado, por favor pruebe nuevamente reiniciando "
                  "el programa");
    }
    {
        testing::ScriptedHost host;
        // The working tables are filled before the parameters are deleted, so the counts below
        // show that opening emptied them.
        deed_fixtures::FillWorkingDeed(db(), 1, 0, 1);
        db().Execute("DELETE FROM PARAMETROS");
        OpenNewDeed();
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        EXPECT_EQ(host.MessageTexts()[0],
                  "No existen valores en la tabla de parametros, por favor asignelos desde la "
                  "pantalla de parametros, para poder continuar");
        // The working tables were emptied all the same.
        EXPECT_EQ(deed_fixtures::Count(db(), "TMPIMPUESTOS"), 0);
        EXPECT_EQ(deed_fixtures::Count(db(), "TMPCONTRATANTES"), 0);
    }
}

// --- Acts ---------------------------------------------------------------------------

TEST_F(DeedPanelTest, ACancelledActAddsNothingAndLeavesTheValuationFlag) {
    testing::ScriptedHost host;
    DeedPanelHeader after;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        // No act panel without a number.
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_impuestomas");
        EXPECT_TRUE(actCalls.empty());
        Enter(s, W::kNumber, "55", W::kObservation);
        // This answer is cancelled ("T") and carries valuation flag 1; neither the act nor the
        // flag may reach the deed.
        acts.push_back({.cancel = "T", .act = Act(100, M(10), M(1), 0, 0), .valuation = 1});
        s.UserClick("Btn_impuestomas");
        after = Panel(s).Header();
    });
    OpenNewDeed();
    EXPECT_EQ(actCalls.size(), 1u);
    EXPECT_EQ(deed_fixtures::Count(db(), "TMPIMPUESTOS"), 0);
    // vanInm stays 0: a cancelled act sets no valuation flag.
    EXPECT_EQ(after.vanInm, 0);
}

// A property with partida 1001 and an act tied to it by a share row are entered. Removing the
// property, answered Yes, also removes the act and brings the tax back to zero.
TEST_F(DeedPanelTest, DeletingAPropertyAsksAndTakesItsActs) {
    testing::ScriptedHost host;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        QueueProperty();
        Enter(s, W::kNumber, "123", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_inmueblemas");
        QueueTwoActs();
        s.UserClick("Btn_impuestomas");
        // The act of the property (its share, as the act panel writes it).
        WorkingShare share;
        // The share carries act code 100, act number 1, and the property's partida and
        // certificate, which ties the act to that property.
        share.side = "I";
        share.code = 100;
        share.partida = Money::fromInt(1001);
        share.certificado = Money::fromInt(2001);
        share.actoNro = Money::fromInt(1);
        working_share_add::Execute(db(), share);
        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_inmueblemenos");
        EXPECT_EQ(Panel(s).GridFor(W::kPropertiesGrid)->RowCount(), 0);
        EXPECT_EQ(Panel(s).GridFor(W::kActsGrid)->RowCount(), 0);
        EXPECT_EQ(Panel(s).Header().taf, M(0));
    });
    OpenNewDeed();
    // The exact text, including the padding before 1001, must match.
    const auto question = std::find_if(host.messages.begin(), host.messages.end(), [](const auto& m) {
        return m.text ==
               "Se borraran los actos que contengan la partida       1001, Desea Continuar?";
    });
    ASSERT_NE(question, host.messages.end());
    // No is the default: Enter alone deletes nothing.
    EXPECT_EQ(question->buttons, MsgButtons::YesNoDefaultNo);
}

// --- Liquidation -----------------------------------------------------------------------

TEST_F(DeedPanelTest, TheCollegeContributionEndsAfterItsCutOverDate) {
    // Today and the parameters' date are moved into 2019, so deed dates in May 2019 are accepted.
    FixedClock clock(Ymd(2019, 5, 20));
    db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?", {Value(Ymd(2019, 1, 2))});
    testing::ScriptedHost host;
    std::vector<Money> contributions;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "08/05/2019");
        acts.push_back({.act = Act(100, M(1000), M(0), 0, 0)});
        s.UserClick("Btn_impuestomas");
        contributions.push_back(Panel(s).Header().cef);
        // A deed date change asks about the acts; keep them.
        host.answers.push_back(MsgAnswer::No);
        Enter(s, W::kDeedDate, "09/05/2019");
        contributions.push_back(Panel(s).Header().cef);
        host.answers.push_back(MsgAnswer::No);
        Enter(s, W::kDeedDate, "08/05/2019");
        contributions.push_back(Panel(s).Header().cef);
    });
    OpenNewDeed();
    // On a tax of 1000, a deed dated 08/05/2019 carries 20 (the fixture's ParametrosPorcEscribanos
    // is 2) and one dated 09/05/2019 carries none. Going back to 08/05 gives 20 again, so the
    // cut-over falls between those two days.
    EXPECT_EQ(contributions, (std::vector<Money>{M(20), M(0), M(20)}));
}

TEST_F(DeedPanelTest, WithoutADueDateNoInterestIsCharged) {
    // The calendar ends with 2024: a deed of 2025 gets no due date.
    FixedClock clock(Ymd(2025, 4, 15));
    db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?", {Value(Ymd(2025, 1, 2))});
    testing::ScriptedHost host;
    DeedPanelHeader after;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "03/03/2025");
        acts.push_back({.act = Act(100, M(1000), M(100), 1, 1)});
        s.UserClick("Btn_impuestomas");
        after = Panel(s).Header();
    });
    OpenNewDeed();
    EXPECT_TRUE(after.vencimiento.isEmpty());
    EXPECT_EQ(after.interesA, M(0));
    EXPECT_EQ(after.interesT, M(0));
    // tgf is the bare tax of 1000 plus the fee of 100, with no interest added.
    EXPECT_EQ(after.tgf, M(1100));
}

// Shown when counting working days from a date runs past the calendar held in the database.
constexpr const char* kCalendarShort =
    "El calendario de días laborables no alcanza la fecha de vencimiento, por favor actualice "
    "los parametros";
// Asked when the deed date changes while acts are entered; the queued answer decides whether the
// acts stay.
constexpr const char* kActsQuestion =
    "Atención !! al cambiar la fecha de la escritura, debera reingresar los actos, desea "
    "continuar?";

// Counts how many times one text was shown.
int Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

TEST_F(DeedPanelTest, DueDatesAreCountedForTheDatesOnScreen) {
    // The calendar holds 2024; today is its last day. A deed first dated
    // 02/09/2024 (its due dates counted, an act with interest added) is
    // dated again.
    FixedClock clock(Ymd(2024, 12, 31));
    // counted runs working_days over the same calendar the panel uses, so the expected due dates
    // come from the same count.
    auto counted = [&](Date start, int days) {
        Date d;
        working_days::Execute(db(), start, Money::fromInt(days), d);
        return d;
    };
    const struct {
        const char* name;
        const char* typed;
        Date deed;
        bool reached;
    } cases[] = {
        {"inside the calendar", "01/03/2024", Ymd(2024, 3, 1), true},
        {"before the calendar's first day", "15/03/2023", Ymd(2023, 3, 15), false},
        {"too near its end", "20/12/2024", Ymd(2024, 12, 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedHost host;
        host.answers.push_back(MsgAnswer::No);  // the acts stay when the date changes
        DeedPanelHeader first, after;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            Enter(s, W::kNumber, "10", W::kDeedDate);
            Enter(s, W::kDeedDate, "02/09/2024");
            acts.push_back({.act = Act(100, M(10000), M(0), 1, 0)});
            s.UserClick("Btn_impuestomas");
            first = Panel(s).Header();
            Enter(s, W::kDeedDate, c.typed);
            after = Panel(s).Header();
        });
        OpenNewDeed();
        // The first date's due date is 15 working days on, and interest is charged because today,
        // 31/12/2024, is past it.
        ASSERT_EQ(first.vencimiento, counted(Ymd(2024, 9, 2), 15));
        ASSERT_GT(first.interesA, M(0));
        EXPECT_EQ(after.fechaEsc, c.deed);
        // The question is asked once, on the second date; the first date was typed before any act.
        EXPECT_EQ(Count(host.MessageTexts(), kActsQuestion), 1);
        if (c.reached) {
            EXPECT_EQ(after.vencimiento, counted(c.deed, 15));
            EXPECT_EQ(after.vtoPres, counted(c.deed, 10));
            EXPECT_EQ(Count(host.MessageTexts(), kCalendarShort), 0);
        } else {
            EXPECT_TRUE(after.vencimiento.isEmpty());
            EXPECT_TRUE(after.vtoPres.isEmpty());
            EXPECT_EQ(after.interesA, M(0));  // nothing is charged from a date not found
            EXPECT_EQ(Count(host.MessageTexts(), kCalendarShort), 1);
        }
    }
}

// For a type-3 deed the certification date sets vtoPres, 15 working days on. One too near the
// calendar's end leaves vtoPres empty and shows the calendar message, while vencimiento, counted
// from the deed date, stays.
TEST_F(DeedPanelTest, TheCertificationRoadCountsItsDueDateTheSameWay) {
    FixedClock clock(Ymd(2024, 12, 31));
    testing::ScriptedHost host;
    DeedPanelHeader inside, beyond;
    int shortAfterDeedDate = -1;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Otros Trámites");
        s.UserFocus(W::kObservation);
        Enter(s, W::kBook, "12", W::kFolio);
        Enter(s, W::kFolio, "3", W::kDeedDate);
        Enter(s, W::kDeedDate, "02/09/2024", W::kCertDate);
        // 02/09/2024 fits the calendar, so leaving the deed date shows no calendar message.
        shortAfterDeedDate = Count(host.MessageTexts(), kCalendarShort);
        Enter(s, W::kCertDate, "03/09/2024");
        inside = Panel(s).Header();
        Enter(s, W::kCertDate, "20/12/2024");
        beyond = Panel(s).Header();
    });
    OpenNewDeed();
    EXPECT_EQ(shortAfterDeedDate, 0);
    Date counted;
    working_days::Execute(db(), Ymd(2024, 9, 3), Money::fromInt(15), counted);
    EXPECT_EQ(inside.vtoPres, counted);
    EXPECT_TRUE(beyond.vtoPres.isEmpty());
    EXPECT_FALSE(beyond.vencimiento.isEmpty());  // the deed date's own stays
    EXPECT_EQ(Count(host.MessageTexts(), kCalendarShort), 1);
}

// A tax payment of 100 and a fee payment of 20 cover the whole act, and the negative folios fall
// back to 0, so both the grand total and the deposit fall to 0.
TEST_F(DeedPanelTest, APaymentOnAccountLargerThanTheTaxLeavesNothingToDeposit) {
    testing::ScriptedHost host;
    DeedPanelHeader after;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        acts.push_back({.act = Act(100, M(100), M(20), 1, 1)});
        s.UserClick("Btn_impuestomas");
        Enter(s, W::kTaxPayDate, "01/03/2024");
        Enter(s, W::kTaxPay, "100");
        Enter(s, W::kFeePay, "20");
        Enter(s, W::kTaxFolios, "-1");
        after = Panel(s).Header();
    });
    OpenNewDeed();
    EXPECT_EQ(after.aCtaAlic, M(100));
    EXPECT_EQ(after.tFojasI, M(0));
    EXPECT_EQ(after.tgf, M(0));
    EXPECT_EQ(after.aDep, M(0));
}

// --- Currency and rate -----------------------------------------------------------------

class DeedCurrencyTest : public DeedPanelTest {
protected:
    DeedCurrencyTest() {
        // The working day before Friday 01/03/2024 is Thursday 29/02; two
        // rows for the day: the later one counts.
        AddDollar(db(), {{Ymd(2024, 2, 29), M(840)},
                         {Ymd(2024, 2, 29), M(850)},
                         {Ymd(2024, 3, 1), M(900)}});
    }
};

TEST_F(DeedCurrencyTest, AForeignCurrencyTakesTheRateOfTheWorkingDayBefore) {
    testing::ScriptedHost host;
    std::vector<Money> rates;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        rates.push_back(Panel(s).Header().monedaCotizacion);
        EXPECT_EQ(s.Text(W::kRate), "850.000");
        // A new deed date takes the rate of its own day before (04/03 is a
        // Monday: Friday 01/03).
        Enter(s, W::kDeedDate, "04/03/2024");
        rates.push_back(Panel(s).Header().monedaCotizacion);
        // Back to pesos: 1.
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "PESOS");
        s.UserFocus(W::kObservation);
        rates.push_back(Panel(s).Header().monedaCotizacion);
    });
    OpenNewDeed();
    // One rate per change: 850 (the later row of 29/02), 900 (the rate of 01/03 for 04/03) and 1
    // (pesos); no change shows a message.
    EXPECT_EQ(rates, (std::vector<Money>{M(850), M(900), M(1)}));
    EXPECT_TRUE(host.MessageTexts().empty());
}

// 11/03/2024 has no dollar rate for its working day before. The panel shows the missing-rate
// message, then opens TCOTIZACIONES on a row dated 08/03/2024, where 870 is typed and becomes the
// deed's rate.
TEST_F(DeedCurrencyTest, AMissingRateIsAskedForThroughTheRateScreen) {
    testing::ScriptedHost host;
    // The rate screen opens on the row just added for Friday 08/03, the
    // working day before; the user types the rate.
    std::string rateDate;
    host.OnScreen("TCOTIZACIONES", [&](Screen& s) {
        rateDate = s.Text(ExchangeRateEntry::kDate);
        s.UserFocus(ExchangeRateEntry::kAmount);
        s.UserType(ExchangeRateEntry::kAmount, "870");
        s.UserClick("Btn_enter");
    });
    Money rate;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "11/03/2024");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        rate = Panel(s).Header().monedaCotizacion;
    });
    OpenNewDeed();
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_EQ(host.MessageTexts()[0],
              "Atención!!!, Debe actualizar la tabla de monedas, por favor ingrese la cotización "
              "a la fecha 11/03/24");
    EXPECT_EQ(rateDate, "08/03/2024");
    EXPECT_EQ(rate, M(870));
}

TEST_F(DeedCurrencyTest, DecliningTheRateQuestionKeepsTheActsAndTheCurrency) {
    testing::ScriptedHost host;
    DeedPanelHeader after;
    int actRows = -1;
    std::vector<std::string> asked;
    // answer registers a WDIALOGO script that records the question's text and clicks the given
    // button.
    const auto answer = [&](const char* button) {
        host.OnScreen("WDIALOGO", [&asked, button](Screen& d) {
            asked.push_back(d.Text("Txtmsg"));
            d.UserClick(button);
        });
    };
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        acts.push_back({.act = Act(100, M(100), M(0), 0, 0)});
        s.UserClick("Btn_impuestomas");
        answer("Btn_cancel");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        after = Panel(s).Header();
        actRows = Panel(s).GridFor(W::kActsGrid)->RowCount();
        // Accepting deletes the acts and takes the new rate.
        answer("Btn_enter");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        EXPECT_EQ(Panel(s).Header().monedaCotizacion, M(850));
        EXPECT_EQ(Panel(s).GridFor(W::kActsGrid)->RowCount(), 0);
    });
    OpenNewDeed();
    // With Btn_cancel, the currency and the rate stay at 1 and the act row remains.
    EXPECT_EQ(after.monedaId, M(1));
    EXPECT_EQ(after.monedaCotizacion, M(1));
    EXPECT_EQ(actRows, 1);
    EXPECT_EQ(asked, std::vector<std::string>(
                         2, "Cuando cambia la cotización de la moneda, deberá reingresar todos "
                            "los actos para que se actualicen con el nuevo valor de cotización. "
                            "¿Desea continuar?"));
}

TEST_F(DeedCurrencyTest, InModifyACurrencyChangeAsksAboutTheActsToo) {
    testing::ScriptedHost host;
    const Money first = SaveNewDeed(host);
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        W& p = Panel(s);
        // "F" declines the currency question, so the currency stays 1 and both acts remain. The
        // later "T" accepts it, taking the dollar at 850 and clearing the acts and the tax.
        host.AnswerDialog("F");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        EXPECT_EQ(p.Header().monedaId, M(1));
        EXPECT_EQ(p.GridFor(W::kActsGrid)->RowCount(), 2);
        host.AnswerDialog("T");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        EXPECT_EQ(p.Header().monedaId, M(2));
        EXPECT_EQ(p.Header().monedaCotizacion, M(850));
        EXPECT_EQ(p.GridFor(W::kActsGrid)->RowCount(), 0);
        EXPECT_EQ(p.Header().taf, M(0));
    });
    Money key = first;
    std::string mode = "M";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
    // Nothing was confirmed: the stored deed keeps its acts.
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSLINEAACT"), 2);
}

// Without a rate for the day the currency goes back to the one its rate
// belongs to, so a deed is never stored in one currency at another's rate.
TEST_F(DeedCurrencyTest, AMissingRateSendsTheCurrencyBackToTheOneItsRateBelongsTo) {
    // A third currency is added with no row in COTIZACIONES at all.
    auto mon = db().OpenTable("MONEDASELLOS");
    mon->AddNew();
    mon->Set("MonedaDescripcion", "EURO");  // currency 3: no rate at all
    mon->Update();
    testing::ScriptedHost host;
    std::vector<std::pair<Money, Money>> shown;  // currency and rate after each road
    std::vector<std::string> listed;
    const auto choose = [&](Screen& s, const char* currency) {
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, currency);
        s.UserFocus(W::kObservation);
        shown.emplace_back(Panel(s).Header().monedaId, Panel(s).Header().monedaCotizacion);
        listed.push_back(s.Text(W::kCurrency));
    };
    // Pesos to a dollar without a rate for 08/03, the rate screen closed
    // without an amount; then stored.
    host.OnScreen("TCOTIZACIONES", [](Screen& s) { s.UserClick("Btn_cancel"); });
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        QueueSellerAndBuyer();
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "11/03/2024");
        choose(s, "DOLAR");
        acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_impuestomas");
        s.UserClick("Btn_enter");
    });
    OpenNewDeed();
    // A dollar with its rate to a euro without one: back to the dollar.
    host.OnScreen("TCOTIZACIONES", [](Screen& s) { s.UserClick("Btn_cancel"); });
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        Enter(s, W::kNumber, "11", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        choose(s, "DOLAR");
        choose(s, "EURO");
    });
    OpenNewDeed();

    // Three changes: a dollar for 11/03 without a rate stays pesos at 1; a dollar for 01/03 takes
    // 850; a euro without a rate goes back to the dollar at 850.
    EXPECT_EQ(shown, (std::vector<std::pair<Money, Money>>{
                         {M(1), M(1)}, {M(2), M(850)}, {M(2), M(850)}}));
    EXPECT_EQ(listed, (std::vector<std::string>{"PESOS", "DOLAR", "DOLAR"}));
    ASSERT_EQ(actCalls.size(), 1u);
    // The act was liquidated at 1, the rate of the pesos the panel went back to, and the deed was
    // stored in pesos.
    EXPECT_EQ(actCalls[0].exchangeRate, M(1));
    auto q = db().Select("SELECT MonedaId, MonedaCotizacion FROM DECJURESCRIBANOSSELLOS");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toMoney(), M(1));
    EXPECT_EQ(q->Get(1).toMoney(), M(1));
    // The placeholders went with the closed rate screens.
    EXPECT_EQ(deed_fixtures::Count(db(), "COTIZACIONES"), 3);
}

// A new deed date whose day has no rate does not keep the rate of the day
// before: the rate is 0 and the confirmation refuses it.
TEST_F(DeedCurrencyTest, ADateWithoutARateLeavesNoRateAndTheSaveIsRefused) {
    // 870 is stored for 08/03, the working day before 11/03. The later date 12/03 needs 11/03's
    // rate, which is missing, and the rate screen is closed without one.
    AddDollarRate(db(), Ymd(2024, 3, 8), M(870));
    testing::ScriptedHost host;
    host.OnScreen("TCOTIZACIONES", [](Screen& s) { s.UserClick("Btn_cancel"); });
    DeedPanelHeader after;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        QueueSellerAndBuyer();
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "11/03/2024");
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserFocus(W::kObservation);
        EXPECT_EQ(s.Text(W::kRate), "870.000");
        // Tuesday 12/03: the rate of Monday 11/03, which nobody entered.
        Enter(s, W::kDeedDate, "12/03/2024");
        EXPECT_EQ(s.Text(W::kRate), "0.000");
        EXPECT_EQ(s.Text(W::kCurrency), "DOLAR");
        acts.push_back({.act = Act(100, M(10), M(1), 0, 0)});
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_impuestomas");
        host.messages.clear();
        s.UserClick("Btn_enter");
        after = Panel(s).Header();
    });
    OpenNewDeed();
    ASSERT_EQ(host.MessageTexts().size(), 1u);
    EXPECT_EQ(host.MessageTexts()[0],
              "Atención: La cotización de la moneda no puede ser menor que (Cero)");
    // After the refusal the header still shows a rate of 0, and no declaration is stored.
    EXPECT_EQ(after.monedaCotizacion, M(0));
    EXPECT_EQ(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOS"), 0);
}

// With the rate screen already open (from the currencies), the deed's call
// to it returns at once: the blank row added for it goes, the day has no
// rate, and the next deed of that day asks again.
TEST_F(DeedCurrencyTest, ABlankRateRowNeverStandsAsTheDaysRate) {
    testing::ScriptedHost host;
    std::vector<std::pair<Money, Money>> shown;
    // dollarDeed runs a deed panel with a number, the date 11/03/2024 and the dollar, recording
    // the currency and rate after the list is left.
    const auto dollarDeed = [&](const char* number) {
        host.OnScreen("WESCRITURAS", [&, number](Screen& s) {
            Enter(s, W::kNumber, number, W::kDeedDate);
            Enter(s, W::kDeedDate, "11/03/2024");
            s.UserFocus(W::kCurrency);
            s.UserType(W::kCurrency, "DOLAR");
            s.UserFocus(W::kObservation);
            shown.emplace_back(Panel(s).Header().monedaId, Panel(s).Header().monedaCotizacion);
        });
        OpenNewDeed();
    };
    // Both deeds are opened from inside the rate screen's script, so the rate screen is already
    // open when each deed calls it.
    host.OnScreen("TCOTIZACIONES", [&](Screen&) {
        dollarDeed("10");
        dollarDeed("11");
    });
    Money currency = M(2), key;
    ScreenMode mode = Mode::Insert;
    // The rate screen opens for currency 2 in insert mode, which runs the script above.
    ScreenInstance<ExchangeRateEntry>().VNObjDsp(currency, key, mode);

    const std::string missing =
        "Atención!!!, Debe actualizar la tabla de monedas, por favor ingrese la cotización a la "
        "fecha 11/03/24";
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{missing, missing}));
    // Each deed falls back to pesos at 1, so the second deed meets the same missing rate as the
    // first.
    EXPECT_EQ(shown, (std::vector<std::pair<Money, Money>>{{M(1), M(1)}, {M(1), M(1)}}));
    auto q = db().Select("SELECT COUNT(*) FROM COTIZACIONES WHERE CotizacionesImporte = ?",
                         {Value(Money())});
    // No COTIZACIONES row with a zero amount is left behind.
    EXPECT_EQ(q->Get(0).toInt(), 0);
}

TEST_F(DeedPanelTest, TheCalendarFillsADateFieldAndItsRuleRunsOnLeaving) {
    testing::ScriptedHost host;
    host.calendarAnswers.push_back(Ymd(2024, 3, 1));
    DeedPanelHeader after;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        // The mouse down on the deed date opens the calendar, which returns the queued 01/03/2024,
        // as calendarShown's one entry confirms.
        s.UserMouseDown(W::kDeedDate, 2);
        EXPECT_EQ(s.Text(W::kDeedDate), "01/03/2024");
        s.UserFocus(W::kObservation);
        after = Panel(s).Header();
    });
    OpenNewDeed();
    EXPECT_EQ(host.calendarShown.size(), 1u);
    EXPECT_EQ(after.fechaEsc, Ymd(2024, 3, 1));
    // Leaving the field runs the date rule, giving the due date 22/03/2024, as in the first test.
    EXPECT_EQ(after.vencimiento, Ymd(2024, 3, 22));
}

// --- Documents -------------------------------------------------------------------------

TEST_F(DeedPanelTest, DocumentsNeedASavedDeclaration) {
    testing::ScriptedHost host;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        // A new declaration whose save the store refused stays editing: the
        // documents' buttons stay off. Through the menu ids they answer.
        s.UserMenu("Imprimir");
        s.UserMenu("Boleta");
        s.UserMenu("ColegioEsc");
    });
    OpenNewDeed();
    // Each of the three menu ids answers with the same not-yet-saved message.
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>(3, "No ha grabado aún la escritura para poderla imprimir")));
}

TEST_F(DeedPanelTest, TheCertificateOpensOnTheStoredDeclaration) {
    testing::ScriptedHost host;
    const Money first = SaveNewDeed(host);
    bool opened = false;
    host.OnScreen("WBOLETADEPOSITO", [&](Screen&) { opened = true; });
    // Btn_deposito on the stored deed, opened in "V", opens WBOLETADEPOSITO.
    host.OnScreen("WESCRITURAS", [&](Screen& s) { s.UserClick("Btn_deposito"); });
    Money key = first;
    std::string mode = "V";
    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace kodavi::deed_panel
