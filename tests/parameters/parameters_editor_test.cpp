// The parameters editor (ParametersEditor) and its selection list (ParametersPrompt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "parameters/admin_password.h"
#include "parameters/parameters_editor.h"
#include "parameters/param_import_panel.h"
#include "parameters/parameters_prompt.h"
#include "runtime/database/error_translation.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/database/tempdb.h"
#include "runtime/values/field_text.h"
#include "runtime/values/password_hash.h"
#include "runtime/values/date_rules.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using T = ParametersEditor;

class ParametersEditorTest : public testing::ProgramDatabaseTest {
protected:
    void AddRow(int16_t id, const std::string& password, int64_t agent = 0) {
        db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosPwdAdmin, ParametrosAgente, "
                     "ParametrosSecPres, ParametrosFoja, ParametrosPwd) VALUES (?, ?, ?, ?, ?, ?)",
                     {Value(static_cast<int64_t>(id)),
                      Value(password.empty() ? std::string() : admin_password::HashOf(password)),
                      Value(Money::fromInt(agent)), Value(Money::fromInt(8)),
                      Value(Money::fromInt(3)), Value(std::string("vieja"))});
    }
    Value Field(int16_t id, const std::string& field) {
        auto q = db().Select("SELECT " + field + " FROM PARAMETROS WHERE ParametrosId = ?",
                             {Value(static_cast<int64_t>(id))});
        return q->Eof() ? Value() : q->Get(0);
    }
    int64_t Rows() { return db().Select("SELECT COUNT(*) FROM PARAMETROS")->Get(0).toInt(); }
    // Opens the editor answering the password prompt; the script runs only
    // when the window is shown. Returns whether it was shown.
    bool Open(std::optional<std::string> password, std::function<void(Screen&)> script = {}) {
        bool shown = false;
        host.AnswerInput(std::move(password));
        host.OnScreen("TPARAMETROS", [&](Screen& s) {
            shown = true;
            if (script) script(s);
        });
        ScreenInstance<ParametersEditor>().VNObjDsp();
        return shown;
    }

    testing::StatusRecordingHost host;
};

TEST_F(ParametersEditorTest, ThePasswordOfTheFirstRowOpensIt) {
    struct Case {
        const char* name;
        const char* first;   // "" : no password stored; nullptr: no row at all
        std::optional<std::string> typed;
        bool opens;
    };
    const Case cases[] = {
        {"right", "clave", "clave", true},
        {"trailing blanks typed", "clave", "clave   ", true},
        {"other case", "clave", "Clave", false},
        {"wrong", "clave", "otra", false},
        {"the last row's password", "clave", "segunda", false},
        {"cancelled", "clave", std::nullopt, false},
        {"stored exit, cancelled", "exit", std::nullopt, false},
        {"empty stored", "", "algo", false},
        {"no row", nullptr, "algo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute("DELETE FROM PARAMETROS");
        if (c.first) {
            AddRow(1, c.first);
            AddRow(2, "segunda");
        }
        host.messages.clear();
        EXPECT_EQ(Open(c.typed), c.opens);
        EXPECT_TRUE(host.messages.empty());  // a refusal says nothing
    }
}

TEST_F(ParametersEditorTest, FieldsAreClampedShownAndStoredByTheirKind) {
    AddRow(1, "clave");
    const struct {
        const char* control;
        const char* typed;
        const char* shown;
        const char* column;
        const char* stored;  // as text
    } cases[] = {
        {"edtVNA300", "1234567890", "9999999.99", "ParametrosTasaMinimo", "9999999.99"},
        {"edtVNA300", "-123456789", "-999999.99", "ParametrosTasaMinimo", "-999999.99"},
        {"edtVNA142", "7", "00007", "ParametrosAgente", "7"},
        {"edtVNA259", "1234567.5", "1,234,567.50", "ParametrosMoneda", "1234567.5"},
        {"edtVNA152", "12345678", "999999.999", "ParametrosPorcEscribanos", "999999.999"},
        {"edtVNA146", "99999", "9999", "ParametrosPeriodo", "9999"},
        {"edtVNA146", "abc", "0", "ParametrosPeriodo", "0"},
        {"edtVNA243", "ABC", "AB", "ParametrosVersion", "AB"},
        {"edtVNA447", "juan@correo", "JUAN@CORREO", "ParametrosMail", "JUAN@CORREO"},
        {"edtVNA149", "5/3/24", "05/03/24", "ParametrosParmFecha", ""},
        {"edtVNA248", "1/2/26 10:30", "01/02/26 10:30", "ParametrosFechaHora", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.typed);
        host.beeps = 0;
        Open("clave", [&](Screen& s) {
            s.UserFocus(c.control);
            s.UserType(c.control, c.typed);
            s.UserFocus("edtVNA632");
            EXPECT_EQ(s.Text(c.control), c.shown);
            s.UserClick("Btn_enter");
            EXPECT_EQ(s.Vn_mode.Text(), "UPD");
            EXPECT_TRUE(s.Loaded());  // stays open after the write
        });
        if (std::string(c.column) == "ParametrosParmFecha")
            EXPECT_EQ(Field(1, c.column).toDate(), Date::serialOf(2024, 3, 5));
        else if (std::string(c.column) == "ParametrosFechaHora")
            EXPECT_EQ(date_rules::FormatDate(Field(1, c.column).toDate(), "dd/mm/yyyy hh:nn"),
                      "01/02/2026 10:30");
        else if (std::string(c.column) == "ParametrosVersion" || std::string(c.column) == "ParametrosMail")
            EXPECT_EQ(Field(1, c.column).toText(), c.stored);
        else
            EXPECT_EQ(Field(1, c.column).toMoney(), *Money::parse(c.stored));
    }
    // The fields the window does not show, and the locked "Password", keep their values.
    EXPECT_EQ(Field(1, "ParametrosSecPres").toMoney(), Money::fromInt(8));
    EXPECT_EQ(Field(1, "ParametrosFoja").toMoney(), Money::fromInt(3));
    EXPECT_EQ(Field(1, "ParametrosPwd").toText(), "vieja");
}

// The administrator password is never shown and cannot be typed here: the
// command line changes it together with the settings file.
TEST_F(ParametersEditorTest, TheAdministratorPasswordIsNeverShownNorChangedHere) {
    AddRow(1, "clave");
    const std::string before = Field(1, "ParametrosPwdAdmin").toText();
    Open("clave", [&](Screen& s) {
        EXPECT_EQ(s.Text(T::kPwdAdmin), "");
        EXPECT_TRUE(s.State(T::kPwdAdmin).masked);
        EXPECT_TRUE(s.Locked(T::kPwdAdmin));
        EXPECT_TRUE(s.Locked(T::kKey));
        EXPECT_FALSE(s.Enabled(T::kKey));
        EXPECT_TRUE(s.Locked(T::kPwd));
        s.UserFocus(T::kPwdAdmin);
        s.UserType(T::kPwdAdmin, "nueva");
        s.UserFocus("edtVNA300");
        s.UserType("edtVNA300", "5");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Locked(T::kPwdAdmin));  // also after the write
        EXPECT_EQ(s.Text(T::kPwdAdmin), "");
    });
    EXPECT_EQ(Field(1, "ParametrosPwdAdmin").toText(), before);
    EXPECT_EQ(Field(1, "ParametrosTasaMinimo").toMoney(), Money::fromInt(5));
    EXPECT_FALSE(Open("nueva"));
    EXPECT_TRUE(Open("clave"));
}

TEST_F(ParametersEditorTest, AFailedWriteIsReportedWithoutDone) {
    AddRow(1, "clave");
    db().Execute("CREATE TRIGGER refuse BEFORE UPDATE ON PARAMETROS "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Open("clave", [&](Screen& s) {
        s.UserFocus("edtVNA300");
        s.UserType("edtVNA300", "12");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
    });
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(host.ShowedDone());
    EXPECT_EQ(Field(1, "ParametrosTasaMinimo").toMoney(), Money());
}

TEST_F(ParametersEditorTest, ARowChangedMeanwhileIsNotOverwritten) {
    AddRow(1, "clave");
    auto other = Database::Open(dir.file("VN_DATA.MDB"));
    Open("clave", [&](Screen& s) {
        s.UserFocus("edtVNA300");  // the key validation reads the row
        s.UserType("edtVNA300", "12");
        other->Execute("UPDATE PARAMETROS SET ParametrosTasaMinimo = ?", {Value(Money::fromInt(40))});
        s.UserClick("Btn_enter");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "PARAMETROS fue modificada.");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        EXPECT_FALSE(host.ShowedDone());
        // The next confirm reads the row first, so it writes it back unchanged.
        s.UserClick("Btn_enter");
        EXPECT_EQ(s.Text("edtVNA300"), "40.00");
    });
    EXPECT_EQ(Field(1, "ParametrosTasaMinimo").toMoney(), Money::fromInt(40));
}

// Deleting the row would restart the export numbering and drop the
// parameters' date and the active agent: neither the button nor the menu's
// delete command deletes anything.
TEST_F(ParametersEditorTest, NothingIsDeletedHere) {
    AddRow(1, "clave", 11);
    AddRow(2, "otra", 22);
    Open("clave", [&](Screen& s) {
        EXPECT_EQ(s.Text("edtVNA142"), "00011");
        EXPECT_FALSE(s.Enabled("Btn_delete"));
        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_delete");
        s.VNMoveMnu(6);
        EXPECT_EQ(Rows(), 2);
        EXPECT_EQ(s.Vn_mode.Text(), "UPD");
        s.UserFocus("edtVNA142");
        s.UserType("edtVNA142", "5");
        s.UserClick("Btn_enter");
        EXPECT_FALSE(s.Enabled("Btn_delete"));  // also after a write
        EXPECT_TRUE(s.Loaded());
    });
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Field(1, "ParametrosAgente").toMoney(), Money::fromInt(5));
    EXPECT_EQ(Field(1, "ParametrosSecPres").toMoney(), Money::fromInt(8));
}

TEST_F(ParametersEditorTest, AnImpossibleDateIsRefused) {
    AddRow(1, "clave");
    Open("clave", [&](Screen& s) {
        s.UserFocus("edtVNA149");
        s.UserType("edtVNA149", "32/13/24");
        s.UserFocus("edtVNA422");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Fecha inválida");
        EXPECT_EQ(host.messages[0].title, "Parametros");
        EXPECT_EQ(s.FocusedControl(), "edtVNA149");
    });
}

// A negative filing period is refused where it is left: the box gets back
// the value it held and keeps the focus, and nothing negative is written.
TEST_F(ParametersEditorTest, ANegativeFilingPeriodIsRefused) {
    const struct {
        const char* name;
        const char* control;
        std::vector<const char*> typed;  // each typed and left in turn
        bool confirmAtOnce;              // the last one left by "Confirmar"
        const char* shown;
        const char* column;
        int64_t stored;
    } cases[] = {
        {"period", "edtVNA146", {"-3"}, false, "15", "ParametrosPeriodo", 15},
        {"documents' period", "edtVNA422", {"-1"}, false, "10", "ParametrosPeriodoDoc", 10},
        {"left by Confirmar", "edtVNA146", {"-3"}, true, "15", "ParametrosPeriodo", 15},
        {"after another value", "edtVNA146", {"7", "-3"}, false, "7", "ParametrosPeriodo", 7},
        {"0 is a period", "edtVNA422", {"0"}, false, "0", "ParametrosPeriodoDoc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().Execute("DELETE FROM PARAMETROS");
        AddRow(1, "clave");
        db().Execute("UPDATE PARAMETROS SET ParametrosPeriodo = 15, ParametrosPeriodoDoc = 10");
        host.messages.clear();
        const bool refused = std::string(c.typed.back()).front() == '-';
        Open("clave", [&](Screen& s) {
            for (size_t i = 0; i < c.typed.size(); ++i) {
                s.UserFocus(c.control);
                s.UserType(c.control, c.typed[i]);
                if (c.confirmAtOnce && i + 1 == c.typed.size()) break;
                s.UserFocus("edtVNA632");
                EXPECT_EQ(s.Text(c.control), i + 1 == c.typed.size() ? c.shown : c.typed[i]);
                if (refused && i + 1 == c.typed.size()) EXPECT_EQ(s.FocusedControl(), c.control);
            }
            s.UserClick("Btn_enter");  // refused when left by it
            EXPECT_EQ(s.Text(c.control), c.shown);
            if (c.confirmAtOnce) EXPECT_EQ(s.FocusedControl(), c.control);
            s.UserClick("Btn_enter");  // writes what the box now holds
        });
        EXPECT_EQ(Field(1, c.column).toInt(), c.stored);
        ASSERT_EQ(host.messages.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(host.messages[0].text, T::kMsgNegative);
            EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        }
    }
}

// A date that does not read as one and a negative period are refused alike
// by a click on "Confirmar", Enter and the menu's confirm: each leaves the
// field first, so its rule runs; the box gets its value back, and a second
// confirm stores that value, never the empty date or 0. A bad date left
// backwards is not checked until the confirm, and may be left again (as it
// is or typed anew) before it: the box still gets the stored date back, not
// the empty date the first bad text read as.
TEST_F(ParametersEditorTest, ClickEnterAndTheMenuRefuseABadDateOrPeriodAlike) {
    AddRow(1, "clave");
    Open("clave", [&](Screen& s) {
        for (auto [control, text] : {std::pair{"edtVNA149", "05/03/24"},
                                     std::pair{"edtVNA248", "01/02/26 10:30"},
                                     std::pair{"edtVNA146", "15"}}) {
            s.UserFocus(control);
            s.UserType(control, text);
        }
        s.UserClick("Btn_enter");
    });
    const auto Row = [&] {
        return db().Select("SELECT ParametrosParmFecha || '|' || ParametrosFechaHora || '|' || "
                           "ParametrosPeriodo FROM PARAMETROS WHERE ParametrosId = 1")
            ->Get(0)
            .toText();
    };
    const std::string stored = Row();
    ASSERT_EQ(Field(1, "ParametrosPeriodo").toInt(), 15);
    const struct {
        const char* name;
        const char* control;
        const char* before;  // the field before it
        // Each typed in turn (nullptr: the text left as it is); all but the
        // last are left by going back one field and coming in again.
        std::vector<const char*> typed;
        const char* message;
        const char* shown;  // given back
    } cases[] = {
        {"date", "edtVNA149", "edtVNA146", {"45/13/26"}, "Fecha inválida", "05/03/24"},
        {"date left twice", "edtVNA149", "edtVNA146", {"45/13/26", nullptr}, "Fecha inválida",
         "05/03/24"},
        {"date typed again", "edtVNA149", "edtVNA146", {"45/13/26", "46/13/26"}, "Fecha inválida",
         "05/03/24"},
        {"date and time", "edtVNA248", "edtVNA631", {"45/13/26 10:00"}, "Fecha inválida",
         "01/02/26 10:30"},
        {"date and time left twice", "edtVNA248", "edtVNA631", {"45/13/26 10:00", nullptr},
         "Fecha inválida", "01/02/26 10:30"},
        {"date and time typed again", "edtVNA248", "edtVNA631", {"45/13/26 10:00", "46/13/26 11:00"},
         "Fecha inválida", "01/02/26 10:30"},
        {"period", "edtVNA146", "edtVNA248", {"-5"}, T::kMsgNegative, "15"},
    };
    const auto roads = testing::ConfirmRoads("Btn_enter");
    for (const auto& c : cases)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(c.name) + " " + road.name);
            host.messages.clear();
            host.statusLog.clear();
            Open("clave", [&](Screen& s) {
                for (size_t i = 0; i < c.typed.size(); ++i) {
                    if (i > 0) {
                        s.UserFocus(c.before);
                        EXPECT_TRUE(host.messages.empty());  // not checked yet
                    }
                    s.UserFocus(c.control);
                    if (c.typed[i]) s.UserType(c.control, c.typed[i]);
                }
                road.confirm(s);
                EXPECT_EQ(s.FocusedControl(), c.control);
                EXPECT_EQ(s.Text(c.control), c.shown);
                EXPECT_FALSE(host.ShowedDone());
                road.confirm(s);  // stores what the box now holds
            });
            EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(Row(), stored);
        }
}

// A date that was accepted in the box is the one a bad text gives back,
// however often the bad text is left before it is refused; after the
// refusal a good date typed is stored.
TEST_F(ParametersEditorTest, ABadDateGivesBackTheLastGoodOneAndAGoodOneIsStoredAfter) {
    const struct {
        const char* control;
        const char* before;  // the field before it
        const char* after;   // the field after it
        const char* accepted;
        std::vector<const char*> bad;  // each left by going back one field
        const char* good;
        const char* column;
        const char* picture;  // the column read back
        const char* stored;
    } cases[] = {
        {"edtVNA149", "edtVNA146", "edtVNA422", "07/07/24", {"45/13/26", "46/13/26"}, "08/08/24",
         "ParametrosParmFecha", "dd/mm/yyyy", "08/08/2024"},
        {"edtVNA248", "edtVNA631", "edtVNA146", "03/04/25 08:15", {"45/13/26 10:00", "46/13/26 11:00"},
         "09/10/25 17:45", "ParametrosFechaHora", "dd/mm/yyyy hh:nn", "09/10/2025 17:45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        db().Execute("DELETE FROM PARAMETROS");
        AddRow(1, "clave");
        host.messages.clear();
        host.statusLog.clear();
        Open("clave", [&](Screen& s) {
            s.UserFocus(c.control);
            s.UserType(c.control, c.accepted);
            s.UserFocus(c.after);  // checked and accepted
            for (const char* bad : c.bad) {
                s.UserFocus(c.control);
                s.UserType(c.control, bad);
                s.UserFocus(c.before);
            }
            EXPECT_TRUE(host.messages.empty());
            s.UserFocus(c.control);
            s.UserClick("Btn_enter");
            EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Fecha inválida"});
            EXPECT_EQ(s.FocusedControl(), c.control);
            EXPECT_EQ(s.Text(c.control), c.accepted);
            EXPECT_FALSE(host.ShowedDone());
            s.UserType(c.control, c.good);
            s.UserClick("Btn_enter");
            EXPECT_TRUE(host.ShowedDone());
        });
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Fecha inválida"});
        EXPECT_EQ(date_rules::FormatDate(Field(1, c.column).toDate(), c.picture), c.stored);
    }
}

// --- The selection list ----------------------------------------------------------

class ParametersListTest : public ParametersEditorTest {
protected:
    std::vector<int64_t> Listed(ParametersPrompt& w) {
        std::vector<int64_t> keys;
        for (const auto& row : w.Grid().ReadRows(0, w.Grid().RowCount())) keys.push_back(row[0].toInt());
        return keys;
    }
};

TEST_F(ParametersListTest, ListsFiltersAndReturnsTheChosenKey) {
    AddRow(1, "", 7);
    AddRow(2, "", 9);
    AddRow(3, "", -1);  // a negative agent is below the filter's 0
    db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosPeriodo) VALUES (4, -5)");
    host.OnScreen("WVN00O0", [&](Screen& s) {
        auto& w = static_cast<ParametersPrompt&>(s);
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{1, 2}));
        EXPECT_EQ(w.Grid().CellText(1, w.Grid().RowValues(0)[1]), "00007");
        s.UserFocus("edtVNVCparametrosid");
        s.UserType("edtVNVCparametrosid", "2");
        s.UserFocus(ParametersPrompt::kGrid);
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{2}));
        w.UserDoubleClick(ParametersPrompt::kGrid);
    });
    int16_t key = 0;
    ScreenInstance<ParametersPrompt>().VNObjDsp(key);
    EXPECT_EQ(key, 2);

    // A lower bound typed with thousands separators.
    db().Execute("UPDATE PARAMETROS SET ParametrosCotizacion = ? WHERE ParametrosId = 1",
                 {Value(Money::fromInt(1500))});
    host.OnScreen("WVN00O0", [&](Screen& s) {
        auto& w = static_cast<ParametersPrompt&>(s);
        s.UserFocus("edtVNVCparametroscotizacion");
        s.UserType("edtVNVCparametroscotizacion", "1000");
        s.UserFocus(ParametersPrompt::kGrid);
        EXPECT_EQ(s.Text("edtVNVCparametroscotizacion"), "1,000.00");
        EXPECT_EQ(Listed(w), (std::vector<int64_t>{1}));
        s.UserClick("Btn_enter1");
    });
    ScreenInstance<ParametersPrompt>().VNObjDsp(key);
    EXPECT_EQ(key, 1);

    host.OnScreen("WVN00O0", [&](Screen& s) { s.UserClick("Btn_cancel1"); });
    key = 1;
    ScreenInstance<ParametersPrompt>().VNObjDsp(key);
    EXPECT_EQ(key, 0);
}

TEST_F(ParametersListTest, TheEditorAndTheListAreRegistered) {
    RegisterParameterScreens();
    EXPECT_TRUE(IsScreenRegistered("TPARAMETROS"));
    EXPECT_TRUE(IsScreenRegistered("WVN00O0"));
}

}  // namespace
}  // namespace kodavi
