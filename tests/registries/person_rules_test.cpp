// The person procedures and the rules of the person entry that need no
// window: the CUIT check, the name cleaning, the composed address, the
// missing fields, the store and the checks before a delete.
#include <gtest/gtest.h>

#include <algorithm>

#include "registries/name_order.h"
#include "registries/person_delete.h"
#include "registries/cuit_check.h"
#include "registries/person_checks.h"
#include "registries/person_update.h"
#include "registries/name_letters.h"
#include "registries_fixture.h"

namespace kodavi {
namespace {

using testing::RegistriesTest;

// Returns the check's out-parameter directly; the result is "T" for accepted and "F" for refused.
std::string Cuit(std::string_view text) {
    std::string r;
    cuit_check::Execute(text, r);
    return r;
}

TEST(cuit_check, ChecksPrefixLengthAndCheckDigit) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"20123456786", "T"},   // a person
        {"20123456787", "F"},   // the same with another check digit
        {"27000000006", "T"},
        {"23000000000", "T"},
        {"30123456781", "T"},   // a company
        {"30000000007", "T"},
        {"21123456786", "F"},   // a prefix that is not accepted
        {"2012345678", "F"},    // 10 characters
        {"201234567860", "F"},  // 12 characters
        {"", "F"},
        {"20A00000001", "T"},   // a character that is not a digit counts 0
        {" 2012345678", "F"},   // a 10-digit number as the callers pass it
    };
    // Streaming the input text labels any case that fails.
    for (const auto& c : cases) EXPECT_EQ(Cuit(c.text), c.result) << c.text;
    // The zero number is right-aligned in 11 characters, ten blanks and then "0", so it fails the
    // length-and-digit check.
    EXPECT_EQ(cuit_check::CuitText(Money()), "          0");
    EXPECT_FALSE(cuit_check::IsValid(Money()));
    // IsValid takes the number as Money; 20123456786 is the same text the first case accepts.
    EXPECT_TRUE(cuit_check::IsValid(Money::fromInt(20123456786)));
    // 2, 0, 8 weigh 10 + 24 = 34: the check digit would have to be 10.
    for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(Cuit(std::string("2080000000") + d), "F") << d;
}

// Cleans the name in place. Letters are kept, including accented ones and Ñ, along with blanks and
// the apostrophe. Blanks are never merged, so "PEREZ , JUAN" keeps two blanks where the comma and
// its blank were.
TEST(name_letters, KeepsLettersBlanksAndApostrophe) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"PEREZ , JUAN", "PEREZ  JUAN"},
        {"O'BRIEN", "O'BRIEN"},
        {"J.R. 2DO", "JR DO"},
        {"ÑANDÚ ÁLVAREZ", "ÑANDÚ ÁLVAREZ"},
        {"1234.-/\"¿?¡!°´¨~^", ""},
        {"GOMEZ (H)", "GOMEZ H"},
    };
    // The name is copied into a mutable string because Execute edits its argument.
    for (const auto& c : cases) {
        std::string name = c.in;
        name_letters::Execute(name);
        EXPECT_EQ(name, c.out) << c.in;
    }
}

// The street is trimmed and capitalized. The number is right-aligned in 4 after one blank, e.g. "
// 123". With floor 0 the letter follows the number directly, as in "123B". Otherwise the floor is
// right-aligned in 4 and a blank comes before the letter. Locality and province are trimmed and
// joined with "-". A number of 0 or a blank street gives "".
TEST(PersonChecks, ComposesTheAddress) {
    using person_checks::ComposeAddress;
    EXPECT_EQ(ComposeAddress(" San Martín ", 123, 0, "b", "PUERTO LENAR ", "VALDORRA"),
              "SAN MARTÍN  123B-PUERTO LENAR-VALDORRA");
    EXPECT_EQ(ComposeAddress("SAN MARTIN", 1234, 3, "A", "PUERTO LENAR", "VALDORRA"),
              "SAN MARTIN 1234   3 A-PUERTO LENAR-VALDORRA");
    EXPECT_EQ(ComposeAddress("SAN MARTIN", 12, 0, "", "PUERTO LENAR", "VALDORRA"),
              "SAN MARTIN   12-PUERTO LENAR-VALDORRA");
    EXPECT_EQ(ComposeAddress("SAN MARTIN", 0, 0, "", "PUERTO LENAR", "VALDORRA"), "");
    EXPECT_EQ(ComposeAddress("   ", 12, 0, "", "PUERTO LENAR", "VALDORRA"), "");
    // A long street, locality and province are cut at the field's 70.
    const std::string longest = ComposeAddress(std::string(50, 'N'), 1, 1, "ABCDE",
                                               "LOCALIDAD DE VEINTE", "PROVINCIA LARGA");
    // 50 + 1 + 4 + 4 + 6 characters come before the locality, so the cut falls inside the
    // province.
    EXPECT_EQ(longest, (std::string(50, 'N') + "    1   1 ABCDE-LOCALIDAD DE VEINTE-PROVINCIA LARGA")
                           .substr(0, 70));
}

// Kind 1 checks the CUIT and kind 0 checks the document. Labels come in a fixed order: CUIT, name,
// province, locality, address.
TEST(PersonChecks, ListsTheMissingFieldsInOrder) {
    PersonRecord full;
    full.name = "PEREZ JUAN";
    full.cuit = Money::fromInt(20123456786);
    full.docType = 6;
    full.province = 12;
    full.locality = 68;
    full.address = "SAN MARTIN  123-PUERTO LENAR-VALDORRA";
    EXPECT_EQ(person_checks::MissingFields(full, 1), "");

    PersonRecord p = full;
    // A name of blanks only counts as missing.
    p.name = "  ";
    EXPECT_EQ(person_checks::MissingFields(p, 1), " Nombre ");
    p = full;
    p.cuit = Money();
    EXPECT_EQ(person_checks::MissingFields(p, 1), " CUIT ");
    // A document person: the CUIT does not count, the document does.
    EXPECT_EQ(person_checks::MissingFields(p, 0), " Nº Documento ");
    p.docType = 0;
    EXPECT_EQ(person_checks::MissingFields(p, 0), " Código Documento  Nº Documento ");
    PersonRecord empty;
    EXPECT_EQ(person_checks::MissingFields(empty, 1),
              " CUIT  Nombre  Código de Provincia Código de Localidad Domicilio ");
}

// Accents and case are ignored, so "Álvarez" sorts before "Alvear" and "nápoles" sorts among the
// N's. Ñ falls after N and before O.
TEST(NameOrder, SortsNamesAsASpanishReaderExpects) {
    std::vector<std::string> names{"Zapata", "Ortiz", "Ñandú", "Nuñez", "Álvarez", "nápoles", "Alvear"};
    std::sort(names.begin(), names.end(), name_order::Less);
    EXPECT_EQ(names, (std::vector<std::string>{"Álvarez", "Alvear", "nápoles", "Nuñez", "Ñandú",
                                               "Ortiz", "Zapata"}));
}

TEST_F(RegistriesTest, StoreAddsModifiesAndDeletesByExactKey) {
    const Money a = Person("ALFA", 20123456786);
    const Money b = Person("BETA", 0, 111);
    const Money c = Person("GAMMA", 0, 222);
    EXPECT_LT(a, b);
    // Deleting b leaves a gap, so b becomes a key between two stored persons. Marking c as deleted
    // shows that an update leaves that flag alone.
    db().Execute("DELETE FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?", {Id(b)});
    db().Execute("UPDATE CONTRIBUYENTESSELLOS SET ContribuyentesSellosBaja = 1 WHERE ContribuyentesSellosid = ?",
                 {Id(c)});

    PersonRecord p;
    p.name = "GAMMA NUEVO";
    p.docNumber = Money::fromInt(333);
    EXPECT_EQ(person_update::Execute(db(), c, p).kind, StoreOutcome::Written);
    EXPECT_EQ(PersonField(c, "ContribuyentesSellosNombreRs"), "GAMMA NUEVO");
    EXPECT_EQ(PersonField(c, "ContribuyentesSellosBaja"), "1");  // never written

    // Key 0, a key between two persons, a key above all: nothing changes.
    for (const Money& k : {Money(), b, c + Money::fromInt(10)}) {
        // None of these keys matches a stored row, so both the update and the delete report
        // NotFound and change nothing.
        EXPECT_EQ(person_update::Execute(db(), k, p).kind, StoreOutcome::NotFound);
        EXPECT_EQ(person_delete::Execute(db(), k).kind, StoreOutcome::NotFound);
    }
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 2);
    EXPECT_EQ(person_delete::Execute(db(), a).kind, StoreOutcome::Written);
    // After a's delete the helper gives "<ninguno>" for a, while c keeps its name, so only the
    // exact key was touched.
    EXPECT_EQ(PersonField(a, "ContribuyentesSellosNombreRs"), "<ninguno>");
    EXPECT_EQ(PersonField(c, "ContribuyentesSellosNombreRs"), "GAMMA NUEVO");
}

// A 71-character name is longer than the field, so the insert fails. It reports a nonzero error,
// resets the key from 99 to zero and leaves the table empty.
TEST_F(RegistriesTest, AFailedAddReportsItAndStoresNothing) {
    PersonRecord p;
    p.name = std::string(71, 'X');  // longer than the field
    Money key = Money::fromInt(99);
    const StoreOutcome out = person_insert::Execute(db(), p, key);
    EXPECT_EQ(out.kind, StoreOutcome::Failed);
    EXPECT_NE(out.error, 0);
    EXPECT_TRUE(key.isZero());
    EXPECT_EQ(Count("CONTRIBUYENTESSELLOS"), 0);
}

// Each scan returns the highest-keyed match and sets count to the number of matches. The document
// scan matches the number whatever its type, so CUATRO is found with count 2. No match gives a
// zero key and count 0.
TEST_F(RegistriesTest, DuplicateScansTakeTheLastMatch) {
    Person("UNO", 20123456786);
    const Money second = Person("DOS", 20123456786);
    Person("TRES", 0, 5000, 1);
    const Money doc = Person("CUATRO", 0, 5000, 2);  // same number, another type
    int count = 0;
    EXPECT_EQ(person_checks::LastWithCuit(db(), Money::fromInt(20123456786), count), second);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(person_checks::LastWithDocument(db(), Money::fromInt(5000), count), doc);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(person_checks::LastWithDocument(db(), Money::fromInt(1), count).isZero());
    EXPECT_EQ(count, 0);
}

// The party check runs first; its message ends in 9, the highest of the values 7, 9, 8 given to
// Party. The agent check comes next. A person named in either declaration column gets the
// declaration refusal, and a person used nowhere gets "".
TEST_F(RegistriesTest, DeleteChecksPartiesThenAgents) {
    const Money free = Person("LIBRE", 20123456786);
    const Money party = Person("PARTE", 0, 1);
    const Money agent = Person("AGENTE", 0, 2);
    const Money responsible = Person("RESPONSABLE", 0, 3);
    const Money foreign = Person("FORANEO", 0, 4);
    Party(7, 1, party);
    Party(9, 2, party);
    Party(8, 1, party);
    Agent(agent);
    db().Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteResponsableId) VALUES (?)", {Value(responsible)});
    db().Execute("INSERT INTO DECJURESCRIBANOSSELLOS (StAgenteForaneoId) VALUES (?)", {Value(foreign)});

    EXPECT_EQ(person_checks::DeleteRefusal(db(), free), "");
    EXPECT_EQ(person_checks::DeleteRefusal(db(), party),
              "No se puede eliminar esa persona porque existen datos en la DDJJ, 9");
    EXPECT_EQ(person_checks::DeleteRefusal(db(), agent),
              "Eliminación no válida, hay información en \"Agentes Sellos\"");
    for (const Money& p : {responsible, foreign})
        EXPECT_EQ(person_checks::DeleteRefusal(db(), p),
                  "Eliminación no válida, hay información en \"Declaración Jurada Escribanos\"");
}

}  // namespace
}  // namespace kodavi
