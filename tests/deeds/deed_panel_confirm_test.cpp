// "Confirmar" on the deed panel reached by Enter, by the navigation command 7
// and by a click: the field being typed in is left first, so its rule runs,
// and a rule that refuses, asks or opens a window stops the confirmation.
// Also the rate a stored deed keeps while its acts remain.
#include "deed_confirm_cases.h"

#include "runtime/system/msgbox.h"

#include <functional>
#include <tuple>

namespace kodavi::deed_panel {
namespace {

enum class Road { Enter, Command7, Click };

void Confirm(Screen& s, Road road) {
    switch (road) {
        case Road::Enter: s.UserKey(keys::Enter); break;
        case Road::Command7: static_cast<W&>(s).VNMoveMnu(7); break;
        case Road::Click: s.UserClick("Btn_enter"); break;
    }
}

// A message that only informs and leaves the focus to go on lets the
// confirmation run; a refused value, a focus sent elsewhere, a question or a
// window stops it. The same typed value gives the same messages and stored
// rows whether it is confirmed by Enter, by the command 7 or by a click.
TEST_F(DeedConfirmTest, EnterCommandSevenAndAClickLeaveTheFieldAlike) {
    for (const LeaveCase& c : LeaveCases()) {
        SCOPED_TRACE(c.name);
        std::vector<ConfirmOutcome> outcomes;
        for (Road road : {Road::Click, Road::Enter, Road::Command7})
            outcomes.push_back(RunConfirmations(c, [road](Screen& s) { Confirm(s, road); }));
        const ConfirmOutcome& clicked = outcomes[0];
        EXPECT_EQ(ConfirmationsToStore(clicked), c.confirmationsToStore) << clicked;
        if (!c.messages.empty()) EXPECT_EQ(clicked.messages, c.messages) << clicked;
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
