// The person entry, its prompts and the person lists through the scripted
// host.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

#include "parameters/param_import.h"
#include "registries/document_types.h"
#include "registries/person_checks.h"
#include "registries/person_lists.h"
#include "registries/place_prompts.h"
#include "registries/registries_common.h"
#include "runtime/system/current_login.h"
#include "registries/person_entry.h"
#include "registries_fixture.h"
#include "runtime/values/trim.h"

namespace kodavi {
namespace {

using testing::RegistriesTest;
using testing::ScriptedHost;

class PersonScreens : public RegistriesTest {
protected:
    // The base SetUp runs first so the database exists before the places and the two document
    // types are written; later tests rely on type 1 being CUIL and type 6 being DNI, and the
    // prompt filter "d_i" matches only the latter.
    void SetUp() override {
        RegistriesTest::SetUp();
        Geography();
        DocType(1, "CUIL");
        DocType(6, "DNI");
    }
    // Opens the person entry and runs the script on it.
    void Entry(Money& key, ScreenMode& mode, ScriptedHost::Script script) {
        host.OnScreen("WPERSONAINS", std::move(script));
        ScreenInstance<PersonEntry>().VNObjDsp(key, mode);
    }
    // Focus comes first so that a later move of focus or a click leaves this box, and only then do
    // the box's exit rules run, as they would for a user.
    static void Type(Screen& s, const char* control, const std::string& text) {
        s.UserFocus(control);
        s.UserType(control, text);
    }
    // Types what a new CUIT person needs besides the defaults of its place.
    static void FillNewPerson(Screen& s) {
        // This CUIT passes the check digit, as the failed-add and agent tests show, so a save
        // built on these fields fails only for the reason each test sets up.
        Type(s, PersonEntry::kName, "PEREZ JUAN");
        Type(s, PersonEntry::kCuit, "20123456786");
        Type(s, PersonEntry::kStreetName, "SAN MARTIN");
        Type(s, PersonEntry::kDoor, "12");
    }
    // Each test's scripts, queued message answers and recorded messages live here; tests clear
    // messages and answers themselves when they run the entry more than once.
    ScriptedHost host;
};

TEST_F(PersonScreens, NewPersonThroughTheChainedAddressPrompts) {
    // The road of the party dialog: a key 0 of its own and "INS".
    host.OnScreen("WSELPROV", [](Screen& s) {
        auto& p = static_cast<ProvincePrompt&>(s);
        p.UserGridSelect("ctrS8gs", 3);  // VALDORRA, after 2, 5 and 7
        p.UserKey(keys::Enter);
    });
    // The locality prompt opens already limited to the province chosen before, which is why the
    // province button is clicked first.
    host.OnScreen("WSELLOCALIDADES", [](Screen& s) {
        auto& l = static_cast<LocalityPrompt&>(s);
        ASSERT_EQ(l.Grid().RowCount(), 3);  // only the province's localities
        l.UserGridSelect("ctrS4gs", 1);    // Villa Alta
        // The second selection replaces the first, so the double-click confirms row 0: locality
        // 68, PUERTO LENAR, not Villa Alta.
        l.UserGridSelect("ctrS4gs", 0);    // PUERTO LENAR
        l.UserDoubleClick("ctrS4gs");
    });
    // Row 1 is ÁLVAREZ, street code 20, which is the CalCod checked after the save.
    host.OnScreen("WSELCALLES", [](Screen& s) {
        auto& c = static_cast<StreetPrompt&>(s);
        c.UserGridSelect("ctrS4gs", 1);  // after "[CALLE NUEVA]"
        c.UserKey(keys::Enter);
    });
    // Answers are taken in the order the message boxes appear: Ok closes the success notice, and
    // No refuses another record so the entry closes and VNObjDsp returns.
    host.answers.push_back(MsgAnswer::Ok);   // ingresado correctamente
    host.answers.push_back(MsgAnswer::No);   // otro registro?
    // A zero key together with Insert asks for a new person.
    Money key;
    ScreenMode mode = Mode::Insert;
    Entry(key, mode, [&](Screen& s) {
        auto& w = static_cast<PersonEntry&>(s);
        EXPECT_EQ(w.Caption(), "Alta de Personas");
        EXPECT_TRUE(w.Visible(PersonEntry::kCuit));
        EXPECT_FALSE(w.Visible(PersonEntry::kDocNumber));
        // Before any prompt is used the entry already holds the home province and its postal code.
        EXPECT_EQ(w.Text(PersonEntry::kProvinceName), "VALDORRA");
        EXPECT_EQ(w.Text(PersonEntry::kPostal), "3600");
        // Typed in lower case with a comma and a digit; the stored name is "PÉREZ JUAN ": the text
        // is upper-cased with the accent kept, the comma is dropped, and the digit is dropped
        // while its blank stays.
        Type(w, PersonEntry::kName, "pérez, juan 2");
        Type(w, PersonEntry::kCuit, "20123456786");
        w.UserClick("Btn_selprov");
        w.UserClick("Btn_selloc");
        w.UserClick("Btn_selcalle");
        EXPECT_EQ(w.Text(PersonEntry::kLocalityName), "PUERTO LENAR");
        EXPECT_EQ(w.Text(PersonEntry::kStreetName), "ÁLVAREZ");
        Type(w, PersonEntry::kDoor, "123");
        // The flat is typed in lower case and reaches the address text as "123B".
        Type(w, PersonEntry::kFlat, "b");
        w.UserClick("Btn_enter");
    });
    // ASSERT rather than EXPECT, so the field reads below never run against a zero key.
    ASSERT_FALSE(key.isZero());
    EXPECT_EQ(mode, Mode::Insert);
    EXPECT_EQ(PersonField(key, "ContribuyentesSellosNombreRs"), "PÉREZ JUAN ");
    // The address text joins the street, two blanks, the door and the flat, then the locality and
    // the province, each after a dash.
    EXPECT_EQ(PersonField(key, "ContribuyentesSellosDomicilio"), "ÁLVAREZ  123B-PUERTO LENAR-VALDORRA");
    EXPECT_EQ(PersonField(key, "LocCod"), "68");
    EXPECT_EQ(PersonField(key, "CalCod"), "20");
    // A CUIT person is stored with document number 0.
    EXPECT_EQ(PersonField(key, "ContribuyentesSellosNroDoc"), "0");
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"El registro se ha ingresado correctamente",
                                                             "Desea ingresar un registro nuevo?"}));
}

TEST_F(PersonScreens, MissingFieldsAndTheCuitChecks) {
    // An existing person holding the CUIT that is typed later in this test, so the duplicate check
    // has something to find.
    const Money existing = Person("EXISTENTE", 20123456786);
    Money key;
    ScreenMode mode = Mode::Insert;
    Entry(key, mode, [&](Screen& s) {
        auto& w = static_cast<PersonEntry&>(s);
        // On leaving the box, a CUIT with a bad check digit raises the first message and the box
        // is emptied, not kept.
        Type(w, PersonEntry::kCuit, "20123456787");  // wrong check digit
        w.UserFocus(PersonEntry::kName);
        EXPECT_EQ(w.Text(PersonEntry::kCuit), "");
        // A confirm with the street, name and CUIT all empty gives two messages: the address
        // reminder, then the missing-field list in the order CUIT, Nombre, Domicilio.
        w.UserClick("Btn_enter");  // no street, no name, no CUIT
        // Leaving the box with an existing person's CUIT raises the "ya existe" message when focus
        // moves on, with no confirm needed.
        Type(w, PersonEntry::kCuit, "20123456786");  // another person's
        w.UserFocus(PersonEntry::kName);
    });
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{
                  "Por favor revise el ingreso del CUIT, parece haber errores",
                  "Recuerde que debe ingresar la calle y el número de puerta en el domicilio",
                  "El registro no se ha podido ingresar porque hay campos obligatorios (*) sin ingresar: "
                  " CUIT  Nombre  Domicilio ",
                  "Atencion, el CUIT ingresado ya existe"}));
    // The key comes back as the existing person's while the mode stays Insert, and the table still
    // holds only that one person.
    EXPECT_EQ(key, existing);
    EXPECT_EQ(mode, Mode::Insert);
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 1);
}

// Enter on "Alta de Personas" does what a click on Confirmar does: the field
// typed last is left first and its rules run (a wrong CUIT, another
// person's CUIT or document, a name to clean), never stored as typed.
TEST_F(PersonScreens, EnterRunsTheRulesOfTheFieldTypedLastAsAClickDoes) {
    // Both names contain "EXISTENTE", which is what the clean-up in outcome keeps; the second
    // person is known by document 30111222 of type 1.
    Person("EXISTENTE", 20123456786);
    Person("DOC EXISTENTE", 0, 30111222, 1);
    struct Case {
        const char* what;
        std::function<void(Screen&)> typedLast;
    };
    // Each case types its own field last, after all the other fields a save needs, so that field
    // is still in focus when the confirm comes.
    const std::vector<Case> cases = {
        {"a CUIT with a wrong check digit",
         [](Screen& w) { Type(w, PersonEntry::kCuit, "20111111113"); }},
        {"another person's CUIT", [](Screen& w) { Type(w, PersonEntry::kCuit, "20123456786"); }},
        {"another person's document",
         [](Screen& w) {
             w.UserClick(PersonEntry::kSwitch);
             Type(w, PersonEntry::kDocNumber, "30111222");
         }},
        {"a name to clean", [](Screen& w) { Type(w, PersonEntry::kName, "PEREZ; JUAN 2"); }},
    };
    // What a way of confirming leads to: the messages and the persons stored.
    const auto outcome = [&](const Case& c, bool enter) {
        // Every row but the two persons from before is removed, so each run starts from the same
        // table whatever the previous run stored.
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosNombreRs NOT "
                     "LIKE '%EXISTENTE%'");
        host.messages.clear();
        // The two answers are used only if a save succeeds: Ok for the notice, No for the question
        // about another record.
        host.answers = {MsgAnswer::Ok, MsgAnswer::No};
        // Locality row 0 and street row 1 give 68 and ÁLVAREZ, which completes the address the
        // save requires.
        host.OnScreen("WSELLOCALIDADES", [](Screen& s) {
            static_cast<LocalityPrompt&>(s).UserGridSelect("ctrS4gs", 0);
            s.UserKey(keys::Enter);
        });
        host.OnScreen("WSELCALLES", [](Screen& s) {
            static_cast<StreetPrompt&>(s).UserGridSelect("ctrS4gs", 1);
            s.UserKey(keys::Enter);
        });
        Money key;
        ScreenMode mode = Mode::Insert;
        Entry(key, mode, [&](Screen& w) {
            Type(w, PersonEntry::kName, "GOMEZ ANA");
            // The CUIT is typed here first, so the CUIT cases replace it with their own value
            // last.
            Type(w, PersonEntry::kCuit, "20111111112");
            w.UserClick("Btn_selloc");
            w.UserClick("Btn_selcalle");
            Type(w, PersonEntry::kDoor, "123");
            c.typedLast(w);
            // Enter is pressed while the case's box still has focus, so it must leave that box and
            // run its rules before saving, exactly as the click does.
            if (enter) w.UserKey(keys::Enter);
            else w.UserClick("Btn_enter");
        });
        std::vector<std::string> seen = host.MessageTexts();
        auto q = db().Select(
            "SELECT ContribuyentesSellosNombreRs || '|' || ContribuyentesSellosCuit || '|' || "
            "ContribuyentesSellosNroDoc FROM CONTRIBUYENTESSELLOS ORDER BY ContribuyentesSellosid");
        // Each stored row is prefixed with "stored ", so a number found in a message and a number
        // found in the table count as separate lines.
        for (; !q->Eof(); q->MoveNext()) seen.push_back("stored " + q->Get(0).toText());
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> clicked = outcome(c, false);
        // The Enter run must produce the same messages and the same rows as the click run, line by
        // line.
        EXPECT_EQ(outcome(c, true), clicked);
        // Neither the bad CUIT nor the semicolon may appear anywhere, whether in a message or in a
        // stored row.
        for (const std::string& line : clicked) {
            EXPECT_EQ(line.find("20111111113"), std::string::npos) << line;
            EXPECT_EQ(line.find(";"), std::string::npos) << line;
        }
        // No message contains the existing numbers, so exactly two lines carry them: the stored
        // rows of the two persons from before. A third would mean a duplicate was stored.
        EXPECT_EQ(std::count_if(clicked.begin(), clicked.end(),
                                [](const std::string& l) {
                                    return l.find("20123456786") != std::string::npos ||
                                           l.find("30111222") != std::string::npos;
                                }),
                  2);  // the two persons there before, and no other
    }
}

TEST_F(PersonScreens, DuplicateDocumentShowsThePersonReadOnly) {
    const Money existing = Person("DOC EXISTENTE", 0, 30111222, 1);
    Money key;
    ScreenMode mode = Mode::Insert;
    Entry(key, mode, [&](Screen& s) {
        auto& w = static_cast<PersonEntry&>(s);
        // Turning the switch shows the document-number box in place of the CUIT box.
        w.UserClick(PersonEntry::kSwitch);
        EXPECT_TRUE(w.Visible(PersonEntry::kDocNumber));
        Type(w, PersonEntry::kDocNumber, "30111222");
        // Leaving the document box with an existing number loads that person and locks the name,
        // because the entry has turned to display.
        w.UserFocus(PersonEntry::kName);
        EXPECT_EQ(w.Text(PersonEntry::kName), "DOC EXISTENTE");
        EXPECT_TRUE(w.Locked(PersonEntry::kName));
        w.UserClick("Btn_enter");  // "DSP": nothing happens
    });
    // The entry hands back the found person with Display mode, not a new key with Insert.
    EXPECT_EQ(key, existing);
    EXPECT_EQ(mode, Mode::Display);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Atencion, el Documento ingresado ya existe"});
}

TEST_F(PersonScreens, ModifyRewritesAndReportsAVanishedPerson) {
    const Money person = Person("VIEJO", 0, 444, 6);
    // Street 11, which the update below gives the person, so the entry opens with BELGRANO and a
    // door and only the name changes.
    Street(12, 68, 11, "BELGRANO");
    db().Execute("UPDATE CONTRIBUYENTESSELLOS SET CalCod = 11, ContribuyentesSellosNroPuerta = 5 "
                 "WHERE ContribuyentesSellosid = ?",
                 {Id(person)});
    Money key = person;
    ScreenMode mode = Mode::Update;
    Entry(key, mode, [&](Screen& s) {
        auto& w = static_cast<PersonEntry&>(s);
        EXPECT_EQ(w.Caption(), "Edición de Personas");
        EXPECT_TRUE(w.Visible(PersonEntry::kDocNumber));  // a document person
        EXPECT_EQ(w.Text(PersonEntry::kStreetName), "BELGRANO");
        Type(w, PersonEntry::kName, "NUEVO");
        // After a successful modify the name is locked, so the second confirm below sends the same
        // record again.
        w.UserClick("Btn_enter");
        EXPECT_TRUE(w.Locked(PersonEntry::kName));
        // Someone deletes the person meanwhile: no success this time.
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS");
        // The row no longer exists, so the second save reports it as not found instead of claiming
        // success.
        w.UserClick("Btn_enter");
    });
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"El registro se ha modificado correctamente",
                                                             "No se encontró el registro"}));
    // A modify never replaces the key it was given, whether it succeeds or fails.
    EXPECT_EQ(key, person);
}

// The codes of the address always name what its text says: a code that names
// nothing is emptied where it is left, another province leaves no locality
// and no street, another locality no street, and a street name edited away
// from the chosen street's leaves no street code.
TEST_F(PersonScreens, AddressCodesFollowTheirNames) {
    // The street prompt's row 1 is ÁLVAREZ, code 20; it is chosen before the change under test so
    // that any clearing of the street shows in the result.
    auto chooseStreet = [this](Screen& w) {
        host.OnScreen("WSELCALLES", [](Screen& c) {
            static_cast<StreetPrompt&>(c).UserGridSelect("ctrS4gs", 1);  // 20 ÁLVAREZ
            c.UserKey(keys::Enter);
        });
        w.UserClick("Btn_selcalle");
    };
    // The province prompt lists 2, 5, 7, 12; the locality prompt 68, 70, 75.
    auto choose = [this](Screen& w, const char* button, int row) {
        const bool province = std::string(button) == "Btn_selprov";
        host.OnScreen(province ? "WSELPROV" : "WSELLOCALIDADES", [province, row](Screen& p) {
            static_cast<SubfileScreen&>(p).UserGridSelect(province ? "ctrS8gs" : "ctrS4gs", row);
            p.UserKey(keys::Enter);
        });
        w.UserClick(button);
    };
    struct Case {
        const char* name;
        bool streetFirst;     // the street ÁLVAREZ (20) chosen first
        const char* control;  // the box typed and left, or the prompt button
        const char* value;    // the text typed, or the prompt's row
        // province|name|locality|name|postal|street|name, as held after it
        std::string held;
    } cases[] = {
        {"a province that does not exist", false, PersonEntry::kProvince, "99", "0||0|||0|"},
        {"another province", true, PersonEntry::kProvince, "5", "5|CORDOBA|0|||0|"},
        {"the same province typed again", true, PersonEntry::kProvince, "12",
         "12|VALDORRA|68|PUERTO LENAR|3600|20|ÁLVAREZ"},
        {"another province chosen in its prompt", true, "Btn_selprov", "1", "5|CORDOBA|0|||0|"},
        {"a locality that does not exist", false, PersonEntry::kLocality, "999", "12|VALDORRA|0|||0|"},
        {"another locality", true, PersonEntry::kLocality, "75", "12|VALDORRA|75|LAGUNA BLANCA|3620|0|"},
        {"another locality chosen in its prompt", true, "Btn_selloc", "1", "12|VALDORRA|70|Villa Alta|3610|0|"},
        {"the street name edited", true, PersonEntry::kStreetName, "ALVEAR",
         "12|VALDORRA|68|PUERTO LENAR|3600|0|ALVEAR"},
        {"the street name typed again", true, PersonEntry::kStreetName, "álvarez",
         "12|VALDORRA|68|PUERTO LENAR|3600|20|ÁLVAREZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string held;
        Money key;
        ScreenMode mode = Mode::Insert;
        Entry(key, mode, [&](Screen& s) {
            auto& w = static_cast<PersonEntry&>(s);
            if (c.streetFirst) chooseStreet(w);
            // A control that begins with "Btn_" is a prompt button, and its value is then a row
            // number; any other control is a box to type into.
            if (std::string(c.control).rfind("Btn_", 0) == 0) {
                choose(w, c.control, std::stoi(c.value));
            } else {
                Type(w, c.control, c.value);
                // Moving to the door box leaves the typed box, which is when its codes get
                // corrected.
                w.UserFocus(PersonEntry::kDoor);
            }
            // The codes come from the record the entry holds and the names from the boxes, so both
            // must agree for the line to match.
            const PersonRecord p = w.Held();
            held = std::to_string(p.province) + "|" + w.Text(PersonEntry::kProvinceName) + "|" +
                   std::to_string(p.locality) + "|" + w.Text(PersonEntry::kLocalityName) + "|" +
                   w.Text(PersonEntry::kPostal) + "|" + std::to_string(p.street) + "|" +
                   w.Text(PersonEntry::kStreetName);
        });
        EXPECT_EQ(held, c.held);
        // All of these corrections are silent: not one case raises a message.
        EXPECT_TRUE(host.messages.empty());
    }
}

// Typing another province is not saved with the old locality: the save names
// the locality as missing.
TEST_F(PersonScreens, AnotherProvinceIsNotSavedWithTheLocalityOfTheFormerOne) {
    Money key;
    ScreenMode mode = Mode::Insert;
    Entry(key, mode, [&](Screen& s) {
        // Province 5 is typed before anything else, so the locality the entry started with, which
        // belongs to the home province, is dropped; the otherwise complete person then fails on
        // "Código de Localidad" alone.
        Type(s, PersonEntry::kProvince, "5");
        FillNewPerson(s);
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{std::string(person_checks::kMissingFieldsMessage) +
                                                            " Código de Localidad"});
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

// A person stored with both numbers (the holder's) keeps both when another
// field is corrected, also when the switch was turned and turned back;
// turned to the CUIT, the document number it hides is stored as 0.
// An import numbers the places afresh in file order. A new person starts in
// the home locality (the home postal code with sub-code 0) under the numbers
// the import gave it; with no such locality stored, under the capital's
// fixed numbers.
TEST_F(PersonScreens, ANewPersonStartsInTheHomeLocalityAsTheLastImportNumberedIt) {
    // The import runs against a single parameters row whose version is empty.
    db().Execute("DELETE FROM PARAMETROS");
    db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '')");
    // Builds one <CodPost> element; every locality in the file gets sub-code 0, so each one can
    // serve as a home locality.
    auto loc = [](const char* province, const char* letter, const char* postal, const char* name) {
        return std::string("<CodPost><NombreProv>") + province + "</NombreProv><CodProv>" + letter +
               "</CodProv><codloc>" + postal + "</codloc><codSubloc>0</codSubloc><Nombreloc>" + name +
               "</Nombreloc></CodPost>";
    };
    // Another province first, and a locality before the capital in its own.
    const std::string file = dir.file("Parametros.xml");
    {
        // The stream closes at the end of this block, so the file is complete before the import
        // reads it.
        std::ofstream out(file);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ArchivoParametros><Parametros><Fecha>05/01/2026</Fecha>"
               "<Version>1.5</Version></Parametros><codigoPostales>"
            << loc("CORDOBA", "X", "5800", "RIO CUARTO") << loc("VALDORRA", "V", "3590", "ALFA")
            << loc("VALDORRA", "V", "3600", "PUERTO LENAR")
            << "</codigoPostales></ArchivoParametros>";
    }
    param_import::Ui ui;
    // Every question the import asks is answered yes.
    ui.confirm = [](const std::string&) { return true; };
    ASSERT_EQ(param_import::ImportFile(db(), file, "", ui), param_import::Result::Imported);

    // Following file order, CORDOBA becomes province 1 and VALDORRA 2, and within VALDORRA, ALFA
    // becomes locality 1 and PUERTO LENAR 2. That is why the first case expects "2|2" rather than
    // the capital's 12 and 68.
    struct Case {
        const char* what;
        const char* before;  // what is done to the places first
        std::string province, provinceName, locality, localityName;
        const char* stored;  // ProCod|LocCod
    } cases[] = {
        {"after the import", "", "2", "VALDORRA", "2", "PUERTO LENAR", "2|2"},
        {"no home locality", "UPDATE PROVINCIASLOCALIDADES SET LocSPost = 1 WHERE LocCPost = 3600", "12", "VALDORRA",
         "68", "PUERTO LENAR", "12|68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.before) db().Execute(c.before);
        db().Execute("DELETE FROM CONTRIBUYENTESSELLOS");
        host.answers = {MsgAnswer::Ok, MsgAnswer::No};  // ingresado correctamente; otro registro?
        // The entry is reached through the administrator's add button, so the defaults tested are
        // the ones a user sees from the list.
        host.OnScreen("WTCCONTRIBUYENTES", [](Screen& l) { l.UserClick("Btn_mas"); });
        host.OnScreen("WPERSONAINS", [&](Screen& w) {
            EXPECT_EQ(w.Text(PersonEntry::kProvince), c.province);
            EXPECT_EQ(w.Text(PersonEntry::kProvinceName), c.provinceName);
            EXPECT_EQ(w.Text(PersonEntry::kLocality), c.locality);
            EXPECT_EQ(w.Text(PersonEntry::kLocalityName), c.localityName);
            EXPECT_EQ(w.Text(PersonEntry::kPostal), "3600");
            FillNewPerson(w);
            w.UserClick("Btn_enter");
        });
        ScreenInstance<PersonsAdministrator>().VNObjDsp();
        auto q = db().Select("SELECT ProCod || '|' || LocCod FROM CONTRIBUYENTESSELLOS");
        ASSERT_FALSE(q->Eof());
        EXPECT_EQ(q->Get(0).toText(), c.stored);
    }
}

TEST_F(PersonScreens, ModifyKeepsTheHiddenNumberUnlessTheSwitchWasTurned) {
    // The holder carries both a CUIT and a document number of type 96.
    const Money holder = Person("TITULAR", 20201234566, 20123456, 96);
    // 0 and 2 clicks leave the switch where it started and run first; the single click stores
    // document 0 for this same holder, which would spoil any case run after it.
    for (int clicks : {0, 2, 1}) {
        SCOPED_TRACE(clicks);
        Money key = holder;
        ScreenMode mode = Mode::Update;
        Entry(key, mode, [&](Screen& s) {
            // A person with both numbers opens on the document side.
            EXPECT_TRUE(s.Visible(PersonEntry::kDocNumber));  // a document person
            Type(s, PersonEntry::kStreetName, "SAN MARTIN");
            Type(s, PersonEntry::kDoor, "12");
            // The floor changes to 3, so reading 3 back proves the modify was written.
            Type(s, PersonEntry::kFloor, "3");
            for (int i = 0; i < clicks; ++i) s.UserClick(PersonEntry::kSwitch);
            s.UserClick("Btn_enter");
        });
        EXPECT_EQ(host.MessageTexts().back(), "El registro se ha modificado correctamente");
        EXPECT_EQ(PersonField(holder, "ContribuyentesSellosPiso"), "3");
        EXPECT_EQ(PersonField(holder, "ContribuyentesSellosCUIT"), "20201234566");
        // An odd number of clicks leaves the CUIT showing, and the hidden document number is then
        // stored as 0.
        EXPECT_EQ(PersonField(holder, "ContribuyentesSellosNroDoc"), clicks % 2 ? "0" : "20123456");
    }
}

// The document type is listed when something else is missing, but it is no
// condition of its own: a document person without a type is still written.
TEST_F(PersonScreens, ADocumentTypeOf0NeverRefusesAnOtherwiseCompletePerson) {
    // Document number 555 with type 0.
    const Money person = Person("SIN TIPO", 0, 555, 0);
    Street(12, 68, 11, "BELGRANO");
    db().Execute("UPDATE CONTRIBUYENTESSELLOS SET CalCod = 11, ContribuyentesSellosNroPuerta = 5 "
                 "WHERE ContribuyentesSellosid = ?",
                 {Id(person)});
    Money key = person;
    ScreenMode mode = Mode::Update;
    Entry(key, mode, [&](Screen& s) {
        // Without a door number the list names the type beside the address.
        Type(s, PersonEntry::kDoor, "0");
        s.UserClick("Btn_enter");
        Type(s, PersonEntry::kDoor, "5");
        Type(s, PersonEntry::kName, "CON DOMICILIO");
        // The same person with a door of 5 saves, although its type is still 0.
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{std::string(person_checks::kMissingFieldsMessage) +
                                            " Código Documento  Domicilio ",
                                        "El registro se ha modificado correctamente"}));
    auto q = db().Select("SELECT ContribuyentesSellosNombreRs FROM CONTRIBUYENTESSELLOS");
    // Trailing blanks are trimmed before comparing, so only the name's text is checked.
    EXPECT_EQ(TrimTrailingBlanks(q->Get(0).toText()), "CON DOMICILIO");
}

TEST_F(PersonScreens, AFailedAddSaysWhyAndNeverSucceeds) {
    // The trigger makes the database refuse every insert, so the failure happens in the save
    // itself, after all the entry's checks have passed.
    db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON CONTRIBUYENTESSELLOS "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Money key;
    ScreenMode mode = Mode::Insert;
    Entry(key, mode, [&](Screen& s) {
        FillNewPerson(s);
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());  // stays open with what was typed
        EXPECT_EQ(s.Text(PersonEntry::kName), "PEREZ JUAN");
    });
    EXPECT_TRUE(key.isZero());
    // Exactly one message appears, and it is not the success text; the question about another
    // record is never asked.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text, "El registro se ha ingresado correctamente");
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

TEST_F(PersonScreens, DeleteRefusedForAnAgentAndDoneForAFreePerson) {
    // The agent has a CUIT, and the free person has only document 9, so the two do not collide.
    const Money agent = Person("AGENTE", 20123456786);
    const Money free = Person("LIBRE", 0, 9);
    Agent(agent);
    Money key = agent;
    ScreenMode mode = Mode::Delete;
    // The delete is refused because the person is referenced from "Agentes Sellos", and the row
    // stays as it was.
    Entry(key, mode, [](Screen& s) { s.UserClick("Btn_enter"); });
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Eliminación no válida, hay información en \"Agentes Sellos\""});
    EXPECT_EQ(PersonField(agent, "ContribuyentesSellosNombreRs"), "AGENTE");

    host.messages.clear();
    // The answer given to the question the free person's delete raises; questionFocus records
    // which button that question opened on.
    host.AnswerDialog("T");
    key = free;
    mode = Mode::Delete;
    Entry(key, mode, [](Screen& s) { s.UserClick("Btn_enter"); });
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"El registro ha sido borrado exitosamente"});
    // Only the agent is left.
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 1);
    // The question opened on "Cancelar": a stray Enter deletes nothing.
    ASSERT_EQ(host.questionFocus.size(), 1u);
    EXPECT_EQ(host.questionFocus[0].second, "Btn_cancel");
}

TEST_F(PersonScreens, PartyPromptFiltersAndAddsAPerson) {
    Person("GARCIA ANA", 20123456786);
    const Money doc = Person("GOMEZ PEDRO", 0, 777);
    const Money lopez = Person("LOPEZ GARCIA", 0, 778);
    host.OnScreen("WVN0100", [&](Screen& s) {
        auto& p = static_cast<PartyPrompt&>(s);
        EXPECT_EQ(p.Grid().RowCount(), 3);
        // The name filter looks anywhere in the name, ignores case and treats _ and % as
        // wildcards, so "g_rc%" keeps GARCIA ANA and LOPEZ GARCIA but not GOMEZ PEDRO.
        Type(p, "edtVNVCcontribuyentessellosnombrers", "g_rc%");
        p.UserClick("Buscar");
        EXPECT_EQ(p.Grid().RowCount(), 2);  // GARCIA ANA, LOPEZ GARCIA
        // Document 778 is added to the name filter; Btn_enter applies both and confirms the single
        // row that is left.
        Type(p, "edtVNVCcontribuyentessellosnrodoc", "778");
        p.UserClick("Btn_enter");  // applies the filter, then confirms
    });
    Money key;
    ScreenInstance<PartyPrompt>().VNObjDsp(key);
    EXPECT_EQ(key, lopez);

    // A new person from the prompt, then a cancel: nothing is returned.
    host.OnScreen("WVN0100", [&](Screen& s) {
        auto& p = static_cast<PartyPrompt&>(s);
        Type(p, "edtVNVCcontribuyentessellosnrodoc", "777");
        p.UserClick("Buscar");
        EXPECT_EQ(p.Grid().RowCount(), 1);
        // The new-person button opens "WPERSONAINS", which is cancelled; on return the filters are
        // cleared, the document box shows 0 and the whole list is shown again.
        p.UserClick("Btn_contratantenuevo");
        EXPECT_EQ(p.Grid().RowCount(), 3);  // filters cleared, list reloaded
        EXPECT_EQ(p.Text("edtVNVCcontribuyentessellosnrodoc"), "0");
        p.UserClick("Btn_cancel");
    });
    host.OnScreen("WPERSONAINS", [](Screen& s) { s.UserClick("Btn_cancel"); });
    // The key starts at an existing person, and the cancel still returns zero.
    key = doc;
    ScreenInstance<PartyPrompt>().VNObjDsp(key);
    EXPECT_TRUE(key.isZero());
}

TEST_F(PersonScreens, PersonSelectionAndAdministratorFilters) {
    Person("PEREZ ANA", 20123456786);
    const Money b = Person("ANA PEREZ", 0, 1);
    // Marked as deactivated; the prompt still lists it, while the administrator does not.
    const Money gone = Person("PEREZ BAJA", 0, 2);
    db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosBaja = 1 WHERE ContribuyentesSellosid = ?",
                 {Id(gone)});
    host.OnScreen("WSELCONT", [](Screen& s) {
        auto& p = static_cast<PersonPrompt&>(s);
        EXPECT_EQ(p.Grid().RowCount(), 3);  // the deactivated one too
        // The trailing blank is kept in the filter, which is what tells the two ANA rows apart.
        Type(p, "edtVNVContribuyentessellosnombrers", "ana ");
        p.UserClick("Btn_buscar");  // applies the name and confirms its first row
    });
    Money key;
    ScreenInstance<PersonPrompt>().VNObjDsp(key);
    EXPECT_EQ(key, b);  // "ANA " with its blank: not "PEREZ ANA"

    host.OnScreen("WTCCONTRIBUYENTES", [](Screen& s) {
        auto& l = static_cast<PersonsAdministrator&>(s);
        EXPECT_EQ(l.Grid().RowCount(), 2);  // not the deactivated one
        // The CUIT filter accepts the dashed form, and Enter applies it.
        Type(l, "edtVNVContribuyentesselloscuit", "20-12345678-6");
        l.UserKey(keys::Enter);
        ASSERT_EQ(l.Grid().RowCount(), 1);
        EXPECT_EQ(l.Grid().RowValues(0)[2].toText(), "PEREZ ANA");
        // Mostrar_todos clears the filter and brings both active persons back.
        l.UserClick("Mostrar_todos");
        EXPECT_EQ(l.Grid().RowCount(), 2);
        Type(l, "edtVNVContribuyentesselloscuit", "20123456786");  // without the dashes
        l.UserKey(keys::Enter);
        EXPECT_EQ(l.Grid().RowCount(), 1);
        // Leaving the box, by a click on "Buscar" or by a move to another
        // box, reads both forms alike.
        for (const char* typed : {"20-12345678-6", "20123456786"}) {
            SCOPED_TRACE(typed);
            l.UserClick("Mostrar_todos");
            ASSERT_EQ(l.Grid().RowCount(), 2);
            Type(l, "edtVNVContribuyentesselloscuit", typed);
            l.UserClick("Buscar");
            // Whichever form was typed, leaving the box shows the dashed form.
            EXPECT_EQ(l.Text("edtVNVContribuyentesselloscuit"), "20-12345678-6");
            ASSERT_EQ(l.Grid().RowCount(), 1);
            EXPECT_EQ(l.Grid().RowValues(0)[2].toText(), "PEREZ ANA");
            l.UserClick("Mostrar_todos");
            Type(l, "edtVNVContribuyentesselloscuit", typed);
            // Moving focus to the name box leaves the CUIT box; the following Enter then runs the
            // filter with the value already read.
            l.UserFocus("edtVNVContribuyentessellosnombrers");
            l.UserKey(keys::Enter);
            EXPECT_EQ(l.Grid().RowCount(), 1);
        }
    });
    ScreenInstance<PersonsAdministrator>().VNObjDsp();
}

TEST_F(PersonScreens, AHeaderClickSortsNamesAsAReaderExpects) {
    Person("Zapata Luis", 20123456786);
    // Plain byte order of the UTF-8 text would put Á and Ñ after Z; the expected order puts Á with
    // A and Ñ after N.
    Person("Álvarez Ana", 0, 1);
    Person("Ñandú Pedro", 0, 2);
    Person("Nuñez Eva", 0, 3);
    host.OnScreen("WTCCONTRIBUYENTES", [](Screen& s) {
        auto& l = static_cast<PersonsAdministrator&>(s);
        auto names = [&] {
            std::vector<std::string> out;
            for (int i = 0; i < l.Grid().RowCount(); ++i) out.push_back(l.Grid().RowValues(i)[2].toText());
            return out;
        };
        l.UserHeaderClick("ctrS5gs", 2);
        EXPECT_EQ(names(), (std::vector<std::string>{"Álvarez Ana", "Nuñez Eva", "Ñandú Pedro", "Zapata Luis"}));
        // A second click on the same header reverses the order.
        l.UserHeaderClick("ctrS5gs", 2);
        EXPECT_EQ(names(), (std::vector<std::string>{"Zapata Luis", "Ñandú Pedro", "Nuñez Eva", "Álvarez Ana"}));
    });
    ScreenInstance<PersonsAdministrator>().VNObjDsp();
}

TEST_F(PersonScreens, PlacePromptsFilterAndOrder) {
    host.OnScreen("WSELPROV", [](Screen& s) {
        auto& p = static_cast<ProvincePrompt&>(s);
        // The code filter lists codes from the typed one on: 5 keeps 5, 7 and 12.
        Type(p, "edtVNVCprocod", "5");
        p.UserFocus("ctrS8gs");
        EXPECT_EQ(p.Grid().RowCount(), 3);  // 5, 7, 12
        Type(p, "edtVNVCprodenominacion", "mendoza");
        p.UserFocus("ctrS8gs");
        // Lower-case "mendoza" finds nothing here, although the locality filter below matches in
        // either case.
        EXPECT_EQ(p.Grid().RowCount(), 0);  // case-sensitive
        p.UserKey(keys::Escape);
    });
    // The preset values show that Escape overwrites them: code 0, an empty name, and the home
    // province 12.
    int16_t code = 9, home = 0;
    std::string name = "x";
    ScreenInstance<ProvincePrompt>().VNObjDsp(code, name, home);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(home, 12);

    host.OnScreen("WSELLOCALIDADES", [](Screen& s) {
        auto& l = static_cast<LocalityPrompt&>(s);
        Type(l, "edtVNVClocdescripcion", "alta");
        // The locality filter upper-cases what is typed, and "ALTA" still finds "Villa Alta".
        EXPECT_EQ(l.Text("edtVNVClocdescripcion"), "ALTA");
        l.UserFocus("ctrS4gs");
        ASSERT_EQ(l.Grid().RowCount(), 1);
        l.UserGridSelect("ctrS4gs", 0);
        // Btn_buscar confirms the selected row, and the Escape that follows does not undo the
        // choice; the extra output preset to 7 comes back as 0.
        l.UserClick("Btn_buscar");
        l.UserKey(keys::Escape);
    });
    int16_t locality = 0, postal = 0, sub = 0, spare = 7;
    ScreenInstance<LocalityPrompt>().VNObjDsp(12, locality, name, postal, sub, spare);
    EXPECT_EQ(locality, 70);
    EXPECT_EQ(name, "Villa Alta");
    EXPECT_EQ(sub, 2);
    EXPECT_EQ(spare, 0);

    auto names = [](StreetPrompt& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.Grid().RowCount(); ++i) out.push_back(c.Grid().RowValues(i)[2].toText());
        return out;
    };
    host.OnScreen("WSELCALLES", [&](Screen& s) {
        auto& c = static_cast<StreetPrompt&>(s);
        // The unfiltered street list puts "[CALLE NUEVA]" first, sorts accented capitals with
        // their letters, and sorts "SAN MARTIN" before "San Martin".
        EXPECT_EQ(names(c), (std::vector<std::string>{"[CALLE NUEVA]", "ÁLVAREZ", "BELGRANO", "NUÑEZ",
                                                      "ÑANDÚ", "O'HIGGINS", "SAN MARTIN", "San Martin",
                                                      "SANTA FE", "ZAPATA"}));
        Type(c, "edtVNVCcaldescripcion", "san ");  // the trailing blank counts
        c.UserFocus("ctrS4gs");
        EXPECT_EQ(names(c), std::vector<std::string>{"SAN MARTIN"});
        Type(c, "edtVNVCcaldescripcion", "[calle");  // an open bracket is itself
        c.UserFocus("ctrS4gs");
        EXPECT_EQ(names(c), std::vector<std::string>{"[CALLE NUEVA]"});
        Type(c, "edtVNVCcaldescripcion", "o'h");
        c.UserFocus("ctrS4gs");
        EXPECT_EQ(names(c), std::vector<std::string>{"O'HIGGINS"});
        Type(c, "edtVNVCcaldescripcion", "");
        c.UserFocus("ctrS4gs");
        // Row 7 of the list above is "San Martin", code 80; Btn_buscar then lists from that code
        // on, with "[CALLE NUEVA]" still first.
        c.UserGridSelect("ctrS4gs", 7);  // San Martin, code 80
        c.UserClick("Btn_buscar");       // from code 80 on
        EXPECT_EQ(names(c), (std::vector<std::string>{"[CALLE NUEVA]", "San Martin"}));
        // Escape still returns the street that was selected.
        c.UserKey(keys::Escape);
    });
    int16_t street = 0;
    ScreenInstance<StreetPrompt>().VNObjDsp(68, street, name);
    EXPECT_EQ(street, 80);
    EXPECT_EQ(name, "San Martin");
}

TEST_F(PersonScreens, DocumentTypes) {
    // The entry on its own: an insert in capitals.
    host.OnScreen("TDOCUMENTO", [](Screen& s) {
        // The entry is opened with code 7, and the description typed in lower case is stored in
        // capitals.
        s.UserFocus("edtVNA62");
        s.UserType("edtVNA62", "pasaporte");
        s.UserClick("Btn_enter");
    });
    int16_t code = 7;
    ScreenMode mode = Mode::Insert;
    ScreenInstance<DocumentTypeEntry>().VNObjDsp(code, mode);
    auto q = db().Select("SELECT Docdescripcion FROM DOCUMENTO WHERE DocCod = 7");
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(0).toText(), "PASAPORTE");

    // A type a person uses cannot go.
    Person("CON DNI", 0, 5, 6);
    code = 6;
    mode = Mode::Delete;
    ScreenInstance<DocumentTypeEntry>().VNObjDsp(code, mode);
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Eliminación no válida, hay información en \"ContribuyentesSellos\""});
    EXPECT_EQ(Count("DOCUMENTO"), 3);

    // The list picks in "PRM"; its add, delete and change stay disabled.
    host.OnScreen("WTCTIPOSDOCUMENTO", [](Screen& s) {
        auto& l = static_cast<DocumentTypesList&>(s);
        EXPECT_FALSE(l.Enabled("Btn_mas"));
        EXPECT_FALSE(l.Enabled("Btn_edit"));
        // Rows are in code order 1, 6, 7, so row 1 is DNI; a click in column 0 is ignored and a
        // click in column 1 picks.
        l.UserGridClick("ctrS4gs", 1, 0);  // the code column: nothing
        l.UserGridClick("ctrS4gs", 1, 1);  // DNI
    });
    ScreenInstance<DocumentTypesList>().VNObjDsp(code, "PRM");
    EXPECT_EQ(code, 6);

    // In "TRC" a click shows the type, read-only, and the list returns 0.
    host.OnScreen("WTCTIPOSDOCUMENTO", [](Screen& s) { static_cast<DocumentTypesList&>(s).UserGridClick("ctrS4gs", 0, 1); });
    host.OnScreen("TDOCUMENTO", [](Screen& s) {
        EXPECT_EQ(s.Text("edtVNA62"), "CUIL");
        EXPECT_TRUE(s.Locked("edtVNA62"));
    });
    ScreenInstance<DocumentTypesList>().VNObjDsp(code, "TRC");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(host.opened.back(), "TDOCUMENTO");

    host.OnScreen("WSELTIPODOC", [](Screen& s) {
        auto& p = static_cast<DocumentTypePrompt&>(s);
        p.UserFocus("edtVNVCdocdescripcion");
        // Here _ is a wildcard, so "d_i" matches DNI and nothing else.
        p.UserType("edtVNVCdocdescripcion", "d_i");
        p.UserFocus("ctrS8gs");
        ASSERT_EQ(p.Grid().RowCount(), 1);
        p.UserGridSelect("ctrS8gs", 0);
        p.UserKey(keys::Enter);
    });
    std::string description;
    ScreenInstance<DocumentTypePrompt>().VNObjDsp(code, description);
    EXPECT_EQ(code, 6);
    EXPECT_EQ(description, "DNI");
}

// The administrator keeps the document types from the list shown by the
// menu: a new code is the highest plus 1. An agent, or a list opened to
// pick a type, only shows them.
TEST_F(PersonScreens, TheAdministratorKeepsTheDocumentTypesFromTheList) {
    struct Case {
        const char* name;
        bool administrator;
        const char* mode;
        bool keeps;
    };
    const Case cases[] = {{"agent", false, "TRC", false},
                          {"administrator picking", true, "PRM", false},
                          {"administrator", true, "TRC", true}};
    const int64_t before = Count("DOCUMENTO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The login lasts for the whole case and is replaced at the next one: default-constructed
        // for the administrator, built from a key for the agent.
        std::optional<ScopedLogin> login;
        if (c.administrator) login.emplace();
        else login.emplace(Money::fromInt(7));
        int16_t added = 0;
        host.OnScreen("TDOCUMENTO", [&](Screen& e) {
            // The code the entry proposes, which must equal MAX(DocCod) afterwards, that is, the
            // highest code plus 1.
            added = static_cast<int16_t>(std::stoi(e.Text("edtVNA54")));
            e.UserFocus("edtVNA62");
            e.UserType("edtVNA62", "libreta civica");
            e.UserClick("Btn_enter");
        });
        host.OnScreen("WTCTIPOSDOCUMENTO", [&](Screen& s) {
            for (const char* b : {"Btn_mas", "Btn_menos", "Btn_edit"})
                EXPECT_EQ(s.Enabled(b), c.keeps) << b;
            s.UserMenu("Agregar");  // the menu does only what the button may
        });
        int16_t code = 0;
        ScreenInstance<DocumentTypesList>().VNObjDsp(code, c.mode);
        // Only the administrator's "TRC" list adds a row, and only one.
        EXPECT_EQ(Count("DOCUMENTO"), before + (c.keeps ? 1 : 0));
        if (c.keeps) {
            auto q = db().Select("SELECT MAX(DocCod), Docdescripcion FROM DOCUMENTO");
            EXPECT_EQ(q->Get(0).toInt(), added);
            EXPECT_EQ(q->Get(1).toText(), "LIBRETA CIVICA");
        }
    }
}


// A code or name typed into a prompt's filter and confirmed with Enter at
// once chooses the first row the filter leaves, not nothing.
TEST_F(PersonScreens, EnterInAFilterChoosesTheFilteredRow) {
    struct Case {
        const char* filter;
        const char* text;
        int16_t code;
        const char* name;
    };
    // Code 7 must come back as 7, but its name is not checked; code 12 must also come back named
    // VALDORRA.
    for (const Case& c : {Case{"edtVNVCprocod", "7", 7, ""}, Case{"edtVNVCprocod", "12", 12, "VALDORRA"}}) {
        SCOPED_TRACE(c.text);
        host.OnScreen("WSELPROV", [&](Screen& s) {
            Type(s, c.filter, c.text);
            s.UserKey(keys::Enter);
        });
        int16_t code = 0, home = 0;
        std::string name;
        ScreenInstance<ProvincePrompt>().VNObjDsp(code, name, home);
        EXPECT_EQ(code, c.code);
        if (*c.name) {
            EXPECT_EQ(name, c.name);
        }
    }

    host.OnScreen("WSELLOCALIDADES", [](Screen& s) {
        // "laguna" leaves one locality of province 12, which is 75 with postal code 3620.
        Type(s, "edtVNVClocdescripcion", "laguna");
        s.UserKey(keys::Enter);
    });
    int16_t locality = 0, postal = 0, sub = 0, spare = 0;
    std::string name;
    ScreenInstance<LocalityPrompt>().VNObjDsp(12, locality, name, postal, sub, spare);
    EXPECT_EQ(locality, 75);
    EXPECT_EQ(postal, 3620);

    host.OnScreen("WSELCALLES", [](Screen& s) {
        // "santa" leaves SANTA FE, street code 40.
        Type(s, "edtVNVCcaldescripcion", "santa");
        s.UserKey(keys::Enter);
    });
    int16_t street = 0;
    ScreenInstance<StreetPrompt>().VNObjDsp(68, street, name);
    EXPECT_EQ(street, 40);
    EXPECT_EQ(name, "SANTA FE");

    host.OnScreen("WSELTIPODOC", [](Screen& s) {
        // The document-type prompt also filters by code, and 6 gives DNI.
        Type(s, "edtVNVCdoccod", "6");
        s.UserKey(keys::Enter);
    });
    int16_t docType = 0;
    std::string description;
    ScreenInstance<DocumentTypePrompt>().VNObjDsp(docType, description);
    EXPECT_EQ(docType, 6);
    EXPECT_EQ(description, "DNI");
}
// The document-type prompt's two captions do not run together, and the
// locality prompt's sub postal code column has room for its caption.
TEST(PromptViews, CaptionsHaveTheirRoom) {
    const ViewDef& types = ScreenInstance<DocumentTypePrompt>().View();
    const ControlDef* code = types.Find("lblCodigo");
    const ControlDef* description = types.Find("lblDescripcion");
    ASSERT_TRUE(code && description);
    // The code label ends before the description label begins, and the description label lines up
    // with its filter box.
    EXPECT_LT(code->left + code->width, description->left);
    EXPECT_EQ(description->left, types.Find("edtVNVCdocdescripcion")->left);

    const auto& columns = ScreenInstance<LocalityPrompt>().Grid().Columns();
    const auto sub = std::find_if(columns.begin(), columns.end(),
                                  [](const auto& c) { return c.caption == "Cod. Sub. Postal"; });
    ASSERT_NE(sub, columns.end());
    // The column's width is measured in the view's own units.
    EXPECT_GE(sub->width, 1650);
}

}  // namespace
}  // namespace kodavi
