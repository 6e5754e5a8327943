/*
 * Checks the readers that turn each section of a parameters document into table rows: acts and
 * fees with their dated lines, working days, monthly interest, exchange rates, provinces with
 * localities, streets and capacities, plus the two resets and the file-level entry points. Each
 * test builds a document with ParamDoc, runs a Read on the fixture's fresh database and compares
 * the rows that Rows returns as "|"-joined strings. The expected rows show the reading rules:
 * amounts in the file are thousandths (12500 reads 12.5), long names are cut to a fixed width, and
 * rows put in before a fee, interest, locality or street Read are gone after it, while exchange
 * rates are added to what is there. A section missing from the document makes Read return false
 * and leaves every table as it was.
 */
#include <gtest/gtest.h>

#include "param_test_util.h"
#include "parameters/interest_rates_reset.h"
#include "parameters/localities_reset.h"
#include "parameters/act_types_section.h"
#include "parameters/header_section.h"
#include "parameters/streets_section.h"
#include "parameters/capacities_section.h"
#include "parameters/exchange_rates_section.h"
#include "parameters/working_days_section.h"
#include "parameters/interest_rates_section.h"
#include "parameters/localities_section.h"
#include "parameters/fee_types_section.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using param_test::ParamDoc;
using param_test::Rows;
using Strings = std::vector<std::string>;

// Wraps one act record with its id first and the caller's fields after, so the same type fields
// can be reused across records that differ only in date and amounts.
std::string Acto(const std::string& id, const std::string& fields) { return "<Acto><Id>" + id + "</Id>" + fields + "</Acto>"; }

// Each test gets its own fresh database, so rows written by one test never reach another.
class SectionReaders : public ::testing::Test {
protected:
    testing::FreshDatabase fresh;
    // Bound to the database inside fresh; it must stay declared after fresh, because members are
    // initialized in declaration order and fresh has to exist first.
    Database& db = fresh.db();
};

TEST_F(SectionReaders, ActsBuildOneTypePerIdAndNumberItsLinesInFileOrder) {
    // Repeated in every record of act 5, yet only one type row for 5 is expected, so later records
    // of an id must not add a second type row.
    std::string type = "<Detalle>COMPRAVENTA</Detalle><tipocertif>N</tipocertif><ConTasa>S</ConTasa><Compara>C</Compara>";
    auto doc = ParamDoc(
        "<Actos>" +
        Acto("5", type + "<Fecha>01/01/2025</Fecha><Valor>250</Valor><interes>Si</interes><Porcentaje>12500</Porcentaje>") +
        Acto("5", type + "<Fecha>01/01/2026</Fecha><Valor>0</Valor><interes>No</interes><Porcentaje>15000</Porcentaje>") +
        // "interes" neither Si nor No: keeps the previous line's flag (0).
        Acto("5", type + "<Fecha>01/07/2026</Fecha><Valor>0</Valor><interes>S</interes><Porcentaje>16000</Porcentaje>") +
        // Another act: "ConTasa" "Si" is not "S", "tipocertif" "n" is no letter
        // of the list; a stray element inside the record is passed over.
        Acto("6", "<Detalle>" + std::string(80, 'X') + "</Detalle><tipocertif>n</tipocertif><ConTasa>Si</ConTasa>"
                  "<Otro>zzz</Otro><Compara>N</Compara><Fecha>xx</Fecha><Valor>1000</Valor><interes></interes>"
                  "<Porcentaje>0</Porcentaje>") +
        "</Actos>");
    // Expected type rows: act 5 keeps "N" as ReqCancel and ConTasa "S" becomes 1; act 6's
    // 80-character name is cut to 70, the lowercase "n" leaves ReqCancel empty and ConTasa "Si"
    // gives 0.
    ASSERT_TRUE(act_types_section::Read(db, doc));
    EXPECT_EQ(Rows(db, "SELECT AlicuotasSellosId, AlicuotasSellosDetalle, AlicuotasSellosReqCancel, "
                       "AlicuotasSellosConTasa, AlicuotasSellosCompara FROM ALICUOTASSELLOS ORDER BY 1"),
              (Strings{"5|COMPRAVENTA|N|1|C", "6|" + std::string(70, 'X') + "||0|N"}));
    // Porcentaje and Valor are thousandths, so 12500 reads 12.5 and 250 reads a fixed 0.25. Act
    // 5's lines are 1, 2, 3 in file order; act 6's bad date "xx" is stored empty, its Valor 1000
    // reads 1 and its empty interes gives 0.
    EXPECT_EQ(Rows(db, "SELECT AlicuotasSellosId, AlicuotasSellosLineaId, AlicuotasSellosLineaPorcentaje, "
                       "AlicuotasSellosLineaFijo, AlicuotasSellosLineaFecha, AlicuotasSellosLineaInteres "
                       "FROM ALICUOTASSELLOSLINEAACTOS ORDER BY 1, 2"),
              (Strings{"5|1|12.5|0.25|01/01/2025|1", "5|2|15|0|01/01/2026|0", "5|3|16|0|01/07/2026|0",
                       "6|1|0|1||0"}));
}

// A type whose records come back after another type's numbers its lines on
// from the highest it has, acts and fees alike: no line is lost.
TEST_F(SectionReaders, ATypeThatComesBackNumbersItsLinesOnAfterItsHighest) {
    struct Case {
        const char* name;
        // Acts and fees share this signature, so one loop runs the same document shapes through
        // both readers with only the element names and line query swapped.
        bool (*read)(Database&, const std::shared_ptr<const ParamDocument>&);
        const char *section, *record, *lines;
    } cases[] = {
        {"acts", act_types_section::Read, "Actos", "Acto",
         "SELECT AlicuotasSellosId, AlicuotasSellosLineaId, AlicuotasSellosLineaFecha, "
         "AlicuotasSellosLineaPorcentaje FROM ALICUOTASSELLOSLINEAACTOS ORDER BY 1, 2"},
        {"fees", fee_types_section::Read, "Tasas", "Tasa",
         "SELECT TasasSellosId, TasasSellosLineaId, TasasSellosLineaFecha, TasasSellosLineaPorc "
         "FROM TASASSELLOSLINEA ORDER BY 1, 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds one record of the current kind; Porcentaje is in thousandths, so 1000, 2000 and
        // 3000 show as 1, 2 and 3 in the line rows.
        auto rec = [&](const std::string& id, const std::string& year, const std::string& pct) {
            return std::string("<") + c.record + "><Id>" + id + "</Id><Detalle>T" + id +
                   "</Detalle><Compara>N</Compara><Fecha>01/01/" + year + "</Fecha><Porcentaje>" + pct +
                   "</Porcentaje></" + c.record + ">";
        };
        // 5 (2025), 6, 5 (2026): the 2026 rate of 5 is kept as its line 2.
        auto split = ParamDoc(std::string("<") + c.section + ">" + rec("5", "2025", "1000") +
                              rec("6", "2025", "2000") + rec("5", "2026", "3000") + "</" + c.section + ">");
        ASSERT_TRUE(c.read(db, split));
        EXPECT_EQ(Rows(db, c.lines), (Strings{"5|1|01/01/2025|1", "5|2|01/01/2026|3", "6|1|01/01/2025|2"}));
        // 7, 7, 8, 7, 7: the third run of 7 goes on after line 2.
        auto runs = ParamDoc(std::string("<") + c.section + ">" + rec("7", "2024", "1000") +
                             rec("7", "2025", "2000") + rec("8", "2025", "3000") + rec("7", "2026", "4000") +
                             rec("7", "2027", "5000") + "</" + c.section + ">");
        ASSERT_TRUE(c.read(db, runs));
        EXPECT_EQ(Rows(db, c.lines), (Strings{"7|1|01/01/2024|1", "7|2|01/01/2025|2", "7|3|01/01/2026|4",
                                              "7|4|01/01/2027|5", "8|1|01/01/2025|3"}));
    }
    // The type row is the one of the first run.
    EXPECT_EQ(Rows(db, "SELECT AlicuotasSellosId FROM ALICUOTASSELLOS ORDER BY 1"), (Strings{"7", "8"}));
}

TEST_F(SectionReaders, FeesStartWithTheirFirstRecordAndCutLongNames) {
    // The interest section also has "Tasa" elements; the fee section comes first.
    auto doc = ParamDoc(
        "<Tasas><Tasa><Id>900</Id><Detalle>" + std::string(75, 'T') +
        "</Detalle><tipocertif>E</tipocertif><Compara>N</Compara><Fecha>01/01/2026</Fecha><Valor>1500000</Valor>"
        "<interes>No</interes><Porcentaje>0</Porcentaje></Tasa>"
        "<Tasa><Id>10</Id><Detalle>INSCRIPCION</Detalle><tipocertif>X</tipocertif><Compara>V</Compara>"
        "<Fecha>02/01/2026</Fecha><Valor>0</Valor><interes>Si</interes><Porcentaje>3000</Porcentaje></Tasa></Tasas>"
        "<tasaInt><Int><Anio>2026</Anio><Mes>1</Mes><DiasMes>31</DiasMes><Tasa>150</Tasa></Int></tasaInt>");
    ASSERT_TRUE(fee_types_section::Read(db, doc));
    // Rows come back by id, 10 before 900. The 75-character name is cut to 70, tipocertif "E" is
    // kept while "X" leaves ReqCancel empty, and Compara is copied as given.
    EXPECT_EQ(Rows(db, "SELECT TasasSellosId, TasasSellosDetalle, TasasSellosReqCancel, TasasSellosCompara "
                       "FROM TASASSELLOS ORDER BY 1"),
              (Strings{"10|INSCRIPCION||V", "900|" + std::string(70, 'T') + "|E|N"}));
    // Valor 1500000 reads as a fixed 1500 and Porcentaje 3000 as 3; the interest section's Tasa
    // 150 made no fee line, and interes "Si" gives 1.
    EXPECT_EQ(Rows(db, "SELECT TasasSellosId, TasasSellosLineaId, TasasSellosLineaPorc, TasasSellosLineaFijo, "
                       "TasasSellosLineaFecha, TasasSellosLineaInteres FROM TASASSELLOSLINEA ORDER BY 1"),
              (Strings{"10|1|3|0|02/01/2026|1", "900|1|0|1500|01/01/2026|0"}));
}

// Each section's records are looked for inside it: the interest section's
// "Tasa" fields before the fee section are not taken for fees, and the fees
// after it are all read.
TEST_F(SectionReaders, FeesAreReadWhateverTheOrderOfTheSections) {
    const std::string interest =
        "<tasaInt><Int><Anio>2026</Anio><Mes>1</Mes><DiasMes>31</DiasMes><Tasa>150</Tasa></Int></tasaInt>";
    const std::string fees =
        "<Tasas><Tasa><Id>10</Id><Detalle>X</Detalle><Compara>V</Compara><Porcentaje>3000</Porcentaje></Tasa>"
        "<Tasa><Id>900</Id><Detalle>MINIMO TASA</Detalle><Compara>N</Compara><Fecha>01/01/2026</Fecha>"
        "<Valor>120000</Valor><Porcentaje>0</Porcentaje></Tasa></Tasas>";
    const std::string acts =
        "<Actos><Acto><Id>5</Id><Detalle>A</Detalle><Compara>N</Compara><Porcentaje>1000</Porcentaje></Acto></Actos>";
    // The fee section comes last, first and last again, with the interest section, which also
    // holds a Tasa element, before or after it.
    for (const std::string& order : {acts + interest + fees, fees + interest + acts, interest + acts + fees}) {
        SCOPED_TRACE(order.substr(0, 8));
        // This fee 1 is absent from the expected rows in every round, so the fee Read empties
        // TASASSELLOS before writing and each round ends in the same state.
        db.Execute("INSERT INTO TASASSELLOS (TasasSellosId) VALUES (1)");
        auto doc = ParamDoc(order);
        ASSERT_TRUE(fee_types_section::Read(db, doc));
        ASSERT_TRUE(interest_rates_section::Read(db, doc));
        EXPECT_EQ(Rows(db, "SELECT TasasSellosId, TasasSellosDetalle FROM TASASSELLOS ORDER BY 1"),
                  (Strings{"10|X", "900|MINIMO TASA"}));
        // Fee 900's Valor 120000 reads as a fixed 120, and the interest Tasa 150 below reads 0.15.
        EXPECT_EQ(Rows(db, "SELECT TasasSellosId, TasasSellosLineaFijo FROM TASASSELLOSLINEA ORDER BY 1"),
                  (Strings{"10|0", "900|120"}));
        EXPECT_EQ(Rows(db, "SELECT TasasInteresTasa FROM TASASINTERES"), Strings{"0.15"});
    }
    // A fee section without records leaves no fees, whatever follows it.
    ASSERT_TRUE(fee_types_section::Read(db, ParamDoc("<Tasas><Otro/></Tasas>" + interest)));
    // "<Tasas>" has 7 characters and "</Tasas>" 8, so this keeps only the two Tasa records.
    const std::string records = fees.substr(7, fees.size() - 7 - 8);  // without <Tasas> and </Tasas>
    // An empty Tasas section with the records placed under another element after it: records
    // outside the section are not read, so the tables end empty.
    ASSERT_TRUE(fee_types_section::Read(db, ParamDoc("<Tasas/><Sueltas>" + records + "</Sueltas>")));
    EXPECT_TRUE(Rows(db, "SELECT * FROM TASASSELLOS").empty());
    EXPECT_TRUE(Rows(db, "SELECT * FROM TASASSELLOSLINEA").empty());
}

TEST_F(SectionReaders, CalendarDaysAreNumberedInFileOrder) {
    auto doc = ParamDoc(
        "<DiasLab><Dias><FECHA>02/01/2026</FECHA><CODCONV>0</CODCONV><MARCA> </MARCA></Dias>"
        "<Dias><FECHA>03/01/2026</FECHA><CODCONV>1</CODCONV><MARCA>L</MARCA></Dias>"
        "<Dias><FECHA>bad</FECHA><CODCONV>2</CODCONV><MARCA>F</MARCA></Dias>"
        "<Dias><FECHA>05/01/2026</FECHA><CODCONV>3</CODCONV></Dias></DiasLab>");
    // Days are numbered 1, 2, 3 in file order; a blank MARCA is kept as one space, and the bad
    // date "bad" is stored empty while its row stays.
    ASSERT_TRUE(working_days_section::Read(db, doc));
    // The last record has no "MARCA": no day.
    EXPECT_EQ(Rows(db, "SELECT DiasLabID, DiasLabFecha, DiasLabCodConv, DiasLabMarca FROM DIASLAB ORDER BY 1"),
              (Strings{"1|02/01/2026|0| ", "2|03/01/2026|1|L", "3||2|F"}));
}

TEST_F(SectionReaders, InterestMonthsCarryMissingFieldsOver) {
    auto doc = ParamDoc(
        "<tasaInt><Int><Anio>2026</Anio><Mes>1</Mes><DiasMes>31</DiasMes><Tasa>150</Tasa></Int>"
        "<Int><Mes>2</Mes><Tasa>175</Tasa></Int>"            // year and days from the record before
        "<Int><Anio>2026</Anio><Mes>3</Mes><DiasMes>31</DiasMes></Int>"  // no "Tasa": no row
        "<Int><Mes>4</Mes><DiasMes>30</DiasMes><Tasa>0.5</Tasa></Int></tasaInt>");
    // This 1999 row is absent from the expected rows, so the interest Read clears the table before
    // writing.
    db.Execute("INSERT INTO TASASINTERES (TasasInteresAnio) VALUES (1999)");
    ASSERT_TRUE(interest_rates_section::Read(db, doc));
    // Tasa is in thousandths even when fractional: 150 reads 0.15, 175 reads 0.175 and 0.5 reads
    // 0.0005. Month 2 takes year 2026 and 31 days from month 1, and month 3 writes no row.
    EXPECT_EQ(Rows(db, "SELECT TasasInteresAnio, TasasInteresMes, TasasInteresDiasMes, TasasInteresTasa "
                       "FROM TASASINTERES ORDER BY TasasInteresId"),
              (Strings{"2026|1|31|0.15", "2026|2|31|0.175", "2026|4|30|0.0005"}));
}

TEST_F(SectionReaders, ExchangeRatesAreAddedToWhatIsThere) {
    // This row is expected back, not deleted, with its 30000 and 5000 read as 3 and 0.5.
    db.Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesImporte) VALUES (30000, 5000)");
    auto doc = ParamDoc(
        "<cotizaciones><Cotizacion><CodMone>2</CodMone><FechaCotiz>02/01/2026</FechaCotiz>"
        "<CotIngreso>1050500</CotIngreso></Cotizacion>"
        "<Cotizacion><CodMone>7</CodMone><FechaCotiz>02/01/2026</FechaCotiz><CotIngreso>1</CotIngreso></Cotizacion>"
        "<Cotizacion><CodMone>7</CodMone><FechaCotiz>02/01/2026</FechaCotiz><CotIngreso>1</CotIngreso></Cotizacion>"
        "</cotizaciones>");
    ASSERT_TRUE(exchange_rates_section::Read(db, doc));
    // New rows follow in file order: CotIngreso 1050500 reads 1050.5 and 1 reads 0.001, and both
    // identical records for currency 7 are kept.
    EXPECT_EQ(Rows(db, "SELECT MonedaId, CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES ORDER BY CotizacionesId"),
              (Strings{"3||0.5", "2|02/01/2026|1050.5", "7|02/01/2026|0.001", "7|02/01/2026|0.001"}));
}

TEST_F(SectionReaders, ProvincesStartWhereTheNameChangesAndLocalitiesCountWithinThem) {
    auto rec = [](const std::string& prov, const std::string& code, const std::string& loc, const std::string& name,
                  const std::string& sub = "<codSubloc>0</codSubloc>") {
        return "<CodPost><NombreProv>" + prov + "</NombreProv><CodProv>" + code + "</CodProv><codloc>" + loc +
               "</codloc>" + sub + "<Nombreloc>" + name + "</Nombreloc></CodPost>";
    };
    // The first record has no province name, so its locality goes under ProCod 0 and no province
    // row is made for it.
    auto doc = ParamDoc("<codigoPostales>" + rec("", "Z", "1000", "SIN PROVINCIA") + rec("ALFA", "A", "1001", "UNO") +
                        rec("ALFA", "B", "1002", "DOS", "<codSubloc>5</codSubloc>") +
                        rec("BETA", "BB", "2001", "TRES", "") +  // code too long: left empty; sub-code carried
                        rec("ALFA ", "A", "1003", "CUATRO CON UN NOMBRE MUY LARGO") +
                        rec(std::string(60, 'P'), "P", "9", "X") + "</codigoPostales>");
    // Province 40 is absent from the expected rows, so the Read clears PROVINCIAS before writing.
    db.Execute("INSERT INTO PROVINCIAS (ProCod, ProDenominacion) VALUES (40, 'VIEJA')");
    ASSERT_TRUE(localities_section::Read(db, doc));
    // "ALFA " after "BETA" is a new province (trailing blanks are not
    // looked at when names are compared, but the name changed from BETA).
    EXPECT_EQ(Rows(db, "SELECT ProCod, ProDenominacion, CodProv FROM PROVINCIAS ORDER BY 1"),
              (Strings{"1|ALFA|A", "2|BETA|", "3|ALFA |A", "4|" + std::string(50, 'P') + "|P"}));
    // Localities are numbered from 1 within each province. BETA's record has no codSubloc and gets
    // 5, as the record before had; the second ALFA record's code B leaves province 1 with A; the
    // long locality name is cut to 20 characters and the 60-character province name to 50.
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod, LocDescripcion, LocCPost, LocSPost FROM PROVINCIASLOCALIDADES ORDER BY 1, 2"),
              (Strings{"0|1|SIN PROVINCIA|1000|0", "1|1|UNO|1001|0", "1|2|DOS|1002|5", "2|1|TRES|2001|5",
                       "3|1|CUATRO CON UN NOMBRE|1003|0", "4|1|X|9|0"}));
}

TEST_F(SectionReaders, StreetsGoToTheLastHomeLocalityInKeyOrder) {
    // Four localities share postcode 3600; in (ProCod, LocCod) order they are 2/9, 3/4, 12/68 and
    // 12/69, and only 12/69 has a sub-code other than 0. 12/70 has 3601.
    db.Execute("INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocCPost, LocSPost) VALUES "
               "(3, 4, 3600, 0), (12, 68, 3600, 0), (12, 69, 3600, 1), (2, 9, 3600, 0), (12, 70, 3601, 0)");
    // This street is absent afterwards, so the street Read clears the table before writing.
    db.Execute("INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod) VALUES (1, 1, 1)");
    auto doc = ParamDoc("<calles><Calle><CODCALLE>10</CODCALLE><NOMBRE>SAN MARTIN</NOMBRE></Calle>"
                        "<Calle><CODCALLE>10</CODCALLE><NOMBRE>REPETIDA</NOMBRE></Calle>"
                        "<Calle><CODCALLE>11</CODCALLE><NOMBRE>" + std::string(55, 'C') + "</NOMBRE></Calle></calles>");
    ASSERT_TRUE(streets_section::Read(db, doc, 3600));
    // All streets go to 12/68, the last 3600 locality with sub-code 0, passing over 12/69. The
    // repeated code 10 keeps its first name, and the 55-character name is cut to 50.
    EXPECT_EQ(Rows(db, "SELECT ProCod, LocCod, CalCod, CalDescripcion FROM PROVINCIASLOCALIDADESCALLES ORDER BY 3"),
              (Strings{"12|68|10|SAN MARTIN", "12|68|11|" + std::string(50, 'C')}));

    // Without a home locality the streets are kept under 0/0.
    ASSERT_TRUE(streets_section::Read(db, doc, 9999));
    EXPECT_EQ(Rows(db, "SELECT DISTINCT ProCod, LocCod FROM PROVINCIASLOCALIDADESCALLES"), (Strings{"0|0"}));
}

TEST_F(SectionReaders, CapacitiesAreOptionalOnlyForTheLowerCaseWord) {
    auto doc = ParamDoc(
        "<caracteresInvestidos>"
        "<caracterInvestido><CaractCod>1</CaractCod><Caracter>VENDEDOR</Caracter><CodCont>2</CodCont><Opcional>yes</Opcional></caracterInvestido>"
        "<caracterInvestido><CaractCod>2</CaractCod><Caracter>COMPRADOR</Caracter><CodCont>1</CodCont><Opcional>Yes</Opcional></caracterInvestido>"
        "<caracterInvestido><CaractCod>3</CaractCod><Caracter>APODERADO DEL VENDEDOR DE LA OBRA</Caracter><Opcional>no</Opcional></caracterInvestido>"
        "<caracterInvestido><CaractCod>3</CaractCod><Caracter>REPETIDO</Caracter><Opcional>yes</Opcional></caracterInvestido>"
        "</caracteresInvestidos>");
    ASSERT_TRUE(capacities_section::Read(db, doc));
    // Only "yes" in lower case gives 1; "Yes" and "no" give 0. The repeated code 3 keeps its first
    // record, whose name is cut to 25 characters, and with no CodCont it shows 1, as the record
    // before it had.
    EXPECT_EQ(Rows(db, "SELECT CaracterInvestidoId, CaracterInvestidoDet, CaracterInvestidoContraparte, "
                       "CaracterInvestidoOpcional FROM CARACTERINVESTIDO ORDER BY 1"),
              (Strings{"1|VENDEDOR|2|1", "2|COMPRADOR|1|0", "3|APODERADO DEL VENDEDOR DE|1|0"}));
}

TEST_F(SectionReaders, AMissingSectionLeavesItsTablesAndAnEmptyOneEmptiesThem) {
    param_test::SeedReferenceTables(db);
    std::string before = param_test::Snapshot(db);
    auto none = ParamDoc("<Exenciones><Exencion><Id>1</Id><Detalle>X</Detalle></Exencion></Exenciones>");
    // Exenciones is a section none of these readers look for, so each returns false, and the
    // snapshot taken after seeding must still match.
    EXPECT_FALSE(act_types_section::Read(db, none));
    EXPECT_FALSE(fee_types_section::Read(db, none));
    EXPECT_FALSE(working_days_section::Read(db, none));
    EXPECT_FALSE(interest_rates_section::Read(db, none));
    EXPECT_FALSE(localities_section::Read(db, none));
    EXPECT_FALSE(streets_section::Read(db, none));
    EXPECT_FALSE(exchange_rates_section::Read(db, none));
    EXPECT_FALSE(capacities_section::Read(db, none));
    EXPECT_EQ(param_test::Snapshot(db), before);

    // An empty section element still counts as found: Read returns true and the table is emptied.
    EXPECT_TRUE(capacities_section::Read(db, ParamDoc("<caracteresInvestidos/>")));
    EXPECT_TRUE(Rows(db, "SELECT * FROM CARACTERINVESTIDO").empty());
}

TEST_F(SectionReaders, ResetOfLocalitiesKeepsTheProvinces) {
    param_test::SeedReferenceTables(db);
    // Localities and their streets are removed while the seeded province 77 stays.
    localities_reset::Execute(db);
    EXPECT_TRUE(Rows(db, "SELECT * FROM PROVINCIASLOCALIDADES").empty());
    EXPECT_TRUE(Rows(db, "SELECT * FROM PROVINCIASLOCALIDADESCALLES").empty());
    EXPECT_EQ(Rows(db, "SELECT ProCod FROM PROVINCIAS"), (Strings{"77"}));
    interest_rates_reset::Execute(db);
    interest_rates_reset::Execute(db);  // nothing left the second time
    EXPECT_TRUE(Rows(db, "SELECT * FROM TASASINTERES").empty());
}

TEST_F(SectionReaders, StandaloneReadersWorkOnTheFileAndIgnoreBrokenFiles) {
    param_test::SeedReferenceTables(db);
    std::string good = param_test::WriteFile(
        fresh.dir().file("p.xml"),
        param_test::ParamXml("<caracteresInvestidos><caracterInvestido><CaractCod>9</CaractCod><Caracter>C</Caracter>"
                             "<CodCont>0</CodCont><Opcional>no</Opcional></caracterInvestido></caracteresInvestidos>"));
    // The section is opened but never closed, so the file cannot be read as a whole.
    std::string broken = param_test::WriteFile(fresh.dir().file("b.xml"), "<ArchivoParametros><caracteresInvestidos>");
    capacities_section::Execute(db, broken);
    // The broken file changed nothing: the seeded capacity 77 is still the only row. The good file
    // then replaces it with 9.
    EXPECT_EQ(Rows(db, "SELECT CaracterInvestidoId FROM CARACTERINVESTIDO"), (Strings{"77"}));
    capacities_section::Execute(db, good);
    EXPECT_EQ(Rows(db, "SELECT CaracterInvestidoId FROM CARACTERINVESTIDO"), (Strings{"9"}));

    std::string date, version;
    // The date and version come from the header ParamXml writes around the section.
    header_section::Execute(good, date, version);
    EXPECT_EQ(date, "05/01/2026");
    EXPECT_EQ(version, "1.5");
    // A broken file sets both outputs to empty, overwriting the values read from the good file.
    header_section::Execute(broken, date, version);
    EXPECT_EQ(date, "");
    EXPECT_EQ(version, "");
}

}  // namespace
}  // namespace kodavi
