/*
 * Each registries test runs against its own program database in a temporary folder, with the home
 * place fixed to province code "V" and postal code 3600. SetUp points the program's folders at
 * that folder, opens the database and sets the overrides, and TearDown undoes them in the reverse
 * order. The helpers write rows straight into the tables by SQL. The exception is Person, which
 * goes through person_insert and returns the key that call fills in. Count and PersonField read
 * the rows back, and PersonField finds a person through Id. Geography stores the province 12 and
 * locality 68 that Person always gives its person.
 */
#pragma once
// The program's database in a temporary folder, the grids' temporary
// database beside it, a fixed home place, and helpers that store persons,
// places, document types, declarations' parties and agents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "registries/person_insert.h"
#include "runtime/system/home_place.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class RegistriesTest : public ::testing::Test {
protected:
    // Both folders are set to the temporary directory before program_ is emplaced, so the database
    // it sets up sees them already in place.
    void SetUp() override {
        ProgramState& p = Program();
        p.ProgramFolder = dir.path().string() + "/";
        p.DataFolder = p.ProgramFolder;
        program_.emplace(dir);
        home_place::OverrideHomeProvinceCode("V");
        home_place::OverrideHomePostalCode(3600);
    }
    void TearDown() override {
        // The database is released first, while dir, a member destroyed only after TearDown, still
        // holds its files.
        program_.reset();
        home_place::OverrideHomeProvinceCode(std::nullopt);
        home_place::OverrideHomePostalCode(std::nullopt);
    }

    Database& db() { return *Program().database; }

    // The letter goes to CodProv; when it is left out an empty text is stored.
    void Province(int code, const std::string& name, const std::string& letter = "") {
        db().Execute("INSERT INTO PROVINCIAS (ProCod, ProDenominacion, CodProv) VALUES (?, ?, ?)",
                     {Value(code), Value(name), Value(letter)});
    }
    // subPostal defaults to 0; only "Villa Alta" in Geography stores a nonzero one (2).
    void Locality(int province, int code, const std::string& name, int postal, int subPostal = 0) {
        db().Execute("INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, LocCPost, LocSPost) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {Value(province), Value(code), Value(name), Value(postal), Value(subPostal)});
    }
    void Street(int province, int locality, int code, const std::string& name) {
        db().Execute("INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod, CalDescripcion) "
                     "VALUES (?, ?, ?, ?)",
                     {Value(province), Value(locality), Value(code), Value(name)});
    }
    void DocType(int code, const std::string& description) {
        db().Execute("INSERT INTO DOCUMENTO (DocCod, Docdescripcion) VALUES (?, ?)",
                     {Value(code), Value(description)});
    }
    // A person with a CUIT (docNumber 0) or a document number (cuit 0).
    Money Person(const std::string& name, int64_t cuit, int64_t docNumber = 0, int docType = 6) {
        // Province 12 and locality 68 match PUERTO LENAR in Geography, and the address names that
        // locality too.
        PersonRecord p;
        p.name = name;
        p.cuit = Money::fromInt(cuit);
        p.docNumber = Money::fromInt(docNumber);
        p.docType = static_cast<int16_t>(docType);
        p.province = 12;
        p.locality = 68;
        p.vat = 2;
        p.address = "X  1-PUERTO LENAR-VALDORRA";
        Money key;
        // A failed insert is recorded as a non-fatal failure, and the test still gets back
        // whatever key was left in key.
        EXPECT_TRUE(person_insert::Execute(db(), p, key).ok());
        return key;
    }
    void Party(int declaration, int line, const Money& person) {
        db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSCONTRATA (DecJurEscribanosSellosid, "
                     "DecJurEscribanosSellosContrId, ContratantesId) VALUES (?, ?, ?)",
                     {Value(Money::fromInt(declaration)), Value(Money::fromInt(line)), Value(person)});
    }
    void Agent(const Money& person) {
        db().Execute("INSERT INTO AGENTESSELLOS (AgentessellosId) VALUES (?)", {Value(person)});
    }
    int64_t Count(const std::string& table) {
        // The table name is pasted into the SQL, and the count is read from the first column of
        // the one row.
        return db().Select("SELECT COUNT(*) FROM " + table)->Get(0).toInt();
    }
    // A person's key as the AutoNumber column holds it.
    static Value Id(const Money& key) { return Value(static_cast<long long>(key.toDouble())); }
    std::string PersonField(const Money& key, const std::string& field) {
        auto q = db().Select("SELECT " + field + " FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
                             {Id(key)});
        // A key with no matching row gives the text "<ninguno>" rather than failing.
        return q->Eof() ? std::string("<ninguno>") : q->Get(0).toText();
    }
    // The home province with its capital, two more localities and streets
    // of the capital.
    void Geography() {
        // Province 12 with letter "V" and its locality 68 at postal 3600 are the same place as the
        // home overrides set in SetUp.
        Province(2, "BUENOS AIRES", "B");
        Province(5, "CORDOBA", "X");
        Province(7, "Mendoza", "M");
        Province(12, "VALDORRA", "V");
        Locality(12, 68, "PUERTO LENAR", 3600);
        Locality(12, 70, "Villa Alta", 3610, 2);
        Locality(12, 75, "LAGUNA BLANCA", 3620);
        // Locality code 68 and the street BELGRANO are also stored under province 5, so the same
        // codes exist outside the home province.
        Locality(5, 68, "RIO CUARTO", 5800);
        Street(12, 68, 10, "ZAPATA");
        // The capital's streets include accented letters, an apostrophe, brackets, and two names
        // that differ only in case ("SAN MARTIN" and "San Martin").
        Street(12, 68, 20, "ÁLVAREZ");
        Street(12, 68, 30, "SAN MARTIN");
        Street(12, 68, 40, "SANTA FE");
        Street(12, 68, 50, "NUÑEZ");
        Street(12, 68, 60, "ÑANDÚ");
        Street(12, 68, 70, "O'HIGGINS");
        Street(12, 68, 80, "San Martin");
        Street(12, 68, 90, "[CALLE NUEVA]");
        Street(5, 68, 15, "BELGRANO");
    }

    // Declared before program_, so program_ is destroyed first whenever the fixture goes away.
    TempDir dir;
    // Optional so that it is built in SetUp only after the folders are set, and reset in TearDown.
    std::optional<kodavi::testing::ScopedProgramDatabase> program_;

private:
};

}  // namespace kodavi::testing
