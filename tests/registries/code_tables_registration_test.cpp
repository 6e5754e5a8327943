// The currency, rate, country and civil-status screens are opened by name,
// as the menus, the main menu panel and the deed panel open them, with their
// arguments in order; by-reference results come back in the same places.
#include <gtest/gtest.h>

#include "code_tables_fixture.h"
#include "registries/registries_screens.h"
#include "registries/currency_prompt.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {
namespace {

class CodeTablesRegistration : public testing::CodeTablesTest {};

TEST_F(CodeTablesRegistration, EveryScreenIsOpenedByItsName) {
    RegisterRegistriesScreens();
    AddCurrency("DOLAR");
    const int64_t rate = AddRate(1, Date::serialOf(2026, 1, 2), Money::fromInt(1000));
    testing::StatusRecordingHost host;

    for (const char* name : {"WMONEDA", "TPAIS", "TESTCIVIL"}) OpenScreen(name);
    std::vector<Value> add{Value(Money::fromInt(1))};
    OpenScreen("WCOTIZACIONES", add);

    std::vector<Value> change{Value(Money::fromInt(1)), Value(Money::fromInt(rate)), Value("UPD")};
    OpenScreen("TCOTIZACIONES", change);
    EXPECT_EQ(change[1].toMoney(), Money::fromInt(rate));
    EXPECT_EQ(change[2].toText(), "UPD");

    host.OnScreen("TMONEDASELLOS", [](Screen& s) {
        s.UserFocus("edtVNA108");
        s.UserType("edtVNA108", "EURO");
        s.UserClick("Btn_enter");
    });
    std::vector<Value> currency{Value(Money()), Value("INS")};
    OpenScreen("TMONEDASELLOS", currency);
    EXPECT_EQ(currency[0].toMoney(), Money::fromInt(2));  // the key the database gave it

    host.OnScreen("WSELMONEDA", [](Screen& s) {
        s.UserFocus(CurrencyPrompt::kGrid);
        static_cast<CurrencyPrompt&>(s).UserGridSelect(CurrencyPrompt::kGrid, 1);
        s.UserClick("Btn_enter");
    });
    std::vector<Value> chosen{Value(Money()), Value("")};
    OpenScreen("WSELMONEDA", chosen);
    EXPECT_EQ(chosen[0].toMoney(), Money::fromInt(2));
    EXPECT_EQ(chosen[1].toText(), "EURO");

    for (const char* name : {"WVN00N0", "WVN00H0"}) {
        std::vector<Value> code{Value(int16_t{5})};
        OpenScreen(name, code);
        EXPECT_EQ(code[0].toInt(), 0) << name;  // closed without a choice
    }
    EXPECT_TRUE(host.MessageTexts().empty());
    EXPECT_EQ(Count("COTIZACIONES"), 1);  // a rate with an amount survives its window
}

// The entries refuse a mode text that is not theirs with an error naming the
// screen; the document-type list, whose other modes are its own, and the
// deed panel's callers are not entries and keep their texts.
TEST_F(CodeTablesRegistration, AMisspeltModeByNameIsRefusedNamingTheScreen) {
    RegisterRegistriesScreens();
    AddCurrency("DOLAR");
    testing::StatusRecordingHost host;
    const std::vector<std::pair<const char*, std::vector<Value>>> calls = {
        {"TMONEDASELLOS", {Value(Money::fromInt(1)), Value("UDP")}},
        {"TCOTIZACIONES", {Value(Money::fromInt(1)), Value(Money()), Value("INSERT")}},
        {"WPERSONAINS", {Value(Money()), Value("ins")}},
        {"TDOCUMENTO", {Value(int16_t{6}), Value("TRC")}},
    };
    for (auto [name, args] : calls) {
        SCOPED_TRACE(name);
        try {
            OpenScreen(name, args);
            ADD_FAILURE() << "opened";
        } catch (const ScreenCallError& e) {
            EXPECT_EQ(e.Screen(), name);
        }
    }
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(host.messages.empty());

    std::vector<Value> list{Value(int16_t{0}), Value("XYZ")};
    OpenScreen("WTCTIPOSDOCUMENTO", list);
    EXPECT_EQ(host.opened, std::vector<std::string>{"WTCTIPOSDOCUMENTO"});
}

}  // namespace
}  // namespace kodavi
