// The record entries that, opened to delete a row, ask as they open (or, the
// persons' entry, on "Confirmar"): whatever the user does in the same breath
// as the answer (typed ahead of a busy program) starts nothing inside the
// rule that asked and does not close the window under it. What is stored and
// said is what the same answer given slowly gives. (This test program links
// every subsystem of the program.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agents/agent_entry.h"
#include "registries/currency_entry.h"
#include "registries/document_types.h"
#include "registries/exchange_rate_entry.h"
#include "registries/person_entry.h"
#include "runtime/screens/screen_mode.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/system/current_login.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/date.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "taxtables/act_type_entry.h"
#include "taxtables/capacity_entry.h"
#include "taxtables/exemption_entry.h"
#include "taxtables/fee_type_entry.h"
#include "taxtables/procedure_type_entry.h"
#include "taxtables/regime_entry.h"

namespace kodavi {
namespace {

// Answers every question (message box or yes/no dialog) yes or no, then runs
// what the user does behind the answer, before the rule that asked goes on.
class AnsweringHost : public testing::ScriptedHost {
public:
    AnsweringHost(bool yes, std::function<void()> behind) : yes_(yes), behind_(std::move(behind)) {
        // More dialogs than any entry asks.
        for (int i = 0; i < 3; ++i)
            OnScreen("WDIALOGO", [this](Screen& d) {
                // Confirmar answers yes and cancel answers no. The input behind then runs while
                // the rule that opened the dialog is still waiting on it.
                d.UserClick(yes_ ? "Btn_enter" : "Btn_cancel");
                if (behind_) behind_();
            });
    }
    MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& title) override {
        // Only yes/no button sets count as questions. Plain messages get no answer pushed and no
        // input behind them.
        const bool question = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ||
                              buttons == MsgButtons::YesNoCancel;
        // The answer goes to the front of `answers` before the base host is asked, so this
        // question is answered yes or no as the case says.
        if (question) answers.push_front(yes_ ? MsgAnswer::Yes : MsgAnswer::No);
        const MsgAnswer answer = ScriptedHost::Message(text, buttons, icon, title);
        // The input behind runs after the answer is chosen but before Message returns, which is
        // when input typed ahead would arrive.
        if (question && behind_) behind_();
        return answer;
    }

private:
    bool yes_;
    std::function<void()> behind_;
};

struct EntryCase {
    const char* what;
    const char* table;                     // its rows are compared
    const char* key;                       // the condition of the row to delete, on `values`
    const char* row;                       // its INSERT
    std::vector<Value> values;             // the INSERT's parameters, the key's first
    // Gives the entry's screen instance, so that the input behind can be aimed at it before the
    // entry opens.
    std::function<Screen&()> screen;
    std::function<void()> open;            // opens the entry to delete the row
    std::function<void(Screen&)> reach;    // what brings the question once it waits, if anything
};

// A text box of the entry, to type into and move the focus to.
std::string ATextBox(Screen& s) {
    // Keeps the last visible text box in control order. If the entry shows none, it returns an
    // empty name.
    std::string last;
    for (const auto& c : s.View().controls)
        if (c.kind == ControlKind::TextBox && c.visible) last = c.name;
    return last;
}

// Compared whole with ==, so a run with input behind the answer must match the slow run in stored
// rows, messages and whether the entry closed itself.
struct Outcome {
    std::vector<std::string> rows, messages;
    bool closed = false;
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print an Outcome in a failed comparison.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "rows " << ::testing::PrintToString(o.rows) << ", messages "
        << ::testing::PrintToString(o.messages) << (o.closed ? ", closed" : ", open");
}

class DeletionOnOpening : public testing::ProgramDatabaseTest {
protected:
    static std::vector<Value> KeyValues(const EntryCase& c) {
        // Only a key condition with a '?' gets a parameter, namely the first INSERT value.
        // "AgentessellosId = ?" binds Money 9, while "CotizacionesId = 5" binds nothing even
        // though the rate row takes a date parameter.
        if (std::string(c.key).find('?') == std::string::npos) return {};
        return {c.values.front()};
    }

    std::vector<std::string> Rows(const char* table) {
        std::vector<std::string> rows;
        // Ordering by the first column and joining each field with '|' makes two runs' rows
        // comparable as strings.
        auto q = db().Select(std::string("SELECT * FROM ") + table + " ORDER BY 1");
        for (; !q->Eof(); q->MoveNext()) {
            std::string row;
            for (int i = 0; i < q->FieldCount(); ++i) row += q->Get(i).toText() + "|";
            rows.push_back(row);
        }
        return rows;
    }

    Outcome Run(const EntryCase& c, bool yes, const std::function<void(Screen&)>& behind) {
        // Deleting and then reinserting makes every run start with exactly one row, whether the
        // previous run deleted it or not.
        db().Execute(std::string("DELETE FROM ") + c.table + " WHERE " + c.key, KeyValues(c));
        db().Execute(c.row, c.values);
        Screen& entry = c.screen();
        // A null `behind` gives the slow run with no input behind the answer. Otherwise the act is
        // bound to this entry's screen.
        AnsweringHost host(yes, behind ? std::function<void()>([&] { behind(entry); })
                                       : std::function<void()>());
        // For the person entry, `reach` clicks Confirmar once the entry is waiting, since that
        // entry asks only then.
        if (c.reach) host.OnScreen(entry.Name(), c.reach);
        c.open();
        Outcome out;
        out.rows = Rows(c.table);
        out.messages = host.MessageTexts();
        // Closed means the entry unloaded itself. An entry still loaded, or one the host had to
        // close, counts as open.
        out.closed = !entry.Loaded() && host.closedByHost.empty();
        return out;
    }
};

TEST_F(DeletionOnOpening, InputBehindTheAnswerStartsNothingAndClosesNothingInsideTheRule) {
    ScopedLogin login;  // the menu's commands run after a login
    // Every entry is opened in delete mode through this one variable, passed by reference.
    ScreenMode mode = Mode::Delete;
    Money currency = Money::fromInt(2), rate = Money::fromInt(5), agent = Money::fromInt(9),
          person = Money::fromInt(7), euro = Money::fromInt(3);
    int16_t code = 9;
    // Turns a screen instance's address into the getter that EntryCase::screen expects.
    const auto entry = [](auto* screen) {
        return [screen]() -> Screen& { return *screen; };
    };
    const EntryCase cases[] = {
        {"rate", "COTIZACIONES", "CotizacionesId = 5",
         "INSERT INTO COTIZACIONES (CotizacionesId, MonedaId, CotizacionesFecha, "
         "CotizacionesImporte) VALUES (5, 2, ?, 900)", {Value(testing::Ymd(2026, 3, 10))},
         entry(&ScreenInstance<ExchangeRateEntry>()),
         [&] { ScreenInstance<ExchangeRateEntry>().VNObjDsp(currency, rate, mode); }, {}},
        {"currency", "MONEDASELLOS", "MonedaId = 3",
         "INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (3, 'EURO')", {},
         entry(&ScreenInstance<CurrencyEntry>()),
         [&] { ScreenInstance<CurrencyEntry>().VNObjDsp(euro, mode); }, {}},
        {"document type", "DOCUMENTO", "DocCod = 9",
         "INSERT INTO DOCUMENTO (DocCod, Docdescripcion) VALUES (9, 'LE')", {},
         entry(&ScreenInstance<DocumentTypeEntry>()),
         [&] { ScreenInstance<DocumentTypeEntry>().VNObjDsp(code, mode); }, {}},
        {"act type", "ALICUOTASSELLOS", "AlicuotasSellosId = 9",
         "INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) "
         "VALUES (9, 'PERMUTA')", {},
         entry(&ScreenInstance<ActTypeEntry>()),
         [&] { ScreenInstance<ActTypeEntry>().VNObjDsp(code, mode); }, {}},
        {"fee type", "TASASSELLOS", "TasasSellosId = 9",
         "INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle) VALUES (9, 'TASA X')", {},
         entry(&ScreenInstance<FeeTypeEntry>()),
         [&] { ScreenInstance<FeeTypeEntry>().VNObjDsp(code, mode); }, {}},
        {"invested character", "CARACTERINVESTIDO", "CaracterInvestidoId = 9",
         "INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
         "CaracterInvestidoContraparte, CaracterInvestidoOpcional) VALUES (9, 'USUFRUCTUARIO', 0, 0)", {},
         entry(&ScreenInstance<CapacityEntry>()),
         [&] { ScreenInstance<CapacityEntry>().VNObjDsp(code, mode); }, {}},
        {"exemption", "EXENSIONESSELLOS", "ExensionesSellosId = 9",
         "INSERT INTO EXENSIONESSELLOS (ExensionesSellosId, ExensionesSellosDetalle) "
         "VALUES (9, 'EXENCION X')", {},
         entry(&ScreenInstance<ExemptionEntry>()),
         [&] { ScreenInstance<ExemptionEntry>().VNObjDsp(code, mode); }, {}},
        {"regime", "REGIMENESSELLOS", "RegimenesSellosId = 9",
         "INSERT INTO REGIMENESSELLOS (RegimenesSellosId, RegimenesSellosDetalle, "
         "RegimenesSellosClave, RegimenesSellosPeriodoDias) VALUES (9, 'REGIMEN X', 'X', 15)", {},
         entry(&ScreenInstance<RegimeEntry>()),
         [&] { ScreenInstance<RegimeEntry>().VNObjDsp(code, mode); }, {}},
        {"procedure type", "TIPOTRAMITE", "TipoTramiteId = 9",
         "INSERT INTO TIPOTRAMITE (TipoTramiteId, TipoTramiteDesc) VALUES (9, 'TRAMITE X')", {},
         entry(&ScreenInstance<ProcedureTypeEntry>()),
         [&] { ScreenInstance<ProcedureTypeEntry>().VNObjDsp(code, mode); }, {}},
        {"agent", "AGENTESSELLOS", "AgentessellosId = ?",
         "INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosNroInscripcion) VALUES (?, ?)",
         {Value(Money::fromInt(9)), Value(Money::fromInt(509))},
         entry(&ScreenInstance<AgentEntry>()),
         [&] { ScreenInstance<AgentEntry>().VNObjDsp(agent, mode); }, {}},
        {"person", "CONTRIBUYENTESSELLOS", "ContribuyentesSellosid = 7",
         "INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosid, ContribuyentesSellosNombreRs, "
         "ContribuyentesSellosCUIT) VALUES (7, 'PEREZ JUAN', ?)", {Value(Money::fromInt(20123456786))},
         entry(&ScreenInstance<PersonEntry>()),
         [&] { ScreenInstance<PersonEntry>().VNObjDsp(person, mode); },
         [](Screen& s) { s.UserClick("Btn_enter"); }},
    };
    struct Act {
        const char* what;
        std::function<void(Screen&)> act;
    };
    const Act acts[] = {
        {"Enter", [](Screen& s) { s.UserKey(keys::Enter); }},
        {"a click on Confirmar", [](Screen& s) { s.UserClick("Btn_enter"); }},
        {"the close box", [](Screen& s) { s.UserClose(); }},
        {"the menu's Cerrar", [](Screen&) { screen_dispatch::RouteCommand("Vn_close"); }},
        {"typing", [](Screen& s) { s.UserType(ATextBox(s), "9"); }},
        {"a move of the focus", [](Screen& s) { s.UserFocus(ATextBox(s)); }},
    };
    // Currencies 1 and 2 exist for every run. The rate row refers to currency 2, and the currency
    // case deletes and restores only 3.
    db().Execute("INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (1, 'PESOS')");
    db().Execute("INSERT INTO MONEDASELLOS (MonedaId, MonedaDescripcion) VALUES (2, 'DOLAR')");
    for (const EntryCase& c : cases)
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Sí" : ", No"));
            // The slow run is the reference. With no input behind the answer, the entry must close
            // itself.
            const Outcome slowly = Run(c, yes, nullptr);
            EXPECT_TRUE(slowly.closed);
            // Yes deletes the row, no keeps it.
            auto left = db().Select(std::string("SELECT COUNT(*) FROM ") + c.table + " WHERE " + c.key,
                                    KeyValues(c));
            // Counted again by the key: a yes leaves 0 rows and a no leaves 1.
            EXPECT_EQ(left->Get(0).toText(), yes ? "0" : "1") << ::testing::PrintToString(slowly);
            for (const Act& a : acts) {
                SCOPED_TRACE(a.what);
                // Each kind of input behind the answer must leave the same rows, messages and
                // closing as the slow run.
                EXPECT_EQ(Run(c, yes, a.act), slowly);
            }
        }
}

}  // namespace
}  // namespace kodavi
