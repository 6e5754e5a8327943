// The screens are opened by name, as the menus, the main menu panel and the
// other subsystems' screens do, with their arguments in order.
#include <gtest/gtest.h>

#include "registries/registries_screens.h"
#include "registries_fixture.h"
#include "runtime/shell/app_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/screens/screen_registry.h"

namespace kodavi {
namespace {

class RegistriesRegistration : public testing::RegistriesTest {
protected:
    testing::ScriptedHost host;
};

TEST_F(RegistriesRegistration, EveryScreenIsOpenedByItsName) {
    RegisterRegistriesScreens();
    Geography();
    DocType(6, "DNI");
    const Money person = Person("PEREZ JUAN", 20123456786);

    OpenScreen("WTCCONTRIBUYENTES");
    std::vector<Value> entry{Value(person), Value("DSP")};
    OpenScreen("WPERSONAINS", entry);
    EXPECT_EQ(entry[0].toMoney(), person);
    EXPECT_EQ(entry[1].toText(), "DSP");

    host.OnScreen("WVN0100", [](Screen& s) {
        static_cast<SubfileScreen&>(s).UserGridSelect("ctrS9gs", 0);
        s.UserClick("Btn_enter");
    });
    std::vector<Value> chosen{Value(0)};
    OpenScreen("WVN0100", chosen);
    EXPECT_EQ(chosen[0].toMoney(), person);

    std::vector<Value> province{Value(0), Value(""), Value(0)};
    OpenScreen("WSELPROV", province);
    EXPECT_EQ(province[2].toInt(), 12);  // the home province, also on a cancel
    std::vector<Value> locality{Value(12), Value(0), Value(""), Value(0), Value(0), Value(0)};
    OpenScreen("WSELLOCALIDADES", locality);
    std::vector<Value> street{Value(68), Value(0), Value("")};
    OpenScreen("WSELCALLES", street);
    std::vector<Value> docType{Value(0), Value("")};
    OpenScreen("WSELTIPODOC", docType);
    std::vector<Value> person2{Value(0)};
    OpenScreen("WSELCONT", person2);
    std::vector<Value> shown{Value(6), Value("DSP")};
    OpenScreen("TDOCUMENTO", shown);
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WTCCONTRIBUYENTES", "WPERSONAINS", "WVN0100",
                                                     "WSELPROV", "WSELLOCALIDADES", "WSELCALLES",
                                                     "WSELTIPODOC", "WSELCONT", "TDOCUMENTO"}));

    // The menu entries of the two lists (greyed in the menu bar) reach them.
    host.opened.clear();
    ScopedLogin administrator;
    app_menu::DispatchMenu("Id_personas");
    app_menu::DispatchMenu("Id_tipos_documento");
    EXPECT_EQ(host.opened, (std::vector<std::string>{"WTCCONTRIBUYENTES", "WTCTIPOSDOCUMENTO"}));
}

}  // namespace
}  // namespace kodavi
