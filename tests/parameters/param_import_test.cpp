/*
 * Checks the import of a parameters XML file into the database through param_import::ImportFile.
 * Each test seeds the reference tables in a fresh database and writes a file whose header date and
 * version ParamXml sets around section text. The first fixture runs the import with a Ui that
 * records log lines and gives one answer to every question. Results are judged by the Result
 * returned, the captured user messages, the rows left in each table and a Snapshot of the
 * database, which must be unchanged whenever a header check refuses the file or reading or writing
 * fails. The second fixture runs the import over a FailingDisk to see how a failed write is
 * undone, at once or on the next open.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "param_test_util.h"
#include "parameters/param_import.h"
#include "runtime/database/db_maintenance.h"
#include "support/failing_disk.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using param_import::Result;
using param_test::ParamXml;
using param_test::Rows;
using Strings = std::vector<std::string>;

// One record for each section the import reads, in the order it logs them: acts and fees with id
// 900, one working day, one interest rate month, one locality of VALDORRA at postal code 3600, one
// street with code 10, one exchange rate for currency 2 and one invested character. Tests cut
// sections out of this text to see what a missing section leaves behind.
const std::string kSections =
    "<Actos><Acto><Id>900</Id><Detalle>IMPUESTO MINIMO</Detalle><Compara>N</Compara><Fecha>01/01/2026</Fecha>"
    "<Valor>1500000</Valor><interes>No</interes><Porcentaje>0</Porcentaje></Acto></Actos>"
    "<Tasas><Tasa><Id>900</Id><Detalle>TASA MINIMA</Detalle><Compara>N</Compara><Fecha>01/01/2026</Fecha>"
    "<Valor>500000</Valor><interes>No</interes><Porcentaje>0</Porcentaje></Tasa></Tasas>"
    "<DiasLab><Dias><FECHA>02/01/2026</FECHA><CODCONV>0</CODCONV><MARCA></MARCA></Dias></DiasLab>"
    "<tasaInt><Int><Anio>2026</Anio><Mes>1</Mes><DiasMes>31</DiasMes><Tasa>150</Tasa></Int></tasaInt>"
    "<codigoPostales><CodPost><NombreProv>VALDORRA</NombreProv><CodProv>V</CodProv><codloc>3600</codloc>"
    "<codSubloc>0</codSubloc><Nombreloc>PUERTO LENAR</Nombreloc></CodPost></codigoPostales>"
    "<calles><Calle><CODCALLE>10</CODCALLE><NOMBRE>SAN MARTIN</NOMBRE></Calle></calles>"
    "<cotizaciones><Cotizacion><CodMone>2</CodMone><FechaCotiz>02/01/2026</FechaCotiz><CotIngreso>1050000</CotIngreso>"
    "</Cotizacion></cotizaciones>"
    "<caracteresInvestidos><caracterInvestido><CaractCod>1</CaractCod><Caracter>VENDEDOR</Caracter><CodCont>2</CodCont>"
    "<Opcional>no</Opcional></caracterInvestido></caracteresInvestidos>";

// Dereferences fromYMD's result without a check, so callers pass only real calendar dates.
Date Ymd(int y, int m, int d) { return *Date::fromYMD(y, m, d); }

// Fixture for imports of files written into the fresh database's directory, with log lines,
// questions and user messages gathered for the checks.
class ParamImport : public ::testing::Test {
protected:
    // Besides the reference data, the seed leaves the places
    // AMissingSectionLeavesItsTablesAsTheyAre expects to survive: province 77, its locality 1 and
    // a street named VIEJA.
    void SetUp() override { param_test::SeedReferenceTables(db); }

    // Two provinces, four localities and two streets of the capital, as a
    // previous file left them, and no parameters' date yet.
    void PlacesOfThePreviousFile() {
        // An empty version and date, so the header checks let the file through.
        SetParametros("", Date::empty());
        // Clears the seeded places so the renumbering tests start from exactly the rows below;
        // streets go first, then localities, then provinces.
        for (const char* table : {"PROVINCIASLOCALIDADESCALLES", "PROVINCIASLOCALIDADES", "PROVINCIAS"})
            db.Execute(std::string("DELETE FROM ") + table);
        db.Execute("INSERT INTO PROVINCIAS (ProCod, ProDenominacion) VALUES (1, 'VALDORRA'), (2, 'OTRA')");
        // ALFA and BETA get locality numbers 2 and 3 under province 1; the renumbering tests check
        // where their persons end up once the file orders them differently.
        db.Execute("INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, LocCPost) VALUES "
                   "(1, 1, 'PUERTO LENAR', 3600), (1, 2, 'ALFA', 3601), (1, 3, 'BETA', 3602), (2, 1, 'GAMMA', 5000)");
        // Both streets belong to PUERTO LENAR, locality 1; no other locality has any street.
        db.Execute("INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod, CalDescripcion) VALUES "
                   "(1, 1, 10, 'SAN MARTIN'), (1, 1, 20, 'BELGRANO')");
    }

    // Leaves exactly one PARAMETROS row, id 0, holding the required version and the installed
    // parameters' date that the header checks compare against.
    void SetParametros(const std::string& version, Date date) {
        db.Execute("DELETE FROM PARAMETROS");
        db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion, ParametrosParmFecha) VALUES (0, ?, ?)",
                   {Value(version), Value(date)});
    }
    // Writes the content under the fresh database's directory and returns its path for Import.
    std::string File(const std::string& content, const std::string& name = "p.xml") {
        return param_test::WriteFile(fresh.dir().file(name), content);
    }
    // The required version is read with InstalledVersion before the import starts, from PARAMETROS
    // as the test left it. Confirm records each question and returns answer for all of them, so a
    // test says either yes to every question or no to every one.
    Result Import(const std::string& path, bool answer = true) {
        param_import::Ui ui;
        ui.log = [this](const std::string& l) { log.push_back(l); };
        ui.confirm = [this, answer](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        return param_import::ImportFile(db, path, param_import::InstalledVersion(db), ui);
    }

    // Declared before db so the FreshDatabase exists when the reference member is bound to its
    // database.
    testing::FreshDatabase fresh;
    Database& db = fresh.db();
    // Collects the texts the import shows the user, apart from log lines; tests clear them when
    // they import more than once.
    param_test::MessageCapture messages;
    std::vector<std::string> log;
    // Questions received through confirm; the only text checked is kAskSameDate.
    std::vector<std::string> questions;
};

// Installed 1.4 dated 02/01/2025 against a file of version 1.5.5 dated 02/01/2026: the version is
// not lower and the date is newer, so no question is asked and every section replaces its table.
TEST_F(ParamImport, AGoodFileReplacesEveryTableAndStoresItsDateAndVersion) {
    SetParametros("1.4", Ymd(2025, 1, 2));
    EXPECT_EQ(Import(File(ParamXml(kSections, "02/01/2026", "1.5.5"))), Result::Imported);
    EXPECT_EQ(messages.texts, Strings{param_import::kMsgDone});
    EXPECT_TRUE(questions.empty());
    // The log must match line for line, so adding, dropping or reordering a section's step changes
    // this list; only the interest rates log a deletion before their reading.
    EXPECT_EQ(log, (Strings{
        ". Extrayendo información de cabecera...",
        ". Verificando Versión instalada...",
        ". Verificando Fecha de Versión instalada...",
        ". Iniciando lectura Tabla de actos...", ". Tabla de actos actualizada con éxito...",
        ". Iniciando lectura Tabla de tasas...", ". Tabla de tasas actualizada con éxito...",
        ". Iniciando lectura Tabla de dias laborables...", ". Tabla de dias laborables actualizada con éxito...",
        ". Borrando Tabla de tasas de interes...", ". Iniciando lectura Tabla de tasas de interes...",
        ". Tabla de tasas de intereses actualizada con éxito...",
        ". Iniciando lectura Tabla de localidades...", ". Tabla de localidades actualizada con éxito...",
        ". Iniciando lectura Tabla de calles...", ". Tabla de Calles actualizada con éxito...",
        ". Iniciando lectura Tabla de cotizaciones...", ". Tabla de cotizaciones actualizada con éxito...",
        ". Iniciando lectura Tabla de caracteres investidos...",
        ". Tabla de caracteres investidos actualizada con éxito...",
        ". Actualizando fecha y versión de los parametros..."}));
    // Each table holds only the file's one record afterwards, so any earlier rows of these tables
    // are gone.
    EXPECT_EQ(Rows(db, "SELECT AlicuotasSellosId FROM ALICUOTASSELLOS"), Strings{"900"});
    EXPECT_EQ(Rows(db, "SELECT TasasSellosId FROM TASASSELLOS"), Strings{"900"});
    // The file's working day carries no id; the stored id 1 is assigned by the import.
    EXPECT_EQ(Rows(db, "SELECT DiasLabID FROM DIASLAB"), Strings{"1"});
    EXPECT_EQ(Rows(db, "SELECT TasasInteresAnio FROM TASASINTERES"), Strings{"2026"});
    // Only the file's province remains, numbered 1; the seeded province 77 is gone.
    EXPECT_EQ(Rows(db, "SELECT ProCod, ProDenominacion FROM PROVINCIAS"), Strings{"1|VALDORRA"});
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod, CalCod FROM PROVINCIASLOCALIDADESCALLES"), Strings{"1|1|10"});
    // The rates typed in by users are gone too.
    EXPECT_EQ(Rows(db, "SELECT MonedaId FROM COTIZACIONES"), Strings{"2"});
    EXPECT_EQ(Rows(db, "SELECT CaracterInvestidoId FROM CARACTERINVESTIDO"), Strings{"1"});
    // The version is cut to the width of ParametrosBuild; the required
    // version itself is not touched.
    EXPECT_EQ(Rows(db, "SELECT ParametrosParmFecha, ParametrosBuild, ParametrosVersion FROM PARAMETROS"),
              Strings{"02/01/2026|1.5.|1.4"});
}

// Each case resets PARAMETROS, imports and then requires the database to equal its snapshot, so
// every refusal and every declined question happens before any table is touched.
TEST_F(ParamImport, HeaderChecksRunInOrderWithTheirMessages) {
    struct Case {
        const char* name;
        // Required version stored in PARAMETROS for the case.
        std::string installedVersion;
        Date installedDate;
        std::string file;  // "" : no file chosen
        // What confirm returns; in these cases only the same-date question is ever asked.
        bool answer;
        Result result;
        Strings messages;
        // How many questions confirm received; one only when the header date equals the installed
        // date.
        size_t questions;
    } cases[] = {
        {"no file", "", Date::empty(), "", true, Result::NoFile, {param_import::kMsgNoFile}, 0},
        {"missing file", "", Date::empty(), "@missing", true, Result::Unreadable, {param_import::kMsgUnreadable}, 0},
        {"no header", "", Date::empty(), "<R>" + kSections + "</R>", true, Result::Unreadable,
         {param_import::kMsgUnreadable}, 0},
        {"empty version", "", Date::empty(), ParamXml(kSections, "02/01/2026", " "), true, Result::Unreadable,
         {param_import::kMsgUnreadable}, 0},
        {"date that is no date", "", Date::empty(), ParamXml(kSections, "2026-01-02", "1.5"), true,
         Result::Unreadable, {param_import::kMsgUnreadable}, 0},
        {"same date, no", "1.5", Ymd(2026, 1, 2), ParamXml(kSections, "02/01/2026", "1.5"), false,
         Result::SameDateDeclined, {}, 1},
        // The question comes first; a yes then meets the version check.
        {"same date, yes, lower version", "1.5", Ymd(2026, 1, 2), ParamXml(kSections, "02/01/2026", "1.4"), true,
         Result::LowerVersion, {param_import::kMsgLowerVersion}, 1},
        // The version is checked before the date.
        {"lower version and older date", "1.5", Ymd(2026, 6, 1), ParamXml(kSections, "02/01/2026", "1.4"), true,
         Result::LowerVersion, {param_import::kMsgLowerVersion}, 0},
        {"older date", "1.5", Ymd(2020, 3, 10), ParamXml(kSections, "01/03/2020", "1.5.9"), true, Result::OlderDate,
         {std::string(param_import::kMsgOlderDate) + "10/03/20 > 01/03/20"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetParametros(c.installedVersion, c.installedDate);
        // Taken after SetParametros so the comparison at the end sees only what the import itself
        // changed.
        std::string before = param_test::Snapshot(db);
        // Fixture members persist across loop iterations, so each case starts with no messages and
        // no questions.
        messages.texts.clear();
        questions.clear();
        // An empty path means no file chosen and gives NoFile; "@missing" points at a file never
        // written and gives Unreadable, as do a file with no header, a blank version or a date
        // written as 2026-01-02.
        std::string path = c.file.empty() ? "" : c.file == "@missing" ? fresh.dir().file("none.xml") : File(c.file);
        EXPECT_EQ(Import(path, c.answer), c.result);
        // In the older-date case the message ends with the installed date, then the file's, both
        // with two-digit years: 10/03/2020 and 01/03/2020 give "10/03/20 > 01/03/20".
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(questions[0], param_import::kAskSameDate);
        }
        EXPECT_EQ(param_test::Snapshot(db), before);
    }
}

// VersionValue keeps the leading number of a version: "1.5.9" reads as 1.5 and an empty string as
// 0.
TEST_F(ParamImport, VersionsCompareByTheirLeadingNumber) {
    EXPECT_DOUBLE_EQ(param_import::VersionValue("1.5.9"), 1.5);
    EXPECT_DOUBLE_EQ(param_import::VersionValue(""), 0);
    SetParametros("1.5", Ymd(2025, 1, 1));
    // 1.5.9 reads as 1.5, equal to the required 1.5, so it is not lower and imports.
    EXPECT_EQ(Import(File(ParamXml(kSections, "02/01/2026", "1.5.9"))), Result::Imported);
    // An empty required version lets every version through; an empty table
    // too, and then nothing is stored.
    SetParametros("", Ymd(2025, 1, 1));
    EXPECT_EQ(Import(File(ParamXml(kSections, "03/01/2026", "0"))), Result::Imported);
    db.Execute("DELETE FROM PARAMETROS");
    // With no PARAMETROS row the import still succeeds, and the check below shows it adds no row
    // when storing the date and version.
    EXPECT_EQ(Import(File(ParamXml(kSections, "04/01/2026", "1"))), Result::Imported);
    EXPECT_TRUE(Rows(db, "SELECT * FROM PARAMETROS").empty());
}

// Same date and same version 1.5: the yes answer lets the file through and the same date is
// written again.
TEST_F(ParamImport, SameDateAnsweredYesImportsAgain) {
    SetParametros("1.5", Ymd(2026, 1, 2));
    EXPECT_EQ(Import(File(ParamXml(kSections, "02/01/2026", "1.5")), true), Result::Imported);
    EXPECT_EQ(Rows(db, "SELECT ParametrosParmFecha FROM PARAMETROS"), Strings{"02/01/2026"});
}

// The version compared comes from row 1 (1.3) and the date from row 2 (01/01/2025), so a file of
// 1.4 dated 02/01/2026 passes both; row 2's version 9 would make it lower and row 1's date
// 01/03/2026 would make it older. Both rows then receive the new date and build.
TEST_F(ParamImport, SeveralParametrosRowsCompareFirstVersionAndLastDateAndAllAreWritten) {
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion, ParametrosParmFecha) VALUES "
               "(1, '1.3', ?), (2, '9', ?)",
               {Value(Ymd(2026, 3, 1)), Value(Ymd(2025, 1, 1))});
    EXPECT_EQ(Import(File(ParamXml(kSections, "02/01/2026", "1.4"))), Result::Imported);
    EXPECT_EQ(Rows(db, "SELECT ParametrosId, ParametrosParmFecha, ParametrosBuild FROM PARAMETROS ORDER BY 1"),
              (Strings{"1|02/01/2026|1.4", "2|02/01/2026|1.4"}));
}

TEST_F(ParamImport, ABrokenFileLeavesEveryTableAsItWas) {
    SetParametros("", Date::empty());
    std::string before = param_test::Snapshot(db);
    std::string whole = ParamXml(kSections);
    // Cut in the middle of the streets: the header reads fine, the rest is lost.
    std::string truncated = whole.substr(0, whole.find("<calles>") + 20);
    EXPECT_EQ(Import(File(truncated)), Result::Unreadable);
    EXPECT_EQ(messages.texts, Strings{param_import::kMsgUnreadable});
    // The last log line carries the reason: the text is not a valid XML document.
    EXPECT_NE(log.back().find("no es un documento XML válido"), std::string::npos) << log.back();
    EXPECT_EQ(param_test::Snapshot(db), before);
}

TEST_F(ParamImport, InvalidBytesOrDeepNestingAreRefusedWithEveryTableUntouched) {
    SetParametros("", Date::empty());
    std::string before = param_test::Snapshot(db);
    // A readable header dated 2030 with a Latin-1 byte in a UTF-8 file: once
    // stored, its date would refuse every genuine file after it.
    std::string badBytes = ParamXml(kSections, "01/01/2030");
    // Only the first letter of IMPUESTO changes, inside the acts section after the header, so the
    // header itself still reads.
    badBytes.replace(badBytes.find("IMPUESTO"), 1, "\xC9");
    std::string nest;
    // Forty nested elements inside an extra section; the markup is otherwise well formed, so the
    // depth is what gets the file refused.
    for (int i = 0; i < 40; ++i) nest += "<n>";
    for (int i = 0; i < 40; ++i) nest += "</n>";
    const std::string deep = ParamXml(kSections + "<Extra>" + nest + "</Extra>");
    // One snapshot serves both files, since each refusal must leave the database untouched.
    for (const std::string& content : {badBytes, deep}) {
        messages.texts.clear();
        EXPECT_EQ(Import(File(content)), Result::Unreadable);
        EXPECT_EQ(messages.texts, Strings{param_import::kMsgUnreadable});
        EXPECT_EQ(param_test::Snapshot(db), before);
    }
}

// Per the log order, streets are read after acts, fees, working days, interest rates and
// localities, so the trigger fires once those tables were already replaced inside the transaction,
// and all of them must be rolled back.
TEST_F(ParamImport, AFailureOfTheDatabaseHalfWayUndoesEverything) {
    SetParametros("", Date::empty());
    // The streets table fails as a full disk would.
    db.Execute("CREATE TRIGGER fail_streets BEFORE INSERT ON PROVINCIASLOCALIDADESCALLES "
               "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    std::string before = param_test::Snapshot(db);
    EXPECT_EQ(Import(File(ParamXml(kSections))), Result::Failed);
    ASSERT_EQ(messages.texts.size(), 1u);
    // rfind from position 0 checks that the message starts with kMsgFailed; the database's own
    // error text follows it.
    EXPECT_EQ(messages.texts[0].rfind(param_import::kMsgFailed, 0), 0u) << messages.texts[0];
    EXPECT_NE(messages.texts[0].find("disco lleno"), std::string::npos);
    EXPECT_EQ(param_test::Snapshot(db), before);
    EXPECT_EQ(db.TransactionDepth(), 0);
}

TEST_F(ParamImport, AMissingSectionLeavesItsTablesAsTheyAre) {
    SetParametros("", Date::empty());
    std::string noPlaces = kSections;
    // Erasing from "<codigoPostales>" up to "<cotizaciones>" removes both the localities and the
    // streets sections.
    size_t a = noPlaces.find("<codigoPostales>"), b = noPlaces.find("<cotizaciones>");
    noPlaces.erase(a, b - a);  // neither localities nor streets
    EXPECT_EQ(Import(File(ParamXml(noPlaces))), Result::Imported);
    // Provinces, localities and streets keep the seeded rows, while the sections still in the file
    // are replaced, as the acts check shows.
    EXPECT_EQ(Rows(db, "SELECT ProCod FROM PROVINCIAS"), Strings{"77"});
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod FROM PROVINCIASLOCALIDADES"), Strings{"77|1"});
    EXPECT_EQ(Rows(db, "SELECT CalDescripcion FROM PROVINCIASLOCALIDADESCALLES"), Strings{"VIEJA"});
    EXPECT_EQ(Rows(db, "SELECT AlicuotasSellosId FROM ALICUOTASSELLOS"), Strings{"900"});
    EXPECT_NE(std::find(log.begin(), log.end(),
                        ". Tabla de calles sin cambios: el archivo no trae la sección calles..."),
              log.end());
}

// Localities are replaced and renumbered, so the old streets, keyed by old locality numbers, are
// all deleted rather than kept.
TEST_F(ParamImport, LocalitiesWithoutStreetsSayTheStreetsWentWithThem) {
    SetParametros("", Date::empty());
    std::string noStreets = kSections;
    size_t a = noStreets.find("<calles>"), b = noStreets.find("<cotizaciones>");
    noStreets.erase(a, b - a);
    EXPECT_EQ(Import(File(ParamXml(noStreets))), Result::Imported);
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod FROM PROVINCIASLOCALIDADES"), Strings{"1|1"});
    EXPECT_TRUE(Rows(db, "SELECT * FROM PROVINCIASLOCALIDADESCALLES").empty());
    // The streets line must come right after the localities line, next to the change it explains.
    auto at = std::find(log.begin(), log.end(), ". Tabla de localidades actualizada con éxito...");
    ASSERT_NE(at, log.end());
    ASSERT_NE(at + 1, log.end());
    EXPECT_EQ(*(at + 1),
              ". Tabla de calles vacía: el archivo no trae la sección calles y las localidades se renumeraron...");
}

// Localities are numbered afresh in file order: a person keeps the locality
// and street its numbers named before, under their new numbers.
TEST_F(ParamImport, PersonsKeepTheirLocalityWhenTheFileRenumbersIt) {
    PlacesOfThePreviousFile();
    // Every person has the same address text, which must stay whatever happens to its numbers.
    auto person = [&](const char* name, int province, int locality, int street) {
        db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs, ProCod, LocCod, CalCod, "
                   "ContribuyentesSellosDomicilio) VALUES (?, ?, ?, ?, 'TAL CUAL')",
                   {Value(name), Value(province), Value(locality), Value(street)});
    };
    person("EN BETA", 1, 3, 0);
    person("EN LA CAPITAL", 1, 1, 20);  // BELGRANO, whose code changes
    person("EN ALFA", 1, 2, 10);        // a street code that names no street of ALFA
    person("EN GAMMA", 2, 1, 0);        // a locality the new file lacks
    person("SIN LOCALIDAD", 0, 0, 0);
    // Builds one locality record; the letter goes to CodProv and the postal code to codloc.
    auto loc = [](const char* province, const char* code, const char* postal, const char* name) {
        return std::string("<CodPost><NombreProv>") + province + "</NombreProv><CodProv>" + code +
               "</CodProv><codloc>" + postal + "</codloc><codSubloc>0</codSubloc><Nombreloc>" + name +
               "</Nombreloc></CodPost>";
    };
    // A province first, NUEVA between ALFA and BETA, and ALFA under a new postal code.
    const std::string places =
        "<codigoPostales>" + loc("CORDOBA", "X", "5800", "RIO CUARTO") + loc("VALDORRA", "V", "3600", "PUERTO LENAR") +
        loc("VALDORRA", "V", "3609", "ALFA") + loc("VALDORRA", "V", "3605", "NUEVA") +
        loc("VALDORRA", "V", "3602", "BETA") + "</codigoPostales>"
        "<calles><Calle><CODCALLE>10</CODCALLE><NOMBRE>SAN MARTIN</NOMBRE></Calle>"
        "<Calle><CODCALLE>25</CODCALLE><NOMBRE>BELGRANO</NOMBRE></Calle></calles>";
    // Trace: VALDORRA is the file's second province, so it becomes 2, and its localities are
    // numbered in file order, PUERTO LENAR 1, ALFA 2, NUEVA 3, BETA 4. EN BETA moves from 1|3 to
    // 2|4; ALFA is still matched although its postal code moved from 3601 to 3609, and street 10
    // names none of its streets, so 0; BELGRANO keeps its name under code 25; GAMMA is absent, so
    // its person keeps 2|1.
    EXPECT_EQ(Import(File(ParamXml(places, "02/01/2026", "1.5"))), Result::Imported);
    EXPECT_EQ(Rows(db, "SELECT ContribuyentesSellosNombreRs, ProCod, LocCod, CalCod, ContribuyentesSellosDomicilio "
                       "FROM CONTRIBUYENTESSELLOS ORDER BY ContribuyentesSellosid"),
              (Strings{"EN BETA|2|4|0|TAL CUAL", "EN LA CAPITAL|2|1|25|TAL CUAL", "EN ALFA|2|2|0|TAL CUAL",
                       "EN GAMMA|2|1|0|TAL CUAL", "SIN LOCALIDAD|0|0|0|TAL CUAL"}));
    // Only EN GAMMA counts: SIN LOCALIDAD holds no locality, and every other person's locality was
    // found in the file.
    EXPECT_EQ(messages.texts,
              (Strings{param_import::kMsgDone,
                       "1 persona(s) conservan una localidad que no figura en el archivo; revise su domicilio."}));

    // A file without localities renumbers nothing and says nothing more.
    messages.texts.clear();
    // Cutting kSections before "<codigoPostales>" leaves acts, fees, working days and interest
    // rates only, so no place and no person changes.
    EXPECT_EQ(Import(File(ParamXml(kSections.substr(0, kSections.find("<codigoPostales>")), "03/01/2026", "1.5"))),
              Result::Imported);
    EXPECT_EQ(messages.texts, Strings{param_import::kMsgDone});
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod, CalCod FROM CONTRIBUYENTESSELLOS ORDER BY ContribuyentesSellosid"),
              (Strings{"2|4|0", "2|1|25", "2|2|0", "2|1|0", "0|0|0"}));
}

// Localities and streets that trade numbers trade their persons too: every
// person is moved from the numbers it held, never twice, whatever order the
// places are looked at in; persons sharing a place are counted one by one.
TEST_F(ParamImport, PersonsOfPlacesThatTradeNumbersTradeToo) {
    // The file's only province is VALDORRA, so the province number stays 1.
    PlacesOfThePreviousFile();
    const struct {
        const char* name;
        int province, locality, street;
        const char* after;
    } persons[] = {
        {"ALFA 1", 1, 2, 0, "1|3|0"},         {"BETA 1", 1, 3, 0, "1|2|0"},
        {"SAN MARTIN 1", 1, 1, 10, "1|1|20"}, {"ALFA 2", 1, 2, 0, "1|3|0"},
        {"BELGRANO", 1, 1, 20, "1|1|10"},     {"BETA 2", 1, 3, 0, "1|2|0"},
        {"SAN MARTIN 2", 1, 1, 10, "1|1|20"}, {"ALFA SIN CALLE", 1, 2, 7, "1|3|0"},  // 7 names no street
        {"GAMMA 1", 2, 1, 0, "2|1|0"},        {"GAMMA 2", 2, 1, 0, "2|1|0"},       // a locality the file lacks
    };
    Strings expected;
    // Two persons share most places, so a move applied twice, or one person's move given to
    // another, would change the expected rows or the count.
    for (const auto& p : persons) {
        db.Execute("INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs, ProCod, LocCod, CalCod) "
                   "VALUES (?, ?, ?, ?)",
                   {Value(p.name), Value(p.province), Value(p.locality), Value(p.street)});
        expected.push_back(std::string(p.name) + "|" + p.after);
    }
    auto loc = [](const char* postal, const char* name) {
        return std::string("<CodPost><NombreProv>VALDORRA</NombreProv><CodProv>V</CodProv><codloc>") + postal +
               "</codloc><codSubloc>0</codSubloc><Nombreloc>" + name + "</Nombreloc></CodPost>";
    };
    // BETA and ALFA swap numbers 2 and 3 and the streets swap codes 10 and 20; "San Martin " still
    // matches SAN MARTIN despite its case and trailing space, as its persons move to 20.
    const std::string places =
        "<codigoPostales>" + loc("3600", "PUERTO LENAR") + loc("3602", "BETA") + loc("3601", "ALFA") +
        "</codigoPostales><calles><Calle><CODCALLE>10</CODCALLE><NOMBRE>BELGRANO</NOMBRE></Calle>"
        "<Calle><CODCALLE>20</CODCALLE><NOMBRE>San Martin </NOMBRE></Calle></calles>";
    EXPECT_EQ(Import(File(ParamXml(places, "02/01/2026", "1.5"))), Result::Imported);
    EXPECT_EQ(Rows(db, "SELECT ContribuyentesSellosNombreRs, ProCod, LocCod, CalCod FROM CONTRIBUYENTESSELLOS "
                       "ORDER BY ContribuyentesSellosid"),
              expected);
    // Both GAMMA persons count, one each, giving 2 though they share a single locality.
    EXPECT_EQ(messages.texts,
              (Strings{param_import::kMsgDone,
                       "2 persona(s) conservan una localidad que no figura en el archivo; revise su domicilio."}));
}

// The bundled sample against required version 1.5 and no installed date.
TEST_F(ParamImport, TheSampleFileImports) {
    SetParametros("1.5", Date::empty());
    EXPECT_EQ(Import(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.xml"), Result::Imported);
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM DIASLAB"), Strings{"365"});
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM TASASINTERES"), Strings{"36"});
    EXPECT_EQ(Rows(db, "SELECT AlicuotasSellosId FROM ALICUOTASSELLOS WHERE AlicuotasSellosId >= 900 ORDER BY 1"),
              (Strings{"900", "950", "951", "952"}));
    // Fee 900 brings two lines, ordered by their id.
    EXPECT_EQ(Rows(db, "SELECT TasasSellosLineaFijo FROM TASASSELLOSLINEA WHERE TasasSellosId = 900 "
                       "ORDER BY TasasSellosLineaId"),
              (Strings{"400", "500"}));
    // The home province and locality sit where the person screens expect them.
    EXPECT_EQ(Rows(db, "SELECT ProCod, ProDenominacion, CodProv FROM PROVINCIAS WHERE CodProv = 'V'"),
              Strings{"12|VALDORRA|V"});
    // The home locality, postal code 3600 with sublocality 0, gets number 68 under province 12.
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod, LocDescripcion FROM PROVINCIASLOCALIDADES "
                       "WHERE LocCPost = 3600 AND LocSPost = 0"),
              Strings{"12|68|PUERTO LENAR"});
    // All 60 streets of the sample belong to that locality.
    EXPECT_EQ(Rows(db, "SELECT DISTINCT ProCod, LocCod FROM PROVINCIASLOCALIDADESCALLES"), Strings{"12|68"});
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM PROVINCIASLOCALIDADESCALLES"), Strings{"60"});
    EXPECT_EQ(Rows(db, "SELECT ParametrosParmFecha, ParametrosBuild FROM PARAMETROS"), Strings{"02/01/2026|1.5"});
}

// The import against a database whose disk fails under it. The disk comes
// first: the program's connection reaches the file through it. A small page
// cache makes the import's pages reach the file before the commit, as a
// large import's do; a write refused there leaves the engine unable to undo
// the transaction itself (the file changed, its journal hot beside it).
class ParamImportOnAFailingDisk : public ::testing::Test {
protected:
    // The text the import appends to the failure message for a disk read or write error.
    static constexpr const char* kDiskError =
        "Error de la base de datos: error de lectura o escritura en el disco";

    // The snapshot and raw bytes are taken before any write is made to fail, so both tests can
    // require the file back exactly as it was.
    void SetUp() override {
        param_test::SeedReferenceTables(db);
        db.Execute("PRAGMA cache_size = 10");
        before = param_test::Snapshot(db);
        bytes = testing::ReadFile(fresh.path());
    }
    // Passes a default-constructed Ui, so no log lines or questions are recorded here.
    Result Import() {
        return param_import::ImportFile(db, std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.xml",
                                        param_import::InstalledVersion(db), {});
    }
    // A journal left there after a failure is what the next open uses to put the file back, as the
    // second test shows.
    bool JournalBeside() { return std::filesystem::exists(fresh.path() + "-journal"); }

    // Declared first, the disk is also destroyed after the database, so the connection never
    // outlives it.
    testing::FailingDisk disk{"/VN_DATA.MDB"};
    testing::FreshDatabase fresh;
    Database& db = fresh.db();
    param_test::MessageCapture messages;
    std::string before, bytes;
};

// One write fails: the import says that no table changed only once the
// database is so, byte for byte, with no journal beside it.
TEST_F(ParamImportOnAFailingDisk, AFailedWriteIsUndoneBeforeTheMessageSaysNoTableChanged) {
    // Only one write fails; the rollback after it then reaches the file.
    disk.FailWrites(1);
    EXPECT_EQ(Import(), Result::Failed);
    EXPECT_EQ(disk.FailedWrites(), 1);
    ASSERT_EQ(messages.texts.size(), 1u);
    // kMsgFailed is followed directly by the disk error text.
    EXPECT_EQ(messages.texts[0], std::string(param_import::kMsgFailed) + kDiskError);
    // The message is shown only after the rollback completed: no journal remains and the file's
    // bytes equal those read in SetUp.
    EXPECT_FALSE(JournalBeside());
    EXPECT_TRUE(testing::ReadFile(fresh.path()) == bytes);
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_EQ(param_test::Snapshot(db), before);
}

// The disk keeps failing and the database cannot be opened again: the
// message does not say that no table changed, but that the next start
// finishes putting them back, which the next open does.
TEST_F(ParamImportOnAFailingDisk, WhenTheDatabaseCannotBeSeenBackTheNextStartFinishesIt) {
    // With -1 the disk keeps failing writes, and refused opens keep the database from being opened
    // again to undo the transaction.
    disk.FailWrites(-1);
    disk.RefuseOpens(true);
    EXPECT_EQ(Import(), Result::Failed);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              std::string(param_import::kMsgFailedNotYetBack) + kDiskError);
    // The phrase that no table changed must be absent, since the file still holds the import's
    // writes.
    EXPECT_EQ(messages.texts[0].find("no se modificó ninguna tabla"), std::string::npos);
    // The hot journal stays beside the file for the next open to use.
    EXPECT_TRUE(JournalBeside());

    // With writes and opens working again, BackAsItWas on the path finishes the rollback from the
    // journal and reports success.
    disk.FailWrites(0);
    disk.RefuseOpens(false);
    EXPECT_TRUE(db_maintenance::BackAsItWas(fresh.path()));
    // The file is back to its bytes from before the import, with no transaction open and the same
    // snapshot.
    EXPECT_TRUE(testing::ReadFile(fresh.path()) == bytes);
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_EQ(param_test::Snapshot(db), before);
}

}  // namespace
}  // namespace kodavi
