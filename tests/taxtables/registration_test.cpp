// The screens are opened by name, as the menus and the main menu panel do.
#include <gtest/gtest.h>

#include "runtime/screens/screen_registry.h"
#include "taxtables/taxtables_screens.h"
#include "taxtables/exemption_entry.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;

TEST_F(TaxTablesTest, EveryScreenIsOpenedByItsName) {
    RegisterTaxTableScreens();
    for (const char* name : {"WIMPUESTOS", "WTASAS", "WEXENCIONES", "WTCREGIMENES", "WREGIMENES", "WTCCARACTERINV",
                             "WTCTIPOTRAMITE"}) {
        host.opened.clear();
        OpenScreen(name);
        EXPECT_EQ(host.opened, std::vector<std::string>{name});
    }
    // Entry screens take the key and mode and hand both back.
    host.OnScreen("TEXENCIONESSELLOS", [](Screen& s) {
        s.UserType(ExemptionEntry::kDetail, "POR NOMBRE");
        s.UserClick("Btn_enter");
    });
    std::vector<Value> args{Value(0), Value("INS")};
    OpenScreen("TEXENCIONESSELLOS", args);
    EXPECT_EQ(args[0].toInt(), 1);
    EXPECT_EQ(args[1].toText(), "INS");
    for (const char* name : {"TREGIMENESSELLOS", "TCARACTERINVESTIDO", "TTIPOTRAMITE",
                             "TALICUOTASSELLOS", "TTASASSELLOS"}) {
        host.opened.clear();
        std::vector<Value> shown{Value(5), Value("DSP")};
        OpenScreen(name, shown);  // no such row: said and closed
        EXPECT_EQ(host.opened.size(), 0u) << name;
        EXPECT_TRUE(IsScreenRegistered(name));
    }
}

// A mode text that is not one of the four, arriving by name, is refused with
// an error naming the screen: the entry never opens editable to write
// nothing.
TEST_F(TaxTablesTest, AMisspeltModeByNameIsRefusedNamingTheScreen) {
    RegisterTaxTableScreens();
    for (const char* name : {"TEXENCIONESSELLOS", "TREGIMENESSELLOS", "TCARACTERINVESTIDO",
                             "TTIPOTRAMITE", "TALICUOTASSELLOS", "TTASASSELLOS"}) {
        for (const char* mode : {"UDP", "", "V"}) {
            SCOPED_TRACE(std::string(name) + " \"" + mode + "\"");
            host.opened.clear();
            std::vector<Value> args{Value(1), Value(mode)};
            try {
                OpenScreen(name, args);
                ADD_FAILURE() << "opened";
            } catch (const ScreenCallError& e) {
                EXPECT_EQ(e.Screen(), name);
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
            }
            EXPECT_TRUE(host.opened.empty());
            EXPECT_EQ(args[1].toText(), mode);
        }
    }
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace kodavi
