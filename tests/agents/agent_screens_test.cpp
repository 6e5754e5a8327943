// The agent screens through the scripted host: the holder registration of
// the first run, the agent registration panel, the agent record transaction,
// the agents administrator with its rights, the password change and the
// selection lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "agents/agent_prompts.h"
#include "agents/agents_screens.h"
#include "agents/agent_entry.h"
#include "agents/new_agent_panel.h"
#include "agents/change_credentials_dialog.h"
#include "agents/holder_registration.h"
#include "agents/agents_administrator.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/app_menu.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/fake_main_window.h"
#include "runtime/values/password_hash.h"
#include "screens_fixture.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {

using W = HolderRegistration;

// Short form for a whole Money amount, used for ids.
Money M(int64_t v) { return Money::fromInt(v); }

class AgentScreensTest : public ScreensFixture {
protected:
    // The agents screens are registered after the base setup, so the scripted host can open them
    // by name.
    void SetUp() override {
        ScreensFixture::SetUp();
        RegisterAgentsScreens();
    }

    // Fills a complete holder registration.
    // Focuses a box and types into it, as the user does.
    static void Put(Screen& s, const std::string& control, const std::string& text) {
        // Focusing first makes the control being left run its leaving rule before the text
        // arrives, as it does for a user.
        s.UserFocus(control);
        s.UserType(control, text);
    }
    // Fills a complete holder registration; the focus ends in the register.
    static void FillHolder(Screen& s, const std::string& user = "titular",
                           const std::string& password = "Clave.1") {
        Put(s, W::kName, "PEREZ JUAN");
        Put(s, W::kDocType, "96");  // no document types yet: typed
        Put(s, W::kDocNumber, "20123456");
        Put(s, W::kCuit, "20-20123456-6");
        Put(s, W::kStreetName, "SAN MARTIN");
        Put(s, W::kDoor, "123");
        Put(s, W::kUser, user);
        Put(s, W::kPassword, password);
        Put(s, W::kConfirm, password);
        Put(s, W::kAgentNumber, "345");
        Put(s, W::kRegister, "12");
    }

    // Row count of the named table; the name goes straight into the SQL.
    int Count(const std::string& table) {
        return static_cast<int>(db().Select("SELECT COUNT(*) FROM " + table)->Get(0).toInt());
    }
    // Reads one field of an agent's row by id as text; AgentMoney below reads it as Money. The
    // field name goes straight into the SQL.
    std::string AgentText(int64_t id, const std::string& field) {
        return db().Select("SELECT " + field + " FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                           {Value(M(id))})
            ->Get(0)
            .toText();
    }
    Money AgentMoney(int64_t id, const std::string& field) {
        return db().Select("SELECT " + field + " FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                           {Value(M(id))})
            ->Get(0)
            .toMoney();
    }
    // The texts of the system messages (MessageWindow) shown while `run` runs.
    std::vector<std::string> SystemMessages(int count) {
        // Held by a shared pointer because each queued handler keeps a copy after this call
        // returns.
        auto texts = std::make_shared<std::vector<std::string>>();
        // Queues one handler per expected message window. Each handler records the label and
        // confirms.
        for (int i = 0; i < count; ++i)
            host.OnScreen("wMsg", [texts](Screen& s) {
                texts->push_back(s.Text("Lbl_mensaje"));
                s.UserClick("Btn_enter");
            });
        // The list replaces any earlier one, so Shown reports only the messages of the latest
        // call. The return value is empty; the texts are read through Shown after the screen has
        // run.
        wmsgTexts_ = texts;
        return {};
    }
    // Empty before any call to SystemMessages.
    std::vector<std::string> Shown() const { return wmsgTexts_ ? *wmsgTexts_ : std::vector<std::string>{}; }
    // The regime row whose absence makes a confirm on the agent's lines fail with "No existe
    // 'RegimenesSellos'."
    void AddRegime1() {
        db().Execute("INSERT INTO REGIMENESSELLOS (RegimenesSellosDetalle, RegimenesSellosClave) "
                     "VALUES ('ESCRIBANOS', 'ES')");
    }

private:
    std::shared_ptr<std::vector<std::string>> wmsgTexts_;
};

// --- The first run ------------------------------------------------------------------------

TEST_F(AgentScreensTest, FirstRunRegistersTheHolderWhoThenLogsIn) {
    // The welcome shown on a first run, with no agents stored, is dismissed.
    host.OnScreen("wMsg", [](Screen& s) { s.UserClick("Btn_enter"); });  // the welcome
    std::string caption;
    host.OnScreen("WINSUSUARIO", [&](Screen& s) {
        caption = s.Caption();
        // Defaults for a new holder: VAT condition Monotributista, condition Titular, and a masked
        // password.
        EXPECT_EQ(s.Text(W::kVat), "Monotributista");
        EXPECT_EQ(s.Text(W::kCondition), "Titular");
        EXPECT_TRUE(s.State(W::kPassword).masked);
        FillHolder(s);
        s.UserClick("Btn_enter");
    });
    // Starting the login with no agent stored opens the welcome and then the holder registration.
    Login().VNObjDsp();
    EXPECT_EQ(caption, "Alta de Usuarios del sistema");
    EXPECT_TRUE(host.messages.empty()) << host.MessageTexts().front();

    ASSERT_EQ(Count("CONTRIBUYENTESSELLOS"), 1);
    // The agent takes the id of the person just stored.
    const int64_t id = db().Select("SELECT ContribuyentesSellosid FROM CONTRIBUYENTESSELLOS")->Get(0).toInt();
    EXPECT_EQ(AgentText(id, "AgentesSellosUsr"), "titular");
    // The agent is not active until it logs in; the login below sets "S".
    EXPECT_EQ(AgentText(id, "AgentesSellosActivo"), "");
    EXPECT_EQ(AgentMoney(id, "AgentesSellosEstado"), Money());
    EXPECT_EQ(AgentMoney(id, "AgentesSellosNroInscripcion"), M(345));
    EXPECT_EQ(Count("AGENTESSELLOSLINEA"), 1);
    auto person = db().Select("SELECT DocCod, ContribuyentesSellosTipoIva, ContribuyentesSellosDomicilio "
                              "FROM CONTRIBUYENTESSELLOS");
    EXPECT_EQ(person->Get(0).toInt(), 96);
    // The default "Monotributista" is stored as VAT type 3.
    EXPECT_EQ(person->Get(1).toInt(), 3);
    // Built as the street, the door padded to 4, the floor padded to 3 (0 when empty) and the
    // flat, followed by the locality and the province after dashes. Both of those are empty here.
    EXPECT_EQ(person->Get(2).toText(), "SAN MARTIN  123   0 --");

    // The login as that agent.
    Login().UserType("edtVNVAgentessellosusr", "titular");
    Login().UserType("edtVNVAgentessellosclave", "Clave.1");
    Login().UserClick("Btn_enter");
    EXPECT_TRUE(Panel().IsRunning);
    EXPECT_EQ(CurrentLogin::AgentId(), M(id));
    EXPECT_EQ(AgentText(id, "AgentesSellosActivo"), "S");

    // The next start does not welcome again.
    Panel().CloseForMainWindow();
    program_lock::Release();
    host.opened.clear();
    Login().VNObjDsp();
    // With an agent stored, only the main screen opens: no welcome and no registration.
    EXPECT_EQ(host.opened, std::vector<std::string>{"UKODAVI"});
}

TEST_F(AgentScreensTest, HolderRegistrationListsEveryMissingField) {
    host.OnScreen("WINSUSUARIO", [](Screen& s) {
        s.UserClick("Btn_enter");  // all empty
        s.UserType(W::kPassword, "abc");
        s.UserType(W::kConfirm, "abd");
        s.UserClick("Btn_enter");
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
    // Each missing field name is added with blanks on both sides, so the text shows two blanks
    // after the colon.
    const std::string head =
        "El registro no se ha podido ingresar porque hay campos obligatorios (*) sin ingresar: ";
    ASSERT_EQ(host.MessageTexts().size(), 2u);
    // With both passwords typed but different, "Clave" leaves the list and "Clave no confirmada"
    // takes its place before "Usuario".
    EXPECT_EQ(host.MessageTexts()[0], head + " CUIT  Nombre  Código Documento  Nº Documento  Clave  "
                                             "Nº Inscripción Agente  Registro Notarial  Usuario ");
    EXPECT_EQ(host.MessageTexts()[1], head + " CUIT  Nombre  Código Documento  Nº Documento  "
                                             "Nº Inscripción Agente  Registro Notarial  Clave no "
                                             "confirmada  Usuario ");
    // Nothing was registered, so the id stays at zero.
    EXPECT_EQ(id, Money());
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

// Leaving the document number and the CUIT: the checks speak, the focus
// moves on, and nothing stops the confirmation.
TEST_F(AgentScreensTest, HolderFieldChecksOnLeaving) {
    // A person who already holds document 96 20123456.
    AddPerson(db(), "YA ESTA", 96, 20123456);
    host.OnScreen("WINSUSUARIO", [this](Screen& s) {
        // A document number of 0 is refused on leaving. The focus goes to the document type button
        // instead of the CUIT.
        Put(s, W::kDocNumber, "0");
        s.UserFocus(W::kCuit);
        EXPECT_EQ(s.FocusedControl(), "Btn_seltipodoc");
        Put(s, W::kDocType, "96");
        Put(s, W::kDocNumber, "20123456");
        s.UserFocus(W::kCuit);  // same type and number: warned only
        // A wrong check digit: the user is warned and the focus comes back to the CUIT.
        s.UserType(W::kCuit, "20-20123456-5");
        s.UserFocus(W::kStreetName);
        EXPECT_EQ(s.FocusedControl(), W::kCuit);
        // The right digit lets the focus move on to the province button.
        s.UserType(W::kCuit, "20-20123456-6");
        s.UserFocus(W::kStreetName);
        EXPECT_EQ(s.FocusedControl(), "Btn_selprov");
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"No se puede dejar en cero el número de documento",
                                        "Atencion, el Documento ingresado ya existe",
                                        "Por favor revise el ingreso del CUIT, parece haber errores"}));
}

// The CUIT's warning is not a refusal: the focus goes back to the CUIT, but
// the button whose click left it still runs (the prompts open, Confirmar
// stores the CUIT as typed), and Enter does what that click does. Left
// again unchanged, the CUIT is not warned about twice.
TEST_F(AgentScreensTest, HolderCuitWarningLetsTheClickThatLeftItRun) {
    const std::string warning = "Por favor revise el ingreso del CUIT, parece haber errores";
    struct Case {
        const char* how;
        std::function<void(Screen&)> confirm;
    };
    const std::vector<Case> cases = {
        {"a click on Confirmar", [](Screen& s) { s.UserClick("Btn_enter"); }},
        {"Enter", [](Screen& s) { s.UserKey(keys::Enter); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from empty tables and empty host records.
        db().Execute("DELETE FROM AGENTESSELLOSLINEA");
        db().Execute("DELETE FROM AGENTESSELLOS");
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS");
        host.messages.clear();
        host.opened.clear();
        // The province prompt only needs to open; its handler chooses nothing.
        host.OnScreen("WSELPROV", [](Screen&) {});
        host.OnScreen("WINSUSUARIO", [&](Screen& s) {
            FillHolder(s);
            Put(s, W::kDocType, "96");  // left, so that the prompt shows it again
            s.UserFocus(W::kDocNumber);
            Put(s, W::kCuit, "20-20123456-5");  // a wrong check digit
            s.UserClick("Btn_selprov");         // warned; the prompt opens all the same
            EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{warning});
            Put(s, W::kCuit, "20-20123456-7");  // another wrong one, typed last
            c.confirm(s);
        });
        Money id;
        ScreenInstance<W>().VNObjDsp(id);
        // The prompt opens once, from the click that left the first wrong CUIT.
        EXPECT_EQ(std::count(host.opened.begin(), host.opened.end(), "WSELPROV"), 1);
        // The second warning is for the "-7" CUIT, left by the confirm itself, which then still
        // stores it.
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>(2, warning));
        ASSERT_GT(id, Money());
        // The CUIT is stored as typed, digits only: "20-20123456-7" gives 20201234567.
        EXPECT_EQ(db().Select("SELECT ContribuyentesSellosCuit FROM CONTRIBUYENTESSELLOS")->Get(0).toMoney(),
                  M(20201234567));
    }
}

// Enter from any field the keyboard reaches, holding a value its rule
// accepts, confirms at once: a rule that leads on to the next thing to fill
// (the name, the document code, a valid CUIT, the street name) does not
// stop it. Only a rule that refuses the value (a document number of 0: the
// focus sent back to put it right) does.
TEST_F(AgentScreensTest, HolderIsRegisteredByOneEnterFromAnyField) {
    struct Case {
        const char* field;
        const char* value;
    };
    const std::vector<Case> cases = {
        {W::kName, "PEREZ JUAN"},  {W::kDocType, "96"},          {W::kDocNumber, "20123456"},
        {W::kVat, "Exento"},       {W::kCuit, "20-20123456-6"},  {W::kPostal, "3600"},
        {W::kSubPostal, "1"},      {W::kStreetName, "SAN MARTIN"}, {W::kDoor, "123"},
        {W::kFloor, "2"},          {W::kFlat, "B"},              {W::kUser, "titular"},
        {W::kPassword, "Clave.1"}, {W::kConfirm, "Clave.1"},     {W::kAgentNumber, "345"},
        {W::kRegister, "12"},
    };
    // The table holds every field the keyboard reaches.
    std::set<std::string> reachable, listed;
    // A control counts as reachable when it has a tab index, is not locked and is a text box or
    // combo box.
    for (const ControlDef& d : ScreenInstance<W>().View().controls)
        if (d.tabIndex >= 0 && !d.locked &&
            (d.kind == ControlKind::TextBox || d.kind == ControlKind::ComboBox))
            reachable.insert(d.name);
    for (const Case& c : cases) listed.insert(c.field);
    // Fails when a reachable field is missing from the cases or when a case names a field that is
    // not reachable.
    EXPECT_EQ(listed, reachable);

    // Opens the window on empty tables and runs the script; the id returned.
    const auto registered = [&](ScriptedHost::Script script) {
        // Tables and messages are emptied before each run, so a count of 1 means a row from this
        // run.
        db().Execute("DELETE FROM AGENTESSELLOSLINEA");
        db().Execute("DELETE FROM AGENTESSELLOS");
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS");
        host.messages.clear();
        host.OnScreen("WINSUSUARIO", std::move(script));
        Money id;
        ScreenInstance<W>().VNObjDsp(id);
        return id;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Money id = registered([&](Screen& s) {
            FillHolder(s);
            // Retyping the field makes it the focused one, so Enter is pressed from it.
            Put(s, c.field, c.value);
            s.UserKey(keys::Enter);
            EXPECT_FALSE(s.Loaded());  // one Enter, and the window is gone
        });
        EXPECT_GT(id, Money());
        EXPECT_TRUE(host.messages.empty()) << host.MessageTexts().front();
        EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 1);
        EXPECT_EQ(Count("AGENTESSELLOS"), 1);
    }
    // A document number of 0 is refused: Enter stops at its message.
    const Money refused = registered([&](Screen& s) {
        FillHolder(s);
        Put(s, W::kDocNumber, "0");
        s.UserKey(keys::Enter);
        // The window stays up, with the focus on the document type button.
        EXPECT_TRUE(s.Loaded());
        EXPECT_EQ(s.FocusedControl(), "Btn_seltipodoc");
    });
    // Nothing was registered.
    EXPECT_EQ(refused, Money());
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"No se puede dejar en cero el número de documento"});
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

// A password as long as its box is confirmed in a box as long.
TEST_F(AgentScreensTest, HolderPasswordOfThirtyTwoCharactersIsConfirmed) {
    // 32 characters fill the password box.
    const std::string longPassword(32, 'x');
    host.OnScreen("WINSUSUARIO", [&](Screen& s) {
        FillHolder(s, "titular", longPassword);
        s.UserClick("Btn_enter");
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
    EXPECT_GT(id, Money());
    // The raw Money value divided by its scale is the integer id. Verify checks the typed password
    // against the stored key and hash.
    EXPECT_TRUE(password_hash::Verify(longPassword, AgentText(id.raw() / Money::kScale, "AgentesSellosKey"),
                                 AgentText(id.raw() / Money::kScale, "AgentesSellosClave")));
}

// When the agent cannot be stored, the person is not kept either, and a
// retry stores one person.
TEST_F(AgentScreensTest, HolderRegistrationStoresBothOrNeither) {
    AddAgent(db(), 1, "otro");  // the id the first person will get
    host.OnScreen("WINSUSUARIO", [&](Screen& s) {
        FillHolder(s);
        s.UserClick("Btn_enter");
        // The failed agent insert leaves no person either, and the window stays open for a retry.
        EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
        EXPECT_FALSE(s.CloseRequested);
        // Removing the agent that held id 1 lets the retry succeed.
        db().Execute("DELETE FROM AGENTESSELLOS");
        s.UserClick("Btn_enter");
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
    // There is one failure message, from the first click only.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{W::kMsgFailed});
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 1);
    EXPECT_EQ(Count("AGENTESSELLOS"), 1);
    EXPECT_EQ(AgentText(id.raw() / Money::kScale, "AgentesSellosUsr"), "titular");
}

TEST_F(AgentScreensTest, HolderUserNameAlreadyTakenIsRefused) {
    // Even though it is stored with surrounding blanks, this user still matches "titular".
    AddAgent(db(), 50, " titular ");
    host.OnScreen("WINSUSUARIO", [&](Screen& s) {
        FillHolder(s, "titular");
        s.UserClick("Btn_enter");
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Ese usuario ya está asignado a otro agente"});
    EXPECT_EQ(id, Money());
    // The refusal stores no person.
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

TEST_F(AgentScreensTest, HolderAddressIsCutAtItsSeventyCharacters) {
    // The door padded to 4 and the floor padded to 3 make 62 characters before the locality.
    // "PUERTO LENAR-VALDORRA" is then cut after 8 characters to reach 70.
    const std::string address = W::ComposeAddress(std::string(50, 'A'), 1234, 12, "B",
                                                  "PUERTO LENAR", "VALDORRA");
    EXPECT_EQ(address.size(), 70u);
    EXPECT_EQ(address.substr(0, 62), std::string(50, 'A') + " 1234  12 B-");
    // Every piece is upper-cased.
    EXPECT_EQ(W::ComposeAddress("mitre", 123, 2, "b", "centro", "valdorra"),
              "MITRE  123   2 B-CENTRO-VALDORRA");
}

// The postal code finds a locality of the chosen province only.
TEST_F(AgentScreensTest, HolderPostalCodeLooksOnlyInTheChosenProvince) {
    db().Execute("INSERT INTO PROVINCIAS (ProCod, ProDenominacion) VALUES (12, 'VALDORRA'), (3, 'OTRA')");
    db().Execute("INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, LocCPost) VALUES "
                 "(12, 68, 'PUERTO LENAR', 3600), (12, 70, 'LENAR NORTE', 3600), (3, 90, 'LEJOS', 3600), "
                 "(3, 91, 'SOLO OTRA', 4000)");
    host.OnScreen("WSELPROV", [](Screen& p) {
        static_cast<SubfileScreen&>(p).UserGridSelect("ctrS8gs", 1);  // 12 VALDORRA, after 3
        // Both provinces are listed.
        EXPECT_EQ(static_cast<GridListScreen&>(p).Grid().RowCount(), 2);
        p.UserKey(keys::Enter);
    });
    host.OnScreen("WINSUSUARIO", [](Screen& s) {
        // Leaves the sub-postal box for the button before any postal code is typed.
        s.UserFocus(W::kSubPostal);
        s.UserClick("Btn_selprov");
        EXPECT_EQ(s.Text(W::kProvinceName), "VALDORRA");
        // In province 12, code 3600 has two localities, 68 and 70.
        Put(s, W::kPostal, "3600");
        s.UserFocus(W::kSubPostal);
        EXPECT_EQ(s.Text(W::kLocalityName), "LENAR NORTE");  // the last of province 12
        Put(s, W::kPostal, "4000");
        // Leaving the postal code looks it up.
        s.UserFocus(W::kSubPostal);
        EXPECT_EQ(s.Text(W::kLocalityName), "LENAR NORTE");  // another province's: unchanged
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
}

// A locality and its postal code belong to the province chosen: choosing
// another province leaves none, choosing the same one keeps them.
TEST_F(AgentScreensTest, HolderAnotherProvinceLeavesNoLocality) {
    db().Execute("INSERT INTO PROVINCIAS (ProCod, ProDenominacion) VALUES (12, 'VALDORRA'), (3, 'OTRA')");
    db().Execute("INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, LocCPost) VALUES "
                 "(12, 68, 'PUERTO LENAR', 3600)");
    for (int row : {1, 1, 0}) {  // 12 VALDORRA (after 3), again, then 3 OTRA
        // Handlers are queued in order, one per opening of the prompt, and each captures its own
        // row.
        host.OnScreen("WSELPROV", [row](Screen& p) {
            static_cast<SubfileScreen&>(p).UserGridSelect("ctrS8gs", row);
            p.UserKey(keys::Enter);
        });
    }
    host.OnScreen("WINSUSUARIO", [](Screen& s) {
        // The first opening picks province 12.
        s.UserClick("Btn_selprov");
        Put(s, W::kPostal, "3600");
        Put(s, W::kSubPostal, "1");
        // Leaving the sub-postal code looks up code 3600 in province 12.
        s.UserFocus(W::kDoor);
        // Choosing the same province again keeps the locality and the codes.
        s.UserClick("Btn_selprov");
        EXPECT_EQ(s.Text(W::kLocalityName), "PUERTO LENAR");
        EXPECT_EQ(s.Text(W::kSubPostal), "1");
        // Choosing province 3 clears the locality and puts the codes back to 0.
        s.UserClick("Btn_selprov");
        EXPECT_EQ(s.Text(W::kProvinceName), "OTRA");
        EXPECT_EQ(s.Text(W::kLocality), "0");
        EXPECT_EQ(s.Text(W::kLocalityName), "");
        EXPECT_EQ(s.Text(W::kPostal), "0");
        EXPECT_EQ(s.Text(W::kSubPostal), "0");
    });
    Money id;
    ScreenInstance<W>().VNObjDsp(id);
}

// --- The agent registration panel --------------------------------------------------------------

class AgentPanelTest : public AgentScreensTest {
protected:
    using P = NewAgentPanel;
    int64_t person = 0;
    void SetUp() override {
        AgentScreensTest::SetUp();
        // A person with a CUIT and no document.
        person = AddPerson(db(), "GOMEZ ANA", 0, 0, 27111111115, "CALLE 1");
    }
    // Opens the panel for the person in insert mode. On return the id is zero and the action is
    // unchanged, whatever the script did.
    void Run(const std::function<void(Screen&)>& script) {
        host.OnScreen("WAGENTES", script);
        Money id = M(person);
        std::string action = "INS";
        ScreenInstance<P>().VNObjDsp(id, action);
        EXPECT_EQ(id, Money());
        EXPECT_EQ(action, "INS");
    }
};

TEST_F(AgentPanelTest, RegistersAnAgentWithTheLastTitularsRegister) {
    // A titular (condition 0) with register 7, which is the register proposed.
    AddAgent(db(), 900, "a", "N", 1, 0, 7);
    AddAgent(db(), 901, "b", "N", 2, 1, 8);  // a suplente: not its register
    Run([](Screen& s) {
        EXPECT_EQ(s.Text(P::kName), "GOMEZ ANA");
        // The stored CUIT is shown with dashes.
        EXPECT_EQ(s.Text(P::kCuit), "27-11111111-5");
        EXPECT_EQ(s.Text(P::kRegister), "7");
        EXPECT_EQ(s.Text(P::kRegime), "ES");
        s.UserType(P::kNumber, "55");
        s.UserType(P::kUser, "ana");
        s.UserType(P::kPassword, "secreta");
        // Trailing blanks in the confirmation do not count.
        s.UserType(P::kConfirm, "secreta  ");
        s.UserClick("Btn_aceptar");
    });
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Agente ingresado correctamente"});
    // A new agent starts inactive.
    EXPECT_EQ(AgentText(person, "AgentesSellosActivo"), "N");
    EXPECT_EQ(AgentMoney(person, "AgentesSellosNroInscripcion"), M(55));
    EXPECT_TRUE(password_hash::Verify("secreta", AgentText(person, "AgentesSellosKey"),
                                 AgentText(person, "AgentesSellosClave")));
}

TEST_F(AgentPanelTest, RefusalsInTheirOrder) {
    // Number 55 is held by a titular and by a condition-2 agent; the first of them also holds the
    // user "ocupado".
    AddAgent(db(), 900, "ocupado", "N", 55, 0, 7);
    AddAgent(db(), 901, "x", "N", 55, 2, 7);
    AddAgent(db(), 902, "", "N", 56, 4, 7);  // a foreign agent's number is free
    struct Case {
        std::string number, user, password, confirm;
        std::vector<std::string> messages;
        std::string notarialRegister = "";  // typed over the one proposed when given
        bool alreadyAnAgent = false;        // the person is stored as an agent first
    };
    // Each case gets one field wrong with the earlier fields right, so together the cases show the
    // order in which the checks run.
    const std::vector<Case> cases = {
        {"55", "u", "p", "p", {"Ese Número de Agente ya existe", "Ese Número de Agente ya existe"}},
        {"0", "u", "p", "p", {"Debe ingresar el número de agente para poder darlo de alta"}},
        {"56", " ", "p", "p", {"Debe ingresar un nombre de usuario"}},
        {"56", " ocupado", "p", "p", {"Ese usuario ya está asignado a otro agente"}},
        {"56", "u", "", "", {"Debe ingresar una contraseña"}},
        {"56", "u", "p", "q", {"La clave ingresada no esta confirmada"}},
        {"56", "u", "p", "p", {"Debe ingresar el número de registo notarial"}, "0"},
        {"56", "u", "p", "p", {"El agente no se ha podido ingresar, revise los campos"}, "", true},
    };
    // The three agents added above; only the last case adds another.
    int stored = 3;
    for (const Case& c : cases) {
        host.messages.clear();
        if (c.alreadyAnAgent) {
            // The person is already an agent, so the insert itself fails.
            AddAgent(db(), person, "otro", "N", 99, 0, 7);
            ++stored;
        }
        Run([&](Screen& s) {
            s.UserType(P::kNumber, c.number);
            s.UserType(P::kUser, c.user);
            s.UserType(P::kPassword, c.password);
            s.UserType(P::kConfirm, c.confirm);
            // The other cases keep the proposed register 7.
            if (!c.notarialRegister.empty()) s.UserType(P::kRegister, c.notarialRegister);
            s.UserClick("Btn_aceptar");
        });
        EXPECT_EQ(host.MessageTexts(), c.messages) << c.number << "/" << c.user;
        // No refusal stores anything.
        EXPECT_EQ(Count("AGENTESSELLOS"), stored);
    }
}

TEST_F(AgentPanelTest, AForeignAgentIsStoredWithoutNumberUserOrPassword) {
    AddAgent(db(), 900, "t", "N", 1, 0, 7);
    Run([](Screen& s) {
        s.UserType(P::kNumber, "77");
        s.UserType(P::kUser, "quien");
        s.UserFocus(P::kCondition);
        s.UserType(P::kCondition, "Foraneo");
        // Leaving the condition hides the user box and locks the active box at Inactivo.
        s.UserFocus(P::kRegime);
        EXPECT_FALSE(s.Visible(P::kUser));
        EXPECT_TRUE(s.Locked(P::kActive));
        EXPECT_EQ(s.Text(P::kActive), "Inactivo");
        s.UserClick("Btn_aceptar");
    });
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Agente ingresado correctamente"});
    // A foreign agent is stored with no number, user, password or key, and with state 4.
    EXPECT_EQ(AgentMoney(person, "AgentesSellosNroInscripcion"), Money());
    EXPECT_EQ(AgentText(person, "AgentesSellosUsr"), "");
    EXPECT_EQ(AgentText(person, "AgentesSellosClave"), "");
    EXPECT_EQ(AgentText(person, "AgentesSellosKey"), "");
    EXPECT_EQ(AgentMoney(person, "AgentesSellosEstado"), M(4));
}

TEST_F(AgentPanelTest, LeavingTheConditionResetsActiveAndAPersonWithoutCuitIsRefused) {
    // A person without a CUIT.
    const int64_t noCuit = AddPerson(db(), "SIN CUIT");
    host.OnScreen("WAGENTES", [](Screen& s) {
        s.UserFocus(P::kActive);
        s.UserType(P::kActive, "Activo");
        s.UserFocus(P::kCondition);
        s.UserFocus(P::kRegister);
        // Leaving the condition, even when it is unchanged, puts the active box back to Inactivo.
        EXPECT_EQ(s.Text(P::kActive), "Inactivo");
        s.UserType(P::kNumber, "9");
        s.UserClick("Btn_aceptar");
    });
    Money id = M(noCuit);
    std::string action = "INS";
    ScreenInstance<P>().VNObjDsp(id, action);
    // Number 9 passes, so the missing CUIT is the only refusal.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Debe ingresar el número CUIT"});
}

// "Activo" chosen, then "Foraneo" in the condition and the panel confirmed
// from the list: a click on "Aceptar", Enter and the menu's confirm each
// leave the condition first, so its rule makes the foreign agent inactive.
TEST_F(AgentPanelTest, ClickEnterAndTheMenuRunTheConditionRuleAlike) {
    AddAgent(db(), 900, "t", "N", 1, 0, 7);
    // One pass for each way of confirming the panel.
    for (const auto& road : testing::ConfirmRoads("Btn_aceptar")) {
        SCOPED_TRACE(road.name);
        // The person's agent from the previous pass is removed first.
        db().Execute("DELETE FROM AGENTESSELLOSLINEA WHERE AgentessellosId = ?", {Value(M(person))});
        db().Execute("DELETE FROM AGENTESSELLOS WHERE AgentessellosId = ?", {Value(M(person))});
        host.messages.clear();
        Run([&](Screen& s) {
            s.UserFocus(P::kCondition);
            s.UserFocus(P::kActive);  // leaving the condition unlocks "Activo"
            s.UserType(P::kActive, "Activo");
            s.UserFocus(P::kCondition);
            s.UserType(P::kCondition, "Foraneo");
            road.confirm(s);
        });
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Agente ingresado correctamente"});
        // Whatever the way of confirming, the agent is stored inactive with the foreign state 4.
        EXPECT_EQ(AgentText(person, "AgentesSellosActivo"), "N");
        EXPECT_EQ(AgentMoney(person, "AgentesSellosEstado"), M(4));
    }
}

// --- The agent record transaction --------------------------------------------------------------

class AgentRecordTest : public AgentScreensTest {
protected:
    using T = AgentEntry;
    int64_t agent = 0;
    void SetUp() override {
        AgentScreensTest::SetUp();
        // The agent under test has a stored password hash.
        agent = AddAgentWithPassword("ROJAS LUIS", "luis", "clave");
    }
    // Opens the agent transaction in the given mode. On return, the id and the mode must be
    // unchanged.
    void Open(const std::string& mode, const std::function<void(Screen&)>& script) {
        host.OnScreen("TAGENTESSELLOS", script);
        Money id = M(agent);
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<T>().VNObjDsp(id, m);
        EXPECT_EQ(id, M(agent));
        EXPECT_EQ(m.Text(), mode);
    }
};

TEST_F(AgentRecordTest, AChangeKeepsTheCredentialsAndClosesFromTheButton) {
    // Read beforehand, to show that a change without a password leaves the hash alone.
    const std::string hash = AgentText(agent, "AgentesSellosClave");
    Open("UPD", [](Screen& s) {
        EXPECT_EQ(s.Text(T::kName), "ROJAS LUIS");
        // In change mode the focus starts at the phone.
        EXPECT_EQ(s.FocusedControl(), T::kPhone);
        s.UserType(T::kPhone, "tel 123");
        // Typed text is upper-cased.
        EXPECT_EQ(s.Text(T::kPhone), "TEL 123");
        s.UserType(T::kNumber, "0");  // accepted as it is
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.CloseRequested || s.DoneEvent);
    });
    EXPECT_EQ(AgentText(agent, "AgentesSellosTelefono"), "TEL 123");
    EXPECT_EQ(AgentText(agent, "AgentesSellosUsr"), "luis");
    EXPECT_EQ(AgentText(agent, "AgentesSellosClave"), hash);
    // The screen closed itself; the host closed nothing.
    EXPECT_TRUE(host.closedByHost.empty());
}

// Enter in the first field writes the agent and stays at its regime lines;
// a confirm there adds the regime-1 line when it is missing.
TEST_F(AgentRecordTest, EnterInThePhoneStaysAtTheLinesWhichAddTheMissingLine) {
    // With no lines at all, the regime-1 line is missing.
    db().Execute("DELETE FROM AGENTESSELLOSLINEA");
    Open("UPD", [&](Screen& s) {
        auto& t = static_cast<T&>(s);
        s.UserType(T::kPhone, "5");
        s.UserKey(keys::Enter);
        // The agent row is written first and the focus stays at the lines, with Btn_first enabled
        // and Btn_delete disabled.
        EXPECT_TRUE(t.AtLines());
        EXPECT_TRUE(s.Enabled("Btn_first"));
        EXPECT_FALSE(s.Enabled("Btn_delete"));
        EXPECT_EQ(AgentText(agent, "AgentesSellosTelefono"), "5");
        s.UserKey(keys::Enter);  // regime 1 is not in the table
        EXPECT_EQ(host.MessageTexts().back(), "No existe 'RegimenesSellos'.");
        AddRegime1();
        s.UserKey(keys::Enter);
        EXPECT_EQ(Count("AGENTESSELLOSLINEA"), 1);
        s.UserKey(keys::Enter);  // there already: nothing written
        EXPECT_EQ(Count("AGENTESSELLOSLINEA"), 1);
        // The third status entry reports Done.
        EXPECT_EQ(host.status[2], "Done");
        s.UserFocus(T::kNumber);  // back at the agent: the opening ends
        EXPECT_TRUE(s.DoneEvent);
    });
    EXPECT_TRUE(host.closedByHost.empty());
}

TEST_F(AgentRecordTest, DisplayLocksEverything) {
    Open("DSP", [](Screen& s) {
        // Display mode locks the fields, while the condition still shows its text.
        EXPECT_TRUE(s.Locked(T::kPhone));
        EXPECT_TRUE(s.Locked(T::kCondition));
        EXPECT_EQ(s.Text(T::kCondition), "Titular");
    });
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AgentRecordTest, DeletionAsksChecksAsksAgainAndKeepsThePerson) {
    // "Cancelar" to the first question: not even read.
    host.AnswerDialog("F");
    // Reports a failure if the window shows: after "Cancelar" the deletion stops before the window
    // opens.
    Open("DLT", [](Screen&) { ADD_FAILURE() << "shown"; });
    EXPECT_EQ(Count("AGENTESSELLOS"), 1);
    // Cleared so that the record of the next opening starts empty.
    host.closedByHost.clear();

    // A declaration with the agent as responsible agent refuses it.
    db().Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId) VALUES (?)", {Value(M(agent))});
    host.AnswerDialog("T");
    Open("DLT", [](Screen&) {});
    // A declaration that names the agent blocks the deletion.
    EXPECT_EQ(host.MessageTexts().back(),
              "Eliminación no válida, hay información en \"Declaración Jurada Escribanos\"");
    db().Execute("DELETE FROM DECJURESCRIBANOSSELLOS");

    // "No" to the second question.
    host.messages.clear();
    host.AnswerDialog("T");
    // AnswerDialog answers the first question, and this queued No answers the second.
    host.answers.push_back(MsgAnswer::No);
    Open("DLT", [](Screen&) {});
    // The question text runs "en" and "Agentes" together.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Eliminar toda la información enAgentes de Sellos?"});
    EXPECT_EQ(Count("AGENTESSELLOS"), 1);

    host.AnswerDialog("T");
    host.answers.push_back(MsgAnswer::Yes);
    Open("DLT", [](Screen&) {});
    EXPECT_EQ(Count("AGENTESSELLOS"), 0);
    EXPECT_EQ(Count("AGENTESSELLOSLINEA"), 0);
    // The person row stays after its agent and lines are gone.
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 1);
    // Every question opened on "Cancelar": a stray Enter deletes nothing.
    ASSERT_EQ(host.questionFocus.size(), 4u);
    for (const auto& [question, focus] : host.questionFocus) EXPECT_EQ(focus, "Btn_cancel");
}

// --- The agents administrator --------------------------------------------------------------------

class AdministratorTest : public AgentScreensTest {
protected:
    // Ids of three agents, each with a password.
    int64_t titular = 0, suplente = 0, other = 0;
    void SetUp() override {
        AgentScreensTest::SetUp();
        titular = AddAgentWithPassword("TITULAR", "tit", "a");
        suplente = AddAgentWithPassword("SUPLENTE", "sup", "b");
        other = AddAgentWithPassword("ORV", "otro", "c");  // a name gives no rights
        // Every agent except the titular gets state 1.
        db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosEstado = ? WHERE AgentessellosId <> ?",
                     {Value(M(1)), Value(M(titular))});
    }
    // The row of an agent in the list (ids ascending).
    int RowOf(int64_t id) const { return id == titular ? 0 : id == suplente ? 1 : 2; }
};

TEST_F(AdministratorTest, RightsTable) {
    struct Case {
        const char* who;
        // A factory: an empty pointer means nobody is logged in, and a ScopedLogin without an id
        // means an administrator.
        std::function<std::unique_ptr<ScopedLogin>()> login;
        int64_t reference;
        bool onOwn, onOther;
    };
    const std::vector<Case> cases = {
        {"administrator", [] { return std::make_unique<ScopedLogin>(); }, 0, true, true},
        {"titular", [&] { return std::make_unique<ScopedLogin>(M(titular)); }, titular, true, true},
        {"suplente", [&] { return std::make_unique<ScopedLogin>(M(suplente)); }, suplente, true, false},
        {"person named ORV", [&] { return std::make_unique<ScopedLogin>(M(other)); }, other, true, false},
        {"agent, unknown reference", [&] { return std::make_unique<ScopedLogin>(M(suplente)); }, 0,
         false, false},
        // A list opened for a titular while a suplente is logged in.
        {"agent, another agent's list", [&] { return std::make_unique<ScopedLogin>(M(suplente)); },
         titular, false, false},
        {"nobody logged in", [] { return std::unique_ptr<ScopedLogin>(); }, titular, false, false},
    };
    for (const Case& c : cases) {
        auto login = c.login();
        host.OnScreen("WTCAGENTES", [&](Screen& s) {
            auto& list = static_cast<AgentsAdministrator&>(s);
            // With reference 0, "own" is the logged-in suplente, and "another" is whichever of the
            // titular and the suplente "own" is not.
            const int64_t own = c.reference ? c.reference : suplente;
            const int64_t another = own == titular ? suplente : titular;
            EXPECT_EQ(list.Allowed(M(own)), c.onOwn) << c.who;
            EXPECT_EQ(list.Allowed(M(another)), c.onOther) << c.who;
            // Nobody is allowed on id 0.
            EXPECT_FALSE(list.Allowed(Money())) << c.who;
        });
        Money ref = M(c.reference);
        ScreenInstance<AgentsAdministrator>().VNObjDsp(ref);
        // The list hands its reference back unchanged.
        EXPECT_EQ(ref, M(c.reference));
    }
}

TEST_F(AdministratorTest, TheSortHintIsLightOnTheDarkForm) {
    const ControlDef* hint = ScreenInstance<AgentsAdministrator>().View().Find("lblOrdenar");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->caption, "(Click en cualquier columna) Para ordenar lista");
    // White on the dark form.
    EXPECT_EQ(hint->foreColor, 0xFFFFFFu);
}

TEST_F(AdministratorTest, RefusalsAndTheActiveAgent) {
    // The suplente is logged in and marked active.
    ScopedLogin login(M(suplente));
    db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosActivo = 'S' WHERE AgentessellosId = ?",
                 {Value(M(suplente))});
    host.OnScreen("WTCAGENTES", [&](Screen& s) {
        auto& list = static_cast<AgentsAdministrator&>(s);
        // On the titular's row the suplente may not edit, delete or change the password, which
        // gives three refusals.
        list.UserGridSelect(AgentsAdministrator::kGrid, RowOf(titular));
        s.UserClick("Btn_edit");
        s.UserClick("Btn_menos");
        s.UserClick("Btn_clave");
        list.UserGridSelect(AgentsAdministrator::kGrid, RowOf(suplente));
        s.UserClick("Btn_menos");  // active: refused for everyone
        s.UserClick("Btn_mas");    // no person chosen
    });
    Money ref = M(suplente);
    ScreenInstance<AgentsAdministrator>().VNObjDsp(ref);
    // One message per refused click, in click order.
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{AgentsAdministrator::kMsgNoEdit, AgentsAdministrator::kMsgNoDelete,
                                        AgentsAdministrator::kMsgNoPassword, AgentsAdministrator::kMsgActive,
                                        AgentsAdministrator::kMsgNoPerson}));
}

// "-" on the agents list opens the agent entry, whose start asks whether to
// delete before the window is shown. Entries picked from the menu bar while
// that question is up open their windows, as they do under any question;
// "Cancelar" then keeps the agent.
TEST_F(AdministratorTest, MenuEntriesPickedUnderTheEntrysDeletionQuestionOpenTheirWindows) {
    // An administrator, so the "-" reaches the entry's question.
    ScopedLogin login;
    // Saves the shell hooks and, when the test ends, restores them with the menus cleared.
    struct ShellInstalled {
        ShellHooks saved = Shell();
        testing::FakeMainWindow main;
        ~ShellInstalled() {
            AppMenuBar().ClearMenu(false);
            AppMenuBar().CurrentForm.clear();
            InstalledMenu().clear();
            InstalledToolbar().clear();
            Shell() = saved;
        }
    } shell;
    // Installs the dispatch hooks so that RouteCommand reaches the screens.
    screen_dispatch::InstallShellHooks();
    Shell().addObjectRef = [this](int delta) { objectCount += delta; };
    RegisterRuntimeScreens();
    // The declarations' states are not linked into this program: a stand-in
    // notes the call.
    OpenedScreens::Get().Record("WESTADOS");
    std::string asked;
    // While the deletion question is up, two menu commands are routed; then the question is
    // cancelled.
    host.OnScreen("WDIALOGO", [&](Screen& d) {
        asked = d.Text("Txtmsg");
        screen_dispatch::RouteCommand("Id_esctado_escrituras");
        screen_dispatch::RouteCommand("Id_acerca");
        d.UserClick("Btn_cancel");
    });
    host.OnScreen("WTCAGENTES", [&](Screen& s) {
        static_cast<AgentsAdministrator&>(s).UserGridSelect(AgentsAdministrator::kGrid, RowOf(other));
        s.UserClick("Btn_menos");
    });
    Money ref = M(titular);
    ScreenInstance<AgentsAdministrator>().VNObjDsp(ref);
    // The question came from the entry.
    EXPECT_EQ(asked, AgentEntry::kMsgAskDelete);
    std::vector<std::string> called;
    for (const auto& [name, args] : OpenedScreens::Get().calls) called.push_back(name);
    // The states entry reached its screen once.
    EXPECT_EQ(called, std::vector<std::string>{"WESTADOS"});
    // The about entry opened WSPLASH.
    EXPECT_NE(std::find(host.opened.begin(), host.opened.end(), "WSPLASH"), host.opened.end())
        << ::testing::PrintToString(host.opened);
    // The deletion was cancelled, so all three agents are kept.
    EXPECT_EQ(Count("AGENTESSELLOS"), 3);
}

TEST_F(AdministratorTest, AddsAPersonAsAgentAndRefusesAnAgentAgain) {
    ScopedLogin login;
    const int64_t person = AddPerson(db(), "NUEVO", 0, 0, 20222222223);
    // Queues a handler for the person list that selects rows until column 2 holds the id, then
    // confirms.
    auto choose = [this](int64_t id) {
        host.OnScreen("WSELCONT", [id](Screen& p) {
            auto& list = static_cast<GridListScreen&>(p);
            for (int r = 0; r < list.Grid().RowCount(); ++r) {
                list.UserGridSelect("ctrS5gs", r);
                if (list.CurrentRowValues()[2].toMoney() == M(id)) break;
            }
            p.UserClick("Btn_enter");
        });
    };
    host.OnScreen("WTCAGENTES", [&](Screen& s) {
        auto& list = static_cast<AgentsAdministrator&>(s);
        // The three agents from SetUp.
        EXPECT_EQ(list.Grid().RowCount(), 3);
        choose(person);
        // Queued before the click that opens the panel.
        host.OnScreen("WAGENTES", [](Screen& a) {
            a.UserType(NewAgentPanel::kNumber, "901");
            a.UserType(NewAgentPanel::kRegister, "4");
            a.UserType(NewAgentPanel::kUser, "nuevo");
            a.UserType(NewAgentPanel::kPassword, "n");
            a.UserType(NewAgentPanel::kConfirm, "n");
            a.UserClick("Btn_aceptar");
        });
        s.UserClick("Btn_mas");
        // The new agent shows in the list at once.
        EXPECT_EQ(list.Grid().RowCount(), 4) << ::testing::PrintToString(host.MessageTexts())
                                             << ::testing::PrintToString(host.opened);
        choose(titular);
        // The titular is already an agent, so it is refused.
        s.UserClick("Btn_mas");
    });
    Money ref;
    ScreenInstance<AgentsAdministrator>().VNObjDsp(ref);
    EXPECT_EQ(AgentText(person, "AgentesSellosUsr"), "nuevo");
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"Agente ingresado correctamente",
                                                             AgentsAdministrator::kMsgAlreadyAgent}));
}

// --- The password change -------------------------------------------------------------------------

class PasswordChangeTest : public AdministratorTest {
protected:
    // Queues the dialog's script and one message capture, then opens the dialog for the agent.
    void Change(int64_t id, const std::string& password, const std::string& confirm,
                const std::string& user = "") {
        host.OnScreen("WCAMBIACLAVEAGENTE", [=](Screen& s) {
            // The dialog opens with the focus on the new password.
            EXPECT_EQ(s.FocusedControl(), ChangeCredentialsDialog::kNew);
            if (!user.empty()) s.UserType(ChangeCredentialsDialog::kUser, user);
            s.UserType(ChangeCredentialsDialog::kNew, password);
            s.UserType(ChangeCredentialsDialog::kConfirm, confirm);
            s.UserClick("Btn_enter");
        });
        SystemMessages(1);
        Money m = M(id);
        ScreenInstance<ChangeCredentialsDialog>().VNObjDsp(m);
        // The id is handed back unchanged.
        EXPECT_EQ(m, M(id));
    }
    bool Matches(int64_t id, const std::string& password) {
        return password_hash::Verify(password, AgentText(id, "AgentesSellosKey"),
                                AgentText(id, "AgentesSellosClave"));
    }
};

TEST_F(PasswordChangeTest, RightEmptyMismatchAndWithoutRights) {
    {
        ScopedLogin login(M(suplente));
        // Trailing blanks in the confirmation are ignored, and the user name changes as well.
        Change(suplente, "nueva", "nueva  ", "sup2");
        EXPECT_EQ(Shown(), std::vector<std::string>{ChangeCredentialsDialog::kMsgDone});
        EXPECT_TRUE(Matches(suplente, "nueva"));
        EXPECT_EQ(AgentText(suplente, "AgentesSellosUsr"), "sup2");

        Change(suplente, "", "");
        EXPECT_EQ(Shown(), std::vector<std::string>{"Debe ingresar una contraseña"});
        Change(suplente, "x", "y");
        EXPECT_EQ(Shown(), std::vector<std::string>{ChangeCredentialsDialog::kMsgMismatch});
        // A user name that another agent holds refuses the whole change, password included.
        Change(suplente, "otra", "otra", "tit");
        EXPECT_EQ(Shown(), std::vector<std::string>{"Ese usuario ya está asignado a otro agente"});
        EXPECT_TRUE(Matches(suplente, "nueva"));

        // A suplente may not change another agent's password.
        Change(titular, "robada", "robada");
        EXPECT_EQ(Shown(), std::vector<std::string>{ChangeCredentialsDialog::kMsgNoRight});
        EXPECT_TRUE(Matches(titular, "a"));
    }
    ScopedLogin titularLogin(M(titular));
    // A titular may change a suplente's password.
    Change(suplente, "puesta", "puesta");
    EXPECT_TRUE(Matches(suplente, "puesta"));
}

// --- The selection lists ---------------------------------------------------------------------------

TEST_F(AdministratorTest, SelectionListsFilter) {
    const int64_t foreign = AddPerson(db(), "FORANEO");
    // Condition 4 marks the agent as foreign.
    AddAgent(db(), foreign, "", "N", 0, 4);
    // Filter 1: the foreign notary only; confirming returns it.
    host.OnScreen("WSELECCIONAGENTES", [&](Screen& s) {
        auto& g = static_cast<GridListScreen&>(s);
        EXPECT_EQ(g.Grid().RowCount(), 1);
        g.UserGridSelect("ctrS5gs", 0);
        s.UserClick("Btn_enter");
    });
    Money chosen = M(99);
    // Filter 1 lists only foreign agents.
    ScreenInstance<AgentPrompt>().VNObjDsp(1, chosen);
    EXPECT_EQ(chosen, M(foreign));
    // Any other filter: every agent; a cancel returns 0.
    host.OnScreen("WSELECCIONAGENTES", [&](Screen& s) {
        // There is no click, so the list is cancelled.
        EXPECT_EQ(static_cast<GridListScreen&>(s).Grid().RowCount(), 4);
    });
    ScreenInstance<AgentPrompt>().VNObjDsp(2, chosen);
    // The cancel sets the choice to 0.
    EXPECT_EQ(chosen, Money());

    // The regime lines of one agent from the filter up.
    db().Execute("INSERT INTO AGENTESSELLOSLINEA (AgentessellosId, RegimenesSellosId) VALUES (?, 3), (?, 5), (?, 4)",
                 {Value(M(titular)), Value(M(titular)), Value(M(suplente))});
    host.OnScreen("WVN01U1", [&](Screen& s) {
        auto& g = static_cast<GridListScreen&>(s);
        EXPECT_EQ(g.Grid().RowCount(), 3);  // 1, 3, 5
        // The filter value is typed before confirming.
        s.UserType(RegimeLinePrompt::kFilter, "3");
        s.UserClick("Btn_enter1");
    });
    int16_t regime = 0;
    ScreenInstance<RegimeLinePrompt>().VNObjDsp(M(titular), regime);
    // The chosen regime comes back.
    EXPECT_EQ(regime, 3);
}

}  // namespace
}  // namespace kodavi
