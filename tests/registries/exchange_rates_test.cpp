// Exchange rates: the three procedures, the rate screen's close rule (the
// stored amount decides), the missing-rate road of the deed panel, the date
// and amount checks, and the add-rate dialog.
#include <gtest/gtest.h>

#include "registries/rate_procedures.h"
#include "registries/exchange_rate_entry.h"
#include "registries/new_exchange_rate_dialog.h"
#include "code_tables_fixture.h"

namespace kodavi {
namespace {

using testing::StatusRecordingHost;
using testing::CodeTablesTest;

const Date kDay = Date::serialOf(2026, 3, 10);

class ExchangeRates : public CodeTablesTest {
protected:
    // Opens the rate screen on a key in a mode, running `script` on it.
    void OpenRate(StatusRecordingHost& host, int64_t currency, int64_t key, const char* mode,
                  std::function<void(Screen&)> script) {
        if (script) host.OnScreen("TCOTIZACIONES", script);
        Money c = Money::fromInt(currency), k = Money::fromInt(key);
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<ExchangeRateEntry>().VNObjDsp(c, k, m);
    }
};

TEST_F(ExchangeRates, ProceduresAddPlaceholdersAndCompleteRatesAndDeleteOnlyTheKeyGiven) {
    Money first, second;
    exchange_rate_add::Execute(db(), first, Money::fromInt(2), kDay);
    exchange_rate_add::Execute(db(), second, Money::fromInt(2), kDay);
    EXPECT_GT(first, Money());
    EXPECT_NE(first, second);  // two placeholders of one currency and day
    EXPECT_EQ(RateAmount(first.raw() / Money::kScale), Money());

    const Money currency = Money::fromInt(3), rate = *Money::parse("1050.5");
    const Date day = kDay;
    exchange_rate_insert::Execute(db(), currency, day, rate);
    auto q = db().Select("SELECT MonedaId, CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES "
                         "WHERE CotizacionesId = (SELECT MAX(CotizacionesId) FROM COTIZACIONES)");
    EXPECT_EQ(q->Get(0).toMoney(), currency);
    EXPECT_EQ(q->Get(1).toDate(), day);
    EXPECT_EQ(q->Get(2).toMoney(), rate);

    // Keys that are not stored delete nothing; a stored one goes whatever its amount.
    for (int64_t missing : {int64_t{0}, int64_t{999}}) exchange_rate_delete::Execute(db(), Money::fromInt(missing));
    EXPECT_EQ(Count("COTIZACIONES"), 3);
    exchange_rate_delete::Execute(db(), Money::fromInt(3));
    exchange_rate_delete::Execute(db(), first);
    EXPECT_EQ(Count("COTIZACIONES"), 1);
    exchange_rate_delete::Execute(db(), first);  // already gone
    EXPECT_EQ(Count("COTIZACIONES"), 1);
}

// A row of amount 0 is a placeholder nobody filled: never the day's rate,
// and the only kind the blank-row deletion takes.
TEST_F(ExchangeRates, ABlankRowIsNoRateOfItsDay) {
    const Money dollar = Money::fromInt(2);
    Money blank;
    exchange_rate_add::Execute(db(), blank, dollar, kDay);
    EXPECT_FALSE(exchange_rate_of_day::Execute(db(), dollar, kDay).has_value());
    const int64_t rate = AddRate(2, kDay, Money::fromInt(850));
    Money later;
    exchange_rate_add::Execute(db(), later, dollar, kDay);  // added after the rate
    EXPECT_EQ(exchange_rate_of_day::Execute(db(), dollar, kDay), Money::fromInt(850));

    exchange_rate_delete_blank::Execute(db(), Money::fromInt(rate));
    exchange_rate_delete_blank::Execute(db(), later);
    EXPECT_EQ(RateAmount(rate), Money::fromInt(850));
    EXPECT_FALSE(RateAmount(later.raw() / Money::kScale).has_value());
    EXPECT_EQ(Count("COTIZACIONES"), 2);
}

TEST_F(ExchangeRates, APlaceholderIsKeptWithAnAmountAndRemovedOnExitWhileItsStoredAmountIs0) {
    AddCurrency("DOLAR");
    StatusRecordingHost host;

    // The deed panel's road: no rate for the day, a placeholder, the screen in "UPD".
    Money key;
    exchange_rate_add::Execute(db(), key, Money::fromInt(1), kDay);
    const int64_t placeholder = key.raw() / Money::kScale;
    OpenRate(host, 1, placeholder, "UPD", [&](Screen& s) {
        // The date has the first focus: the row is read at once.
        EXPECT_EQ(s.FocusedControl(), ExchangeRateEntry::kDate);
        EXPECT_EQ(s.Text(ExchangeRateEntry::kDate), "10/03/2026");
        EXPECT_EQ(s.Text(ExchangeRateEntry::kAmount), "0.000");
        EXPECT_FALSE(s.Visible(ExchangeRateEntry::kKey));
        s.UserFocus(ExchangeRateEntry::kAmount);
        s.UserType(ExchangeRateEntry::kAmount, "1234.5");
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(RateAmount(placeholder), *Money::parse("1234.5"));  // kept, with its amount
    EXPECT_EQ(host.DoneCount(), 1);

    // Cancelled with a rate typed: nothing written; the stored rate stays.
    OpenRate(host, 1, placeholder, "UPD", [&](Screen& s) {
        s.UserFocus(ExchangeRateEntry::kAmount);
        s.UserType(ExchangeRateEntry::kAmount, "0");
        s.UserClick("Btn_cancel");
    });
    EXPECT_EQ(RateAmount(placeholder), *Money::parse("1234.5"));

    // A placeholder left without a rate goes, also when a rate was typed and cancelled.
    for (const char* typed : {"", "99"}) {
        exchange_rate_add::Execute(db(), key, Money::fromInt(1), kDay);
        const int64_t k = key.raw() / Money::kScale;
        OpenRate(host, 1, k, "UPD", [&](Screen& s) {
            if (*typed) {
                s.UserFocus(ExchangeRateEntry::kAmount);
                s.UserType(ExchangeRateEntry::kAmount, typed);
            }
            s.UserClick("Btn_cancel");
        });
        EXPECT_FALSE(RateAmount(k).has_value()) << typed;
    }

    // A rate set to 0 is written and then dropped.
    OpenRate(host, 1, placeholder, "UPD", [&](Screen& s) {
        s.UserFocus(ExchangeRateEntry::kAmount);
        s.UserType(ExchangeRateEntry::kAmount, "0");
        s.UserClick("Btn_enter");
    });
    EXPECT_FALSE(RateAmount(placeholder).has_value());
}

TEST_F(ExchangeRates, AMissingKeyClosesAtOnceAndADeclinedDeleteKeepsARateWithAnAmount) {
    AddCurrency("DOLAR");
    const int64_t rate = AddRate(1, kDay, Money::fromInt(900));
    StatusRecordingHost host;
    bool shown = false;
    OpenRate(host, 1, 0, "UPD", [&](Screen&) { shown = true; });
    EXPECT_FALSE(shown);  // the failed insert's key 0: closed before anything is typed
    EXPECT_EQ(host.CountOf("No se encontró el registro"), 1);
    EXPECT_EQ(Count("COTIZACIONES"), 1);

    host.answers = {MsgAnswer::No};
    OpenRate(host, 1, rate, "DLT", nullptr);
    EXPECT_TRUE(RateAmount(rate).has_value());
    host.answers = {MsgAnswer::Yes};
    OpenRate(host, 1, rate, "DLT", nullptr);
    EXPECT_FALSE(RateAmount(rate).has_value());
    EXPECT_EQ(host.CountOf("Realmente desea eliminar estos datos?"), 2);
}

TEST_F(ExchangeRates, BadDatesAndNegativeRatesAreRefusedWithTheirMessages) {
    AddCurrency("DOLAR");
    const int64_t rate = AddRate(1, kDay, Money::fromInt(900));
    StatusRecordingHost host;
    struct Case {
        const char* date;
        const char* amount;
        const char* message;
    };
    const Case cases[] = {
        {"32/13/2026", "1", ExchangeRateEntry::kMsgBadDate},
        {"11/03/2026", "-5", ExchangeRateEntry::kMsgNegative},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        OpenRate(host, 1, rate, "UPD", [&](Screen& s) {
            s.UserType(ExchangeRateEntry::kDate, c.date);
            s.UserFocus(ExchangeRateEntry::kAmount);
            s.UserType(ExchangeRateEntry::kAmount, c.amount);
            s.UserClick("Btn_enter");
            EXPECT_TRUE(s.Loaded()) << c.message;  // still open
            s.UserClick("Btn_cancel");
        });
        ASSERT_FALSE(host.messages.empty()) << c.message;
        EXPECT_EQ(host.messages.front().text, c.message);
        if (std::string(c.message) == ExchangeRateEntry::kMsgBadDate) {
            EXPECT_EQ(host.messages.front().title, "Cotizaciones");
        }
        EXPECT_EQ(RateAmount(rate), Money::fromInt(900));
    }
    // Before 1 January 100 a date is out of range; the empty date itself is not.
    host.messages.clear();
    EXPECT_FALSE(ExchangeRateEntry::DateInRange(Date::fromSerial(Date().serial() - 1)));
    EXPECT_TRUE(ExchangeRateEntry::DateInRange(Date()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, ExchangeRateEntry::kMsgDateOutOfRange);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    // An empty date is a date: written as the empty date.
    OpenRate(host, 1, rate, "UPD", [&](Screen& s) {
        s.UserType(ExchangeRateEntry::kDate, "");
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(db().Select("SELECT CotizacionesFecha FROM COTIZACIONES")->Get(0).toDate(), Date());
}

TEST_F(ExchangeRates, TheAddRateDialogAddsOnlyOnAceptarARateAbove0WithADate) {
    FixedClock clock(Date::serialOf(2026, 5, 4));
    AddCurrency("dolar");
    StatusRecordingHost host;
    const std::string kRateMsg = NewExchangeRateDialog::kMsgRateNotAbove0;
    struct Case {
        const char* date;  // nullptr: today's, as shown
        const char* rate;
        bool viaEnterOnly;
        std::string message;  // empty: none
        const char* focus;    // where a refusal leaves the focus
    };
    const Case cases[] = {
        {nullptr, "0", false, kRateMsg, NewExchangeRateDialog::kRate},
        {nullptr, "-3", false, kRateMsg, NewExchangeRateDialog::kRate},
        {"", "0", false, kRateMsg, NewExchangeRateDialog::kRate},
        {"", "1.5", false, "Fecha inválida", NewExchangeRateDialog::kDate},
        {"xx", "1.5", false, "Fecha inválida", NewExchangeRateDialog::kDate},
        {nullptr, "1.5", true, "", nullptr},
        {nullptr, "1.5", false, "", nullptr},  // the one that is added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date ? c.date : "today") + " " + c.rate);
        const int64_t before = Count("COTIZACIONES");
        host.messages.clear();
        bool refused = false;
        host.OnScreen("WCOTIZACIONES", [&](Screen& s) {
            EXPECT_EQ(s.Text(NewExchangeRateDialog::kDesc), "DOLAR");
            EXPECT_EQ(s.Text(NewExchangeRateDialog::kDate), "04/05/2026");
            s.UserFocus(NewExchangeRateDialog::kRate);
            s.UserType(NewExchangeRateDialog::kRate, c.rate);
            if (c.date) {
                s.UserFocus(NewExchangeRateDialog::kDate);
                s.UserType(NewExchangeRateDialog::kDate, c.date);
            }
            if (c.viaEnterOnly) {
                s.UserKey(keys::Enter);
                EXPECT_EQ(s.Text(NewExchangeRateDialog::kRate), "1.500");
                s.UserClick("Btn_cancel");
            } else {
                s.UserClick("Btn_aceptar");
            }
            refused = s.Loaded();
            if (refused) {
                EXPECT_EQ(s.FocusedControl(), c.focus);
                s.UserClick("Btn_cancel");
            }
        });
        ScreenInstance<NewExchangeRateDialog>().VNObjDsp(Money::fromInt(1));
        const bool added = !c.viaEnterOnly && c.message.empty();
        EXPECT_EQ(Count("COTIZACIONES") - before, added ? 1 : 0);
        EXPECT_EQ(refused, !c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
            if (c.message == "Fecha inválida") EXPECT_EQ(host.messages[0].title, "Cotizaciones");
        }
    }
    auto q = db().Select("SELECT CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES");
    EXPECT_EQ(q->Get(0).toDate(), Date::serialOf(2026, 5, 4));
    EXPECT_EQ(q->Get(1).toMoney(), *Money::parse("1.5"));
}

// Leaving a box for "Cancelar" runs no rule (no message on the way out), so
// "Aceptar" reads and checks both boxes itself: what is added is what they
// show, whatever had the focus before, and a bad date is refused as the
// date's rule refuses it.
TEST_F(ExchangeRates, AceptarAddsWhatTheBoxesShowAfterTheyWereLeftForCancelar) {
    FixedClock clock(Date::serialOf(2026, 5, 4));
    AddCurrency("dolar");
    StatusRecordingHost host;
    using W = NewExchangeRateDialog;
    struct Case {
        const char* name;
        const char* date;
        bool rateLast;  // the rate typed last and left for "Cancelar", else the date
        bool byMenu;    // the menu's "Aceptar", else a click on the button
        const char* message;  // nullptr: none, the rate added
    };
    const Case cases[] = {
        {"date", "10/12/2026", false, false, nullptr},
        {"bad date", "45/13/2026", false, false, "Fecha inválida"},
        {"empty date", "", false, false, "Fecha inválida"},
        {"rate", "10/12/2026", true, false, nullptr},
        {"date, by the menu", "10/12/2026", false, true, nullptr},
        {"bad date, by the menu", "45/13/2026", false, true, "Fecha inválida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute("DELETE FROM COTIZACIONES");
        host.messages.clear();
        std::string focusAfter;
        bool openAfter = false;
        host.OnScreen(W::kCode, [&](Screen& s) {
            const auto type = [&](const char* box, const char* text) {
                s.UserFocus(box);
                s.UserType(box, text);
            };
            if (c.rateLast) {
                type(W::kDate, c.date);
                type(W::kRate, "1600");
            } else {
                type(W::kRate, "1600");
                type(W::kDate, c.date);
            }
            // Shift+Tab from the date box; from the rate box, a press on
            // "Cancelar" let go off the button.
            s.UserFocus("Btn_cancel");
            ASSERT_EQ(s.FocusedControl(), "Btn_cancel");
            if (c.byMenu) {
                s.UserMenu("Aceptar");
            } else {
                s.UserClick("Btn_aceptar");
            }
            openAfter = s.Loaded();
            focusAfter = s.FocusedControl();
            if (openAfter) s.UserClick("Btn_cancel");
        });
        ScreenInstance<W>().VNObjDsp(Money::fromInt(1));
        std::vector<std::string> said;
        for (const auto& m : host.messages) said.push_back(m.title + ": " + m.text);
        auto q = db().Select("SELECT CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES");
        std::vector<std::string> rows;
        for (; !q->Eof(); q->MoveNext())
            rows.push_back(q->Get(0).toDate().toDMY() + " " + q->Get(1).toMoney().toString());
        if (!c.message) {
            EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
            EXPECT_FALSE(openAfter);
            EXPECT_EQ(rows, std::vector<std::string>{"10/12/2026 " + Money::fromInt(1600).toString()});
        } else {
            EXPECT_EQ(said, std::vector<std::string>{std::string("Cotizaciones: ") + c.message});
            EXPECT_TRUE(openAfter);
            EXPECT_EQ(focusAfter, W::kDate);
            EXPECT_TRUE(rows.empty()) << ::testing::PrintToString(rows);
        }
    }
}

}  // namespace
}  // namespace kodavi
