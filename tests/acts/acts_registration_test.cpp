// The acts screens opened by name, with their arguments in order.
#include "acts/acts_screens.h"
#include "acts_fixture.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {
namespace {

class ActsRegistration : public testing::ActsTest {};

TEST_F(ActsRegistration, DialogsAndPromptsAreOpenedByName) {
    // Screens are found by name, so they must be registered before the first OpenScreen.
    RegisterActsScreens();
    // The script fills the five fields of the property dialog and goes back to the partida field
    // before confirming, so each field is left and its rule runs.
    host.OnScreen("WCARGAINMUEBLES", [](Screen& s) {
        for (auto [control, text] :
             {std::pair{"edtPartidaTxt", "654321"}, std::pair{"edtVNVDecJurCertificado", "5"},
              std::pair{"edtVNVDecJurValorEsp", "1000"}, std::pair{"edtVNVDecJurCertLib", "6"},
              std::pair{"edtVNVDecJurNControl", "7"}}) {
            s.UserFocus(control);
            s.UserType(control, text);
        }
        s.UserFocus("edtPartidaTxt");
        s.UserClick("Btn_enter");
    });
    // Seven slots in the dialog's order: the result flag, partida, certificate, certificate book,
    // valuation, an integer and the control number.
    std::vector<Value> property{Value(""), Value(Money()), Value(Money()), Value(Money()),
                                Value(Money()), Value(0), Value(Money())};
    OpenScreen("WCARGAINMUEBLES", property);
    EXPECT_EQ(property[0].toText(), "F");
    EXPECT_EQ(property[1].toMoney(), Money::fromInt(654321));
    EXPECT_EQ(property[4].toMoney(), Money::fromInt(1000));
    EXPECT_EQ(property[6].toMoney(), Money::fromInt(7));

    std::vector<Value> act{Value(5), Value(1)};
    OpenScreen("WVN0030", act);
    EXPECT_EQ(act[0].toInt(), 0);
    // No script is set for these prompts, and each hands back 0 in place of the 9 passed in.
    for (const char* name : {"WVN00R0", "WVN00I0", "WVN0060"}) {
        std::vector<Value> code{Value(9)};
        OpenScreen(name, code);
        EXPECT_EQ(code[0].toInt(), 0) << name;
    }
    std::vector<Value> party{Value(""), Value(Money()), Value(""), Value(0),
                             Value(""), Value(0),      Value(0)};
    OpenScreen("WCARGACONTRATANTES", party);
    std::vector<Value> assistant{Value(Money::fromInt(1000)), Value(Money()), Value(Money()),
                                 Value(Money()), Value("")};
    OpenScreen("WCARGAVUNICA", assistant);
    // Given an operation of 1000 and a rate of zero, the assistant writes its default sale rate
    // back into the second slot.
    EXPECT_EQ(assistant[1].toMoney(), testing::Amount("0.03"));
    EXPECT_EQ(host.opened,
              (std::vector<std::string>{"WCARGAINMUEBLES", "WVN0030", "WVN00R0", "WVN00I0",
                                        "WVN0060", "WCARGACONTRATANTES", "WCARGAVUNICA"}));
}

}  // namespace
}  // namespace kodavi
