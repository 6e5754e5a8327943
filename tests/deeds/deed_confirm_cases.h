#pragma once
// "Confirmar" on the deed panel right after a value typed into a field with
// a rule: the cases and the bed they run on. The same typed value must give
// the same messages and stored rows whether it is confirmed by Enter, by the
// navigation command 7, by a click through the screen, or by a real click in
// a real window: the field being left runs its rule first, and a rule that
// refuses, sends the focus elsewhere, asks or opens a window stops the
// confirmation.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "deed_panel_fixture.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi::deed_panel {

// What the user sees and what is stored along the confirmations of a case.
struct ConfirmOutcome {
    std::vector<std::string> messages;   // message boxes, questions among them
    std::vector<std::string> dialogs;    // yes/no dialogs asked
    std::vector<DeedMode> modes;         // the panel's mode after each confirmation
    std::vector<std::string> focus;      // the control with the focus after each
    std::vector<std::string> stored;
    bool operator==(const ConfirmOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ConfirmOutcome& o) {
    os << "messages:";
    for (const auto& m : o.messages) os << " [" << m << "]";
    os << " dialogs:";
    for (const auto& m : o.dialogs) os << " [" << m << "]";
    os << " modes:";
    for (DeedMode m : o.modes) os << ' ' << DeedModeText(m);
    os << " focus:";
    for (const auto& f : o.focus) os << ' ' << f;
    os << " stored:";
    for (const auto& r : o.stored) os << " [" << r << "]";
    return os;
}

class DeedConfirmTest;

struct LeaveCase {
    const char* name;
    // Prepares the database and, for a new deed, fills the panel; with
    // `fill` empty the deed saved by `prepare` is opened in "M" instead.
    std::function<Money(DeedConfirmTest&)> prepare;
    std::function<void(DeedConfirmTest&, Screen&)> fill;
    const char* field;
    const char* typed;
    std::vector<std::string> dialogAnswers;  // "T" or "F", in order
    // Confirmations until the deed is stored and the panel shows it ("V"):
    // 1 when the rule lets the first go on, 2 when it stops it, 0 when none
    // of three gets there.
    int confirmationsToStore;
    // Where given, the messages the confirmations show, in order.
    std::vector<std::string> messages = {};
};

// The confirmations of a case: until the panel shows the stored deed, three
// at the most.
inline constexpr int kConfirmations = 3;

class DeedConfirmTest : public DeedPanelTest {
public:
    DeedConfirmTest() {
        // The working day before 01/03/2024 is 29/02; before 04/03, 01/03.
        AddDollar(db(), {{Ymd(2024, 2, 29), M(850)}, {Ymd(2024, 3, 1), M(900)}});
        // Currency 3, without a rate of any day.
        auto mon = db().OpenTable("MONEDASELLOS");
        mon->AddNew();
        mon->Set("MonedaDescripcion", "EURO");
        mon->Update();
    }

    // A new deed: number 10, 01/03/2024, seller and buyer, and one act
    // (through the act panel, so the deed date's acts question applies, or
    // straight into the working table, so it does not), or none.
    enum class ActBy { Panel, Table, None };
    void FillDeed(Screen& s, ActBy act) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        QueueSellerAndBuyer();
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        if (act == ActBy::Panel) {
            acts.push_back({.act = Act(100, M(600), M(50), 1, 1)});
            s.UserClick("Btn_impuestomas");
        } else if (act == ActBy::Table) {
            working_act_add::Execute(db(), Act(100, M(600), M(50), 1, 1));
        }
    }

    // A new "Otros Trámites" deed: book 7, folio 45, dated and certified
    // 01/03/2024, seller and buyer, one act (through the act panel, or
    // straight into the working table).
    void FillOtherProcedure(Screen& s, ActBy act = ActBy::Panel) {
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Otros Trámites");
        s.UserFocus(W::kNumber);  // the type's rule shows the book and goes there
        Enter(s, W::kBook, "7", W::kFolio);
        Enter(s, W::kFolio, "45", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024", W::kCertDate);
        Enter(s, W::kCertDate, "01/03/2024");
        QueueSellerAndBuyer();
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        if (act == ActBy::Table) {
            working_act_add::Execute(db(), Act(100, M(600), M(50), 1, 1));
            return;
        }
        acts.push_back({.act = Act(100, M(600), M(50), 1, 1)});
        s.UserClick("Btn_impuestomas");
    }

    void ForgetStored() {
        for (const char* t : {"DECJURESCRIBANOSSELLOS", "DECJURESCRIBANOSSELLOSCONTRATA",
                              "DECJURESCRIBANOSSELLOSINMUEBLE", "DECJURESCRIBANOSSELLOSLINEAACT",
                              "DECJURESCRIBANOSSELLOSLINEAAC1", "DECJURESCRIBANOSSELLOSLINEAAC2"})
            db().Execute(std::string("DELETE FROM ") + t);
        parties.clear();
        acts.clear();
    }

    // The confirmations of a case on the panel under the scripted host, each
    // made by `confirm`, until the panel shows the stored deed: what the user
    // saw and what was stored.
    ConfirmOutcome RunConfirmations(const LeaveCase& c,
                                    const std::function<void(Screen&)>& confirm) {
        ForgetStored();
        const Money key = c.prepare(*this);
        testing::ScriptedHost host;
        ConfirmOutcome o;
        for (const std::string& answer : c.dialogAnswers) {
            host.OnScreen("WDIALOGO", [&o, answer](Screen& d) {
                o.dialogs.push_back(d.Text("Txtmsg"));
                d.UserClick(answer == "T" ? "Btn_enter" : "Btn_cancel");
            });
        }
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            if (c.fill) c.fill(*this, s);
            host.messages.clear();
            s.UserFocus(c.field);
            s.UserType(c.field, c.typed);
            for (int i = 0; i < kConfirmations && Panel(s).PanelMode() != DeedMode::View; ++i) {
                confirm(s);
                o.modes.push_back(Panel(s).PanelMode());
                o.focus.push_back(s.FocusedControl());
            }
        });
        Money opened = key;
        std::string mode = c.fill ? "A" : "M";
        ScreenInstance<DeedPanel>().VNObjDsp(opened, mode);
        o.messages = host.MessageTexts();
        o.stored = Stored();
        return o;
    }

    // The stored declarations, key order, without their keys: the header
    // values the rules decide; then the number of act lines stored.
    std::vector<std::string> Stored() {
        std::vector<std::string> rows;
        auto q = db().Select(
            "SELECT d.MonedaId, d.MonedaCotizacion, d.DecJurEscribanosSellosEscritur, "
            "d.DecJurEscribanosSellosTipoTr, d.DecJurEscribanosSellosFechaEsc, "
            "d.DecJurEscribanosSellosVencimie, d.DecJurEscribanosSellosVtoPres, "
            "d.DecJurEscribanosSellosInteresA, d.DecJurEscribanosSellosACtaAlic, "
            "d.DecJurEscribanosSellosACtaTas, d.DecJurEscribanosSellosTGF, "
            "d.DecJurEscribanosSellosADep, d.StAgenteForaneoId "
            "FROM DECJURESCRIBANOSSELLOS d ORDER BY d.DecJurEscribanosSellosid");
        for (; !q->Eof(); q->MoveNext()) {
            std::string row;
            for (int i = 0; i < q->FieldCount(); ++i) row += q->Get(i).toText() + "|";
            rows.push_back(row);
        }
        rows.push_back("act lines " +
                       std::to_string(deed_fixtures::Count(db(), "DECJURESCRIBANOSSELLOSLINEAACT")));
        return rows;
    }
};

// How many confirmations stored the deed (the panel then shows it), 0 when
// none did.
inline int ConfirmationsToStore(const ConfirmOutcome& o) {
    const auto stores = std::find(o.modes.begin(), o.modes.end(), DeedMode::View);
    return stores == o.modes.end() ? 0 : static_cast<int>(stores - o.modes.begin()) + 1;
}

inline std::vector<LeaveCase> LeaveCases() {
    const auto noStoredDeed = [](DeedConfirmTest&) { return Money(); };
    const auto storedDeed = [](DeedConfirmTest& t) {
        testing::ScriptedHost host;
        return t.SaveNewDeed(host);
    };
    using ActBy = DeedConfirmTest::ActBy;
    const auto newDeed = [](DeedConfirmTest& t, Screen& s) { t.FillDeed(s, ActBy::Panel); };
    const auto newDeedActKept = [](DeedConfirmTest& t, Screen& s) { t.FillDeed(s, ActBy::Table); };
    const auto newDeedNoAct = [](DeedConfirmTest& t, Screen& s) { t.FillDeed(s, ActBy::None); };
    const auto foreignDeed = [](DeedConfirmTest& t, Screen& s) {
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Escritura Foranea");
        s.UserFocus(W::kNumber);
        t.FillDeed(s, ActBy::Panel);
    };
    // A foreign deed 10 of 2024 of the foreign notary "ESCRIBANO 2" is stored.
    const auto storedForeignDeed = [](DeedConfirmTest& t) {
        {
            testing::ScriptedHost host;
            t.SaveNewDeed(host);
        }
        t.db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosTipoTr = 2, "
                       "DecJurEscribanosSellosEscritur = ?, StAgenteForaneoId = ?",
                       {Value(Money::fromInt(10)), Value(Money::fromInt(2))});
        return Money();
    };
    const std::string noAct = "Atención: Revise el ingreso de impuestos";
    return {
        // A currency change with acts asks about them; declined, the acts
        // keep their currency and rate.
        {"currency, new deed", noStoredDeed, newDeed, W::kCurrency, "DOLAR", {"F"}, 2},
        {"currency, modified deed", storedDeed, nullptr, W::kCurrency, "DOLAR", {"F", "T"}, 2},
        // A currency without a rate of the day opens the rate screen (closed
        // without one): the user sees what came of it before confirming
        // again. Without acts the deed is never stored, so each confirmation
        // that ran says so.
        {"currency without a rate of the day", noStoredDeed, newDeedNoAct, W::kCurrency, "EURO",
         {}, 0,
         {"Atención!!!, Debe actualizar la tabla de monedas, por favor ingrese la cotización a "
          "la fecha 01/03/24",
          noAct, noAct}},
        // The acts question, answered with its default "No".
        {"deed date, acts asked about", noStoredDeed, newDeed, W::kDeedDate, "04/03/2024", {}, 2},
        // Due dates and interest of the new date.
        {"deed date, no question", noStoredDeed, newDeedActKept, W::kDeedDate, "01/02/2024", {},
         1},
        {"deed date after today", noStoredDeed, newDeedActKept, W::kDeedDate, "20/04/2024", {},
         2},
        {"tax payment above the tax", noStoredDeed, newDeed, W::kTaxPay, "5000", {}, 1},
        {"negative fee payment", noStoredDeed, newDeed, W::kFeePay, "-5", {}, 2},
        {"future payment date", noStoredDeed, newDeed, W::kTaxPayDate, "16/04/2024", {}, 0},
        // Number 0 then: the store refuses it each time.
        {"negative number", noStoredDeed, newDeed, W::kNumber, "-5", {}, 0},
        // The type list sends the focus to the number.
        {"type", noStoredDeed, newDeed, W::kType, "Bis", {}, 2},
        // The date of another procedure sends the focus to its certification
        // date.
        {"date of another procedure", noStoredDeed,
         [](DeedConfirmTest& t, Screen& s) { t.FillOtherProcedure(s); }, W::kDeedDate,
         "01/03/2024", {}, 2},
        // A date after its certification: the certification date, left
        // next, warns and takes the deed's date.
        {"date of another procedure after its certification", noStoredDeed,
         [](DeedConfirmTest& t, Screen& s) { t.FillOtherProcedure(s, ActBy::Table); },
         W::kDeedDate, "05/03/2024", {}, 2,
         {"No podría haber una certificación con fecha anterior a la del acto, se toma la fecha "
          "del acto",
          "Datos guardados con éxito"}},
        // The duplicate found takes the number: the store refuses it then.
        {"foreign agent of a stored foreign deed", storedForeignDeed, foreignDeed, W::kForeign,
         "ESCRIBANO 2", {}, 0},
    };
}

}  // namespace kodavi::deed_panel
