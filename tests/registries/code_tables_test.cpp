// Countries and civil states through the browsing form: browsed, added,
// changed and deleted; the country code is the database's, the civil
// state's the one typed; the select buttons use their prompts; a failed
// write never shows "Done".
#include <gtest/gtest.h>

#include "registries/civil_status_entry.h"
#include "registries/country_entry.h"
#include "registries/civil_status_prompt.h"
#include "registries/country_prompt.h"
#include "registries/currencies_panel.h"
#include "registries/currency_prompt.h"
#include "code_tables_fixture.h"
#include "runtime/system/current_login.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/screen_dispatch.h"

namespace kodavi {
namespace {

using testing::StatusRecordingHost;
using testing::CodeTablesTest;

// Helpers write rows straight into ESTCIVIL and PAIS, read a civil state back, and type a key as a
// user would; each test opens its screen through ScreenInstance and drives it from the host's
// OnScreen handler.
class CodeTables : public CodeTablesTest {
protected:
    void AddCivil(int code, const std::string& desc) {
        db().Execute("INSERT INTO ESTCIVIL (EstCod, EstDesc) VALUES (?, ?)", {Value(code), Value(desc)});
    }
    // PaiCod is left to the database, so the two countries added in the country test take codes 1
    // and 2.
    void AddCountry(const std::string& name, const std::string& lower, int state) {
        db().Execute("INSERT INTO PAIS (PaiDenominacion, PaiDenMin, PaiEstado) VALUES (?, ?, ?)",
                     {Value(name), Value(lower), Value(state)});
    }
    std::string CivilDesc(int code) {
        auto q = db().Select("SELECT EstDesc FROM ESTCIVIL WHERE EstCod = ?", {Value(code)});
        return q->Eof() ? "<none>" : q->Get(0).toText();
    }
    // Focus moves on after the key is typed; the tests expect the screen's mode and fields to
    // reflect the typed key only after this move.
    static void TypeKey(Screen& s, const std::string& control, const std::string& next,
                        const std::string& key) {
        s.UserFocus(control);
        s.UserType(control, key);
        s.UserFocus(next);
    }
};

TEST_F(CodeTables, CivilStatesAreBrowsedAddedUnderTheTypedCodeChangedAndDeleted) {
    StatusRecordingHost host;
    host.OnScreen("TESTCIVIL", [&](Screen& s) {
        auto& t = static_cast<CivilStatusEntry&>(s);
        // An empty table: blank, in insert, nothing to delete.
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        EXPECT_FALSE(s.Enabled("Btn_delete"));
        // The codes are typed out of order (7, 2, 1), yet the browse below meets 1, 2 and then 7,
        // so rows are browsed by code and not by insertion order.
        for (auto [code, desc] : {std::pair{"7", "VIUDO"}, {"2", "CASADO"}, {"1", "SOLTERO"}}) {
            TypeKey(s, CivilStatusEntry::kCodeBox, CivilStatusEntry::kDesc, code);
            EXPECT_TRUE(t.Vn_mode == Mode::Insert);
            s.UserType(CivilStatusEntry::kDesc, desc);
            s.UserClick("Btn_enter");
            EXPECT_TRUE(t.Vn_mode == Mode::Insert) << code;  // blank again for the next
            EXPECT_EQ(s.Text(CivilStatusEntry::kDesc), "");
            EXPECT_FALSE(s.Enabled("Btn_delete"));
        }
        // One Done for each of the three inserts.
        EXPECT_EQ(host.DoneCount(), 3);
        // Browsing: first, next, last, past the end.
        s.UserClick("Btn_first");
        EXPECT_EQ(s.Text(CivilStatusEntry::kDesc), "SOLTERO");
        EXPECT_TRUE(s.Enabled("Btn_delete"));
        s.UserClick("Btn_next");
        EXPECT_EQ(s.Text(CivilStatusEntry::kDesc), "CASADO");
        // After menu command 3, Btn_next lands on code 7, the highest of the three.
        s.VNMoveMnu(3);
        s.UserClick("Btn_next");
        EXPECT_EQ(s.Text(CivilStatusEntry::kCodeBox), "7");
        // A typed stored code shows its row; a change is written and stays shown.
        TypeKey(s, CivilStatusEntry::kCodeBox, CivilStatusEntry::kDesc, "2");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_EQ(s.Text(CivilStatusEntry::kDesc), "CASADO");
        s.UserType(CivilStatusEntry::kDesc, "CASADA");
        s.UserClick("Btn_enter");
        EXPECT_EQ(s.Text(CivilStatusEntry::kDesc), "CASADA");
        // Delete declined, then done: the next row is shown.
        host.answers = {MsgAnswer::No, MsgAnswer::Yes};
        s.UserClick("Btn_delete");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        s.UserClick("Btn_delete");
        EXPECT_EQ(s.Text(CivilStatusEntry::kCodeBox), "7");
        // The select button through its prompt: code 0 at the first row.
        s.UserClick("Btn_select");
        EXPECT_EQ(s.Text(CivilStatusEntry::kCodeBox), "1");
        s.UserClick("Btn_cancel");
    });
    host.OnScreen("WVN00H0", [](Screen& s) {
        // The description filter keeps the exact case.
        s.UserFocus(CivilStatusPrompt::kDescFilter);
        s.UserType(CivilStatusPrompt::kDescFilter, "viudo");
        s.UserFocus(CivilStatusPrompt::kGrid);
        // The grid is empty because the row is stored as "VIUDO" and "viudo" does not match it.
        EXPECT_EQ(static_cast<CivilStatusPrompt&>(s).Grid().RowCount(), 0);
        s.UserClick("Btn_cancel1");
    });
    // Every check in the handler runs while VNObjDsp holds the screen open; afterwards code 2 is
    // gone and 1 and 7 keep their first descriptions.
    ScreenInstance<CivilStatusEntry>().VNObjDsp();
    EXPECT_EQ(CivilDesc(1), "SOLTERO");
    EXPECT_EQ(CivilDesc(2), "<none>");
    EXPECT_EQ(CivilDesc(7), "VIUDO");
}

TEST_F(CodeTables, ACountryIsStoredUnderTheNextAutoNumberAndDeletedFromTheMenuCommand) {
    AddCountry("ARGENTINA", "Argentina", 0);
    AddCountry("URUGUAY", "Uruguay", 1);
    StatusRecordingHost host;
    host.OnScreen("TPAIS", [&](Screen& s) {
        auto& t = static_cast<CountryEntry&>(s);
        EXPECT_EQ(s.Text("edtVNVPgmname"), "TPais");
        // The screen opens on the first stored row. It has no Btn_delete control, so the delete
        // below goes through menu command 6.
        EXPECT_EQ(s.Text(CountryEntry::kName), "ARGENTINA");
        EXPECT_FALSE(s.HasControl("Btn_delete"));
        // A code that is not stored starts an insert; the database picks the code.
        TypeKey(s, CountryEntry::kCodeBox, CountryEntry::kName, "50");
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        s.UserType(CountryEntry::kName, "chile");
        // The name box stores what is typed in capitals.
        EXPECT_EQ(s.Text(CountryEntry::kName), "CHILE");
        s.UserClick("Btn_enter");
        // Changed, then deleted from the default menu's command.
        s.UserClick("Btn_last");
        EXPECT_EQ(s.Text(CountryEntry::kName), "CHILE");
        s.UserFocus(CountryEntry::kNation);
        s.UserType(CountryEntry::kNation, "chilena");
        s.UserClick("Btn_enter");
        // The single Yes confirms the delete asked by menu command 6.
        host.answers = {MsgAnswer::Yes};
        s.VNMoveMnu(6);
        EXPECT_EQ(s.Text(CountryEntry::kName), "URUGUAY");  // the previous one, the deleted was last
        // The prompt: a PaiEstado of 1 and up.
        s.UserClick("Btn_select");
        EXPECT_EQ(s.Text(CountryEntry::kName), "URUGUAY");
        s.UserClick("Btn_cancel");
    });
    // With the state filter at 1, ARGENTINA (state 0) is left out, so Btn_enter1 returns URUGUAY.
    host.OnScreen("WVN00N0", [](Screen& s) {
        s.UserFocus(CountryPrompt::kStateFilter);
        s.UserType(CountryPrompt::kStateFilter, "1");
        s.UserClick("Btn_enter1");
    });
    ScreenInstance<CountryEntry>().VNObjDsp();
    auto q = db().Select("SELECT PaiCod, PaiNacionalidad FROM PAIS ORDER BY PaiCod");
    std::vector<int64_t> codes;
    for (; !q->Eof(); q->MoveNext()) codes.push_back(q->Get(0).toInt());
    // The typed 50 was not used: CHILE was stored under 3 and then deleted, which leaves 1 and 2.
    EXPECT_EQ(codes, (std::vector<int64_t>{1, 2}));
    // The sequence stays at 3 after the delete, so a deleted code is not handed out again.
    EXPECT_EQ(db().Select("SELECT MAX(seq) FROM main.sqlite_sequence WHERE name = 'PAIS'")->Get(0).toInt(), 3);
    // Three writes (the insert, the nationality change and the delete) give three Done messages.
    EXPECT_EQ(host.DoneCount(), 3);
}

TEST_F(CodeTables, AFailedWriteShowsNoDoneAndKeepsTheScreenOpen) {
    // The trigger aborts every insert into ESTCIVIL, so the first Enter fails.
    db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON ESTCIVIL BEGIN "
                 "SELECT RAISE(ABORT, 'no'); END");
    StatusRecordingHost host;
    host.OnScreen("TESTCIVIL", [&](Screen& s) {
        TypeKey(s, CivilStatusEntry::kCodeBox, CivilStatusEntry::kDesc, "3");
        s.UserType(CivilStatusEntry::kDesc, "DIVORCIADO");
        s.UserClick("Btn_enter");
        // The failed write leaves the screen loaded and the typed text in place.
        EXPECT_TRUE(s.Loaded());
        EXPECT_EQ(s.Text(CivilStatusEntry::kDesc), "DIVORCIADO");  // nothing lost
        s.UserClick("Btn_cancel");
    });
    ScreenInstance<CivilStatusEntry>().VNObjDsp();
    EXPECT_EQ(host.DoneCount(), 0);
    EXPECT_FALSE(host.messages.empty());
    // Nothing reached the table, and the error was shown as a message instead of Done.
    EXPECT_EQ(Count("ESTCIVIL"), 0);
}

TEST_F(CodeTables, TheApplicationsShortcutsDoNothingOnTheDefaultMenuScreens) {
    // The shell hooks, login and ObjectCount are changed for this test and restored at its end, so
    // later tests find them as they were.
    const ShellHooks saved = Shell();
    screen_dispatch::InstallShellHooks();
    CurrentLogin::SetAdministrator();
    Program().ObjectCount = 1;  // the main menu panel is open
    int imports = 0;
    // WPARAMETROS is registered as a counter, so a shortcut that opens it is counted instead of
    // shown.
    RegisterScreen("WPARAMETROS", [&](std::vector<Value>&) { ++imports; });
    StatusRecordingHost host;
    struct Case {
        const char* name;
        std::function<void()> open;
        int importsOpened;
    };
    const Case cases[] = {
        {"TPAIS", [] { ScreenInstance<CountryEntry>().VNObjDsp(); }, 0},
        {"TESTCIVIL", [] { ScreenInstance<CivilStatusEntry>().VNObjDsp(); }, 0},
        {"WSELMONEDA",
         [] {
             Money id;
             std::string d;
             ScreenInstance<CurrencyPrompt>().VNObjDsp(id, d);
         },
         0},
        {"WMONEDA", [] { ScreenInstance<CurrenciesPanel>().VNObjDsp(); }, 1},  // the application menu's
    };
    for (const Case& c : cases) {
        // The count is reset for each screen, so each case is checked on its own.
        imports = 0;
        host.OnScreen(c.name, [](Screen& s) {
            // Shift+P is pressed and the screen is then closed; only the currencies panel is
            // expected to open WPARAMETROS, once.
            s.UserKey('P', keys::ShiftMask);
            s.UserClose();
        });
        c.open();
        EXPECT_EQ(imports, c.importsOpened) << c.name;
    }
    CurrentLogin::Reset();
    Program().ObjectCount = 0;
    Shell() = saved;
}

}  // namespace
}  // namespace kodavi
