// "Confirmar" on the deed panel reached by Enter, by the navigation command 7
// and by a click: the field being typed in is left first, so its rule runs,
// and a rule that refuses, asks or opens a window stops the confirmation.
// Also the rate a stored deed keeps while its acts remain.
#include "deed_panel_fixture.h"

#include "runtime/system/msgbox.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace kodavi::deed_panel {
namespace {

class DeedConfirmTest : public DeedPanelTest {
public:
    DeedConfirmTest() {
        // The working day before 01/03/2024 is 29/02; before 04/03, 01/03.
        AddDollar(db(), {{Ymd(2024, 2, 29), M(850)}, {Ymd(2024, 3, 1), M(900)}});
    }

    // A new deed: number 10, 01/03/2024, seller and buyer, one act (through
    // the act panel, so the deed date's acts question applies, or straight
    // into the working table, so it does not).
    void FillDeed(Screen& s, bool actThroughPanel) {
        Enter(s, W::kNumber, "10", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        QueueSellerAndBuyer();
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        if (actThroughPanel) {
            acts.push_back({.act = Act(100, M(600), M(50), 1, 1)});
            s.UserClick("Btn_impuestomas");
        } else {
            working_act_add::Execute(db(), Act(100, M(600), M(50), 1, 1));
        }
    }

    void ForgetStored() {
        for (const char* t : {"DECJURESCRIBANOSSELLOS", "DECJURESCRIBANOSSELLOSCONTRATA",
                              "DECJURESCRIBANOSSELLOSINMUEBLE", "DECJURESCRIBANOSSELLOSLINEAACT",
                              "DECJURESCRIBANOSSELLOSLINEAAC1", "DECJURESCRIBANOSSELLOSLINEAAC2"})
            db().Execute(std::string("DELETE FROM ") + t);
        parties.clear();
        acts.clear();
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

enum class Road { Enter, Command7, Click };

void Confirm(Screen& s, Road road) {
    switch (road) {
        case Road::Enter: s.UserKey(keys::Enter); break;
        case Road::Command7: static_cast<W&>(s).VNMoveMnu(7); break;
        case Road::Click: s.UserClick("Btn_enter"); break;
    }
}

struct Outcome {
    std::vector<std::string> messages;   // message boxes, questions among them
    std::vector<std::string> dialogs;    // yes/no dialogs asked
    std::vector<DeedMode> modes;         // the panel's mode after each confirmation
    std::vector<std::string> stored;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << "messages:";
    for (const auto& m : o.messages) os << " [" << m << "]";
    os << " dialogs:";
    for (const auto& m : o.dialogs) os << " [" << m << "]";
    os << " modes:";
    for (DeedMode m : o.modes) os << ' ' << DeedModeText(m);
    os << " stored:";
    for (const auto& r : o.stored) os << " [" << r << "]";
    return os;
}

struct LeaveCase {
    const char* name;
    // Prepares the database and, for a new deed, fills the panel; with
    // `modify` the deed saved by `prepare` is opened in "M" instead.
    std::function<Money(DeedConfirmTest&)> prepare;
    std::function<void(DeedConfirmTest&, Screen&)> fill;
    const char* field;
    const char* typed;
    std::vector<std::string> dialogAnswers;  // "T" or "F", in order
    // Confirmations until the deed is stored and the panel shows it ("V"):
    // 1 when the rule lets the first go on, 2 when it stops it, 0 when none
    // of three gets there.
    int confirmationsToStore;
};

// A message that only informs and leaves the focus to go on lets the
// confirmation run; a refused value, a question or a window stops it. The
// same typed value gives the same messages and stored rows whether it is
// confirmed by Enter, by the command 7 or by a click.
TEST_F(DeedConfirmTest, EnterCommandSevenAndAClickLeaveTheFieldAlike) {
    const auto noStoredDeed = [](DeedConfirmTest&) { return Money(); };
    const auto storedDeed = [](DeedConfirmTest& t) {
        testing::ScriptedHost host;
        return t.SaveNewDeed(host);
    };
    const auto newDeed = [](DeedConfirmTest& t, Screen& s) { t.FillDeed(s, true); };
    const auto newDeedActKept = [](DeedConfirmTest& t, Screen& s) { t.FillDeed(s, false); };
    const auto foreignDeed = [](DeedConfirmTest& t, Screen& s) {
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Escritura Foranea");
        s.UserFocus(W::kNumber);
        t.FillDeed(s, true);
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
    const LeaveCase cases[] = {
        // A currency change with acts asks about them; declined, the acts
        // keep their currency and rate.
        {"currency, new deed", noStoredDeed, newDeed, W::kCurrency, "DOLAR", {"F"}, 2},
        {"currency, modified deed", storedDeed, nullptr, W::kCurrency, "DOLAR", {"F", "T"}, 2},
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
        {"type", noStoredDeed, newDeed, W::kType, "Bis", {}, 2},
        // The duplicate found takes the number: the store refuses it then.
        {"foreign agent of a stored foreign deed", storedForeignDeed, foreignDeed, W::kForeign,
         "ESCRIBANO 2", {}, 0},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Outcome> outcomes;
        for (Road road : {Road::Click, Road::Enter, Road::Command7}) {
            ForgetStored();
            const Money key = c.prepare(*this);
            testing::ScriptedHost host;
            Outcome o;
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
                for (int i = 0; i < 3 && Panel(s).PanelMode() != DeedMode::View; ++i) {
                    Confirm(s, road);
                    o.modes.push_back(Panel(s).PanelMode());
                }
            });
            Money opened = key;
            std::string mode = c.fill ? "A" : "M";
            ScreenInstance<DeedPanel>().VNObjDsp(opened, mode);
            o.messages = host.MessageTexts();
            o.stored = Stored();
            outcomes.push_back(o);
        }
        const Outcome& clicked = outcomes[0];
        const auto stores = std::find(clicked.modes.begin(), clicked.modes.end(), DeedMode::View);
        EXPECT_EQ(stores == clicked.modes.end() ? 0 : stores - clicked.modes.begin() + 1,
                  c.confirmationsToStore)
            << clicked;
        EXPECT_EQ(outcomes[1], clicked) << "Enter";
        EXPECT_EQ(outcomes[2], clicked) << "command 7";
    }
}

// A stored dollar deed keeps the rate its acts were computed with while the
// acts remain: after the rate question is declined on a new deed date, and
// after the day's rate was corrected, leaving the currency list asks again
// and keeps it; only a yes (which takes the acts) brings the new rate.
TEST_F(DeedConfirmTest, AModifiedDeedKeepsTheRateOfItsActs) {
    Money key;
    {
        testing::ScriptedHost host;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            Enter(s, W::kNumber, "10", W::kDeedDate);
            Enter(s, W::kDeedDate, "01/03/2024");
            Enter(s, W::kCurrency, "DOLAR");
            QueueSellerAndBuyer();
            acts.push_back({.act = Act(100, M(600), M(50), 0, 0)});
            s.UserClick("Btn_contratantemas");
            s.UserClick("Btn_contratantemas");
            s.UserClick("Btn_impuestomas");
            s.UserClick("Btn_enter");
        });
        key = OpenNewDeed();
    }
    ASSERT_EQ(actCalls.size(), 1u);
    ASSERT_EQ(actCalls[0].exchangeRate, M(850));
    const std::string question =
        "Cuando cambia la cotización de la moneda, deberá reingresar todos los actos para que se "
        "actualicen con el nuevo valor de cotización. ¿Desea continuar?";
    const auto storedRate = [&] {
        auto q = db().Select(
            "SELECT MonedaId, MonedaCotizacion, (SELECT COUNT(*) FROM "
            "DECJURESCRIBANOSSELLOSLINEAACT) FROM DECJURESCRIBANOSSELLOS");
        EXPECT_FALSE(q->Eof());
        return std::tuple{q->Get(0).toMoney(), q->Get(1).toMoney(), q->Get(2).toInt()};
    };
    using Script = std::function<void(testing::ScriptedHost&, Screen&)>;
    const auto modify = [&](const Script& script) {
        auto q = db().Select("SELECT DecJurEscribanosSellosid FROM DECJURESCRIBANOSSELLOS");
        Money opened = q->Get(0).toMoney();
        std::string mode = "M";
        testing::ScriptedHost host;
        std::vector<std::string> asked;
        host.OnScreen("WESCRITURAS", [&](Screen& s) { script(host, s); });
        ScreenInstance<DeedPanel>().VNObjDsp(opened, mode);
        for (const auto& qa : host.questions) asked.push_back(qa.text);
        return asked;
    };
    const auto answer = [](const char* a) {
        return [a](Screen& d) { d.UserClick(std::string(a) == "T" ? "Btn_enter" : "Btn_cancel"); };
    };

    // A new deed date, the question declined; then "Confirmar" leaves the
    // currency list: asked again, declined, confirmed and overwritten.
    std::vector<std::string> asked = modify([&](testing::ScriptedHost& host, Screen& s) {
        host.OnScreen("WDIALOGO", answer("F"));
        host.OnScreen("WDIALOGO", answer("F"));
        host.OnScreen("WDIALOGO", answer("T"));
        s.UserKey(keys::F5);  // the grids' reload opens the deed date
        s.UserFocus(W::kDeedDate);
        s.UserType(W::kDeedDate, "04/03/2024");
        s.UserFocus(W::kCurrency);
        EXPECT_EQ(Panel(s).Header().monedaCotizacion, M(850));
        s.UserClick("Btn_enter");  // stopped by the question
        EXPECT_EQ(Panel(s).PanelMode(), DeedMode::Modify);
        EXPECT_EQ(Panel(s).Header().monedaCotizacion, M(850));
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], question);
    EXPECT_EQ(asked[1], question);
    EXPECT_EQ(storedRate(), std::tuple(M(2), M(850), int64_t{1}));

    // The rate of 01/03 (the working day before the deed's 04/03) corrected
    // to 910: the currency list left again without a change asks; declined,
    // 850 stays.
    AddDollarRate(db(), Ymd(2024, 3, 1), M(910));
    asked = modify([&](testing::ScriptedHost& host, Screen& s) {
        host.OnScreen("WDIALOGO", answer("F"));
        host.OnScreen("WDIALOGO", answer("T"));
        s.UserFocus(W::kCurrency);
        s.UserType(W::kCurrency, "DOLAR");
        s.UserClick("Btn_enter");
        s.UserClick("Btn_enter");
    });
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], question);
    EXPECT_EQ(storedRate(), std::tuple(M(2), M(850), int64_t{1}));

    // Accepted, the acts go and the corrected rate comes.
    modify([&](testing::ScriptedHost& host, Screen& s) {
        host.OnScreen("WDIALOGO", answer("T"));
        s.UserFocus(W::kCurrency);
        s.UserFocus(W::kObservation);
        EXPECT_EQ(Panel(s).Header().monedaCotizacion, M(910));
        EXPECT_EQ(Panel(s).GridFor(W::kActsGrid)->RowCount(), 0);
    });
    EXPECT_EQ(storedRate(), std::tuple(M(2), M(850), int64_t{1}));
}

}  // namespace
}  // namespace kodavi::deed_panel
