// The schema definition against the database it creates: SQLite's own
// catalogue must show every table, column and index exactly as defined, and a
// handful of names written out by hand guard the definition against typos.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/database/schema.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::FreshDatabase;

// Rows of a catalogue query, every column as text.
std::vector<std::vector<std::string>> Rows(Database& db, const std::string& sql) {
    // When prepare fails, the failure is recorded with the SQL text and the test goes on. st then
    // stays null, the loop is skipped, and the caller gets an empty row list. sqlite3_finalize
    // accepts a null statement.
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::vector<std::vector<std::string>> rows;
    // Rows are read until sqlite3_step returns anything other than SQLITE_ROW, so SQLITE_DONE and
    // any error both end the list.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // A NULL column comes back as a null pointer and is stored as an empty string. Callers
            // therefore cannot tell NULL from ''. The default check further down relies on this: a
            // missing default reads as "".
            const unsigned char* t = sqlite3_column_text(st, i);
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// These are the declared column types that table_info is expected to report. Double and Date give
// REAL, Text gives TEXT, and every other field type (AutoNumber, Currency, Int16, Int32, Flag and
// so on) falls to INTEGER.
std::string SqlType(FieldType t) {
    switch (t) {
        case FieldType::Double:
        case FieldType::Date: return "REAL";
        case FieldType::Text: return "TEXT";
        default: return "INTEGER";
    }
}

// Strings of 30 characters or fewer come back unchanged. For example, "I" +
// "DECJURESCRIBANOSSELLOSCONTRATA" is 31 characters and cuts to "IDECJURESCRIBANOSSELLOSCONTRAT",
// the primary index name checked by hand below.
std::string Cut30(const std::string& s) { return s.substr(0, 30); }

// fresh is declared before db, so the database exists before the reference is bound to it. Each
// test gets its own new database.
class SchemaCatalogue : public ::testing::Test {
protected:
    FreshDatabase fresh;
    Database& db = fresh.db();
};

// SQLite's internal sqlite_ tables are left out, so only tables the definition creates are
// compared.
TEST_F(SchemaCatalogue, EveryTableExistsUnderItsExactName) {
    std::set<std::string> created;
    for (auto& r : Rows(db, "SELECT name FROM sqlite_master WHERE type='table' "
                            "AND name NOT LIKE 'sqlite_%'"))
        created.insert(r[0]);
    std::set<std::string> defined;
    for (const auto& t : SchemaTables()) defined.insert(t.name);
    // Set equality catches both extra and missing tables, matched by exact spelling.
    EXPECT_EQ(created, defined);
    // The set collapses duplicate names, so a size smaller than the definition list means a name
    // appears twice.
    EXPECT_EQ(defined.size(), SchemaTables().size()) << "a table is defined twice";
}

TEST_F(SchemaCatalogue, ColumnsMatchNameOrderTypeAndKey) {
    for (const auto& t : SchemaTables()) {
        SCOPED_TRACE(t.name);
        // cid, name, type, notnull, dflt_value, pk
        auto cols = Rows(db, "PRAGMA main.table_info(" + Quoted(t.name) + ")");
        // A column-count mismatch returns from the whole test, so tables after it go unchecked.
        ASSERT_EQ(cols.size(), t.fields.size());
        for (size_t i = 0; i < cols.size(); ++i) {
            const FieldDef& f = t.fields[i];
            SCOPED_TRACE(f.name);
            // The cid order of table_info must follow the order of t.fields.
            EXPECT_EQ(cols[i][1], f.name);
            EXPECT_EQ(cols[i][2], SqlType(f.type));
            bool autoNumber = f.type == FieldType::AutoNumber;
            // Only the AutoNumber column may be a table key column. A table without one has its
            // key only as an index, so every pk column must read "0".
            EXPECT_EQ(cols[i][5], autoNumber ? "1" : "0");
            // No NULLs: every field but the row key has a default.
            if (!autoNumber) {
                // notnull must be "1", and dflt_value must be non-empty; a NULL default reads as
                // "" through Rows.
                EXPECT_EQ(cols[i][3], "1");
                EXPECT_FALSE(cols[i][4].empty());
            }
        }
    }
}

TEST_F(SchemaCatalogue, IndexesMatchNameFieldsDirectionAndUniqueness) {
    for (const auto& t : SchemaTables()) {
        SCOPED_TRACE(t.name);
        // seq, name, unique, origin, partial
        auto list = Rows(db, "PRAGMA main.index_list(" + Quoted(t.name) + ")");
        std::set<std::string> created;
        for (auto& r : list) created.insert(r[1]);
        std::set<std::string> defined;
        for (const auto& ix : t.indexes) defined.insert(ix.name);
        EXPECT_EQ(created, defined);

        for (const auto& ix : t.indexes) {
            SCOPED_TRACE(ix.name);
            // This stays empty if the index is missing from the list, which makes the next check
            // fail instead of reading a stale value.
            std::string unique;
            for (auto& r : list)
                if (r[1] == ix.name) unique = r[2];
            // Both primary and unique indexes must be created as UNIQUE.
            EXPECT_EQ(unique, (ix.primary || ix.unique) ? "1" : "0");
            // seqno, cid, name, desc, coll, key
            std::vector<std::pair<std::string, bool>> keys;
            // index_xinfo also returns auxiliary columns with key "0". Only the key columns are
            // kept, in seqno order, each paired with its desc flag.
            for (auto& r : Rows(db, "PRAGMA main.index_xinfo(" + Quoted(ix.name) + ")"))
                if (r[5] == "1") keys.emplace_back(r[2], r[3] == "1");
            std::vector<std::pair<std::string, bool>> want;
            for (const auto& f : ix.fields) want.emplace_back(f.name, f.descending);
            EXPECT_EQ(keys, want);
        }
    }
}

// The working tables of every connection: copies in its temporary schema
// made from the same definitions as the file's (keys, types, defaults,
// collation, indexes; the indexes' names with the prefix "scratch_"), for a
// database file and an in-memory one alike; the file keeps its own tables
// too, and VACUUM still rebuilds the file on that connection.
TEST(WorkingTables, EachConnectionHasItsOwnCopiesDefinedAsTheFilesTables) {
    FreshDatabase fresh;
    // The same checks run on a file connection and on an in-memory one.
    auto memory = Database::OpenInMemory();
    for (Database* db : {&fresh.db(), memory.get()}) {
        SCOPED_TRACE(db->path());
        int working = 0;
        for (const auto& t : SchemaTables()) {
            // The table name is spliced into a string literal. Rows are sorted by type, then name,
            // to match the main-schema query below.
            const auto inTemp = Rows(*db, "SELECT type, name, sql FROM sqlite_temp_master WHERE tbl_name = '" +
                                              t.name + "' ORDER BY type, name");
            // Tables that are not working tables must have nothing at all in the temporary schema.
            if (!IsWorkingTable(t.name)) {
                EXPECT_TRUE(inTemp.empty()) << t.name;
                continue;
            }
            ++working;
            SCOPED_TRACE(t.name);
            const auto inMain = Rows(*db, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = '" + t.name +
                                              "' ORDER BY type, name");
            // Each working table's temporary copy must be one table row plus one row per defined
            // index.
            ASSERT_EQ(inTemp.size(), 1 + t.indexes.size());
            auto unprefixed = inTemp;
            for (auto& row : unprefixed)
                for (auto& text : row)
                    for (size_t at; (at = text.find("scratch_")) != std::string::npos;) text.erase(at, 8);
            // Sorting the whole rows puts them in (type, name) order, so the comparison does not
            // depend on the order the temporary query returned them in.
            std::sort(unprefixed.begin(), unprefixed.end());
            EXPECT_EQ(unprefixed, inMain);
        }
        // The definition is expected to mark five tables as working tables, counted separately on
        // each connection.
        EXPECT_EQ(working, 5);
    }
    // VACUUM runs on the file connection while its temporary tables exist.
    EXPECT_EQ(sqlite3_exec(fresh.db().handle(), "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
}

// Rules every table of the definition keeps, whatever its content.
TEST(SchemaDefinition, NamesKeysAndPrimaryIndexesFollowTheNamingRules) {
    for (const auto& t : SchemaTables()) {
        SCOPED_TRACE(t.name);
        // Table, field and index names are all held to at most 30 characters.
        EXPECT_LE(t.name.size(), 30u);
        std::set<std::string> names;
        for (const auto& f : t.fields) {
            EXPECT_LE(f.name.size(), 30u) << f.name;
            // insert's second member is false when the name is already in the set, which flags a
            // field defined twice.
            EXPECT_TRUE(names.insert(f.name).second) << "field twice: " << f.name;
            // Only Text fields carry a size; every other type must have 0.
            if (f.type != FieldType::Text) {
                EXPECT_EQ(f.size, 0) << f.name;
            }
        }
        int primaries = 0;
        for (const auto& ix : t.indexes) {
            EXPECT_LE(ix.name.size(), 30u) << ix.name;
            EXPECT_FALSE(ix.fields.empty()) << ix.name;
            // Every field named in an index must be a field of the same table.
            for (const auto& f : ix.fields) EXPECT_NE(t.field(f.name), nullptr) << ix.name << " " << f.name;
            if (ix.primary) ++primaries;
        }
        // Exactly one primary index is required, and the dereferences of pk below rely on it.
        ASSERT_EQ(primaries, 1);
        const IndexDef* pk = t.primaryIndex();
        // Comparing addresses checks that primaryIndex returns the first element itself, not just
        // an equal copy.
        EXPECT_EQ(pk, &t.indexes.front()) << "the primary index comes first";
        EXPECT_TRUE(pk->unique);
        // The two act-property share tables would both cut to the same name.
        if (t.name != "DECJURESCRIBANOSSELLOSLINEAAC1" && t.name != "DECJURESCRIBANOSSELLOSLINEAAC2") {
            EXPECT_EQ(pk->name, Cut30("I" + t.name));
        }
        // In a table with an AutoNumber field, the primary index must be that single field.
        if (const FieldDef* a = t.autoNumberField()) {
            ASSERT_EQ(pk->fields.size(), 1u);
            EXPECT_EQ(pk->fields[0].name, a->name);
        }
    }
}

TEST(SchemaDefinition, HandWrittenNamesAndTypes) {
    struct FieldCase {
        const char* table;
        const char* field;
        FieldType type;
        int size;
    };
    const FieldCase fields[] = {
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosid", FieldType::AutoNumber, 0},
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosVencimie", FieldType::Date, 0},
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosEscritur", FieldType::Currency, 0},
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosChk", FieldType::Double, 0},
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosObservac", FieldType::Text, 120},
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosDetPCtaA", FieldType::Text, 0},
        {"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosMarca", FieldType::Flag, 0},
        {"DECJURESCRIBANOSSELLOS", "MonedaCotizId", FieldType::Int16, 0},
        {"DECJURESCRIBANOSSELLOSCONTRATA", "DecJurEscribanosSellosContrId", FieldType::Currency, 0},
        {"DECJURESCRIBANOSSELLOSLINEAAC1", "ActoInmuebleParteIndivisa", FieldType::Currency, 0},
        {"DECJURESCRIBANOSSELLOSLINEAAC2", "TasaInmuebleCertificadoLib", FieldType::Currency, 0},
        {"TMPINMUEBLES", "tmpInmueblesId", FieldType::AutoNumber, 0},
        {"TMPIMPUESTOS", "tmpimpuestosExActoPorc", FieldType::Currency, 0},
        {"TMPIMPUESTOS", "tmpImpuestosActoLey", FieldType::Text, 70},
        {"BOLETAESCRIBANOS", "BoletaEscribanosLetras", FieldType::Text, 140},
        {"PARAMETROS", "ParametrosFechaHora", FieldType::Date, 0},
        {"PARAMETROS", "ParametrosParmCheck", FieldType::Text, 254},
        {"TASASINTERES", "TasasInteresTasa", FieldType::Double, 0},
        {"ALICUOTASSELLOSLINEAACTOS", "AlicuotasSellosLineaPorcentaje", FieldType::Currency, 0},
        {"TASASSELLOSLINEA", "TasasSellosCheck", FieldType::Double, 0},
        {"AGENTESSELLOS", "AgentessellosId", FieldType::Currency, 0},
        {"AGENTESSELLOS", "AgentesSellosRegNotarial", FieldType::Int32, 0},
        {"CONTRIBUYENTESSELLOS", "ContribuyentesSellosNroPuerta", FieldType::Int16, 0},
        {"PAIS", "Pai3Char", FieldType::Text, 3},
        {"DOCUMENTO", "Docdescripcion", FieldType::Text, 20},
        // Widened: password hash strings and a version text like "1.5".
        {"AGENTESSELLOS", "AgentesSellosClave", FieldType::Text, 128},
        {"AGENTESSELLOS", "AgentesSellosKey", FieldType::Text, 32},
        {"PARAMETROS", "ParametrosPwdAdmin", FieldType::Text, 128},
        {"PARAMETROS", "ParametrosVersion", FieldType::Text, 8},
    };
    for (const auto& c : fields) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const TableDef* t = FindSchemaTable(c.table);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->name, c.table);
        const FieldDef* f = t->field(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name, c.field);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->size, c.size);
    }

    struct IndexCase {
        const char* table;
        const char* index;
        std::vector<const char*> fields;
        bool primary;
    };
    const IndexCase indexes[] = {
        {"DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS2", {"StAgenteResponsableId"}, false},
        {"DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS5", {"StAgenteForaneoId"}, false},
        {"DECJURESCRIBANOSSELLOSCONTRATA", "IDECJURESCRIBANOSSELLOSCONTRAT",
         {"DecJurEscribanosSellosid", "DecJurEscribanosSellosContrId"}, true},
        {"DECJURESCRIBANOSSELLOSLINEAACT", "IDECJURESCRIBANOSSELLOSLINEAA3",
         {"TasasSellosId", "TasasSellosLineaId"}, false},
        {"DECJURESCRIBANOSSELLOSLINEAAC1", "IDECJURESCRIBANOSSELLOSLINEAA6",
         {"DecJurEscribanosSellosid", "ActosId", "ActoInmuebleID"}, true},
        {"DECJURESCRIBANOSSELLOSLINEAAC2", "IDECJURESCRIBANOSSELLOSLINEAA8",
         {"DecJurEscribanosSellosid", "ActosId", "TasaInmuebleId"}, true},
        {"PROVINCIASLOCALIDADESCALLES", "IPROVINCIASLOCALIDADESCALLES", {"ProCod", "LocCod", "CalCod"}, true},
        {"AGENTESSELLOSLINEA", "IAGENTESSELLOSLINEA1", {"RegimenesSellosId"}, false},
        {"CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS2", {"DocCod"}, false},
        {"COTIZACIONES", "ICOTIZACIONES1", {"MonedaId"}, false},
        {"BOLETAIMPUESTOSELLOS", "IBOLETAIMPUESTOSELLOS2", {"AgentessellosId"}, false},
    };
    for (const auto& c : indexes) {
        SCOPED_TRACE(c.index);
        // Each index is looked up by name within its table; its fields must match in count, in
        // order and in spelling, and all must be ascending.
        const IndexDef* ix = FindSchemaTable(c.table)->index(c.index);
        ASSERT_NE(ix, nullptr);
        EXPECT_EQ(ix->name, c.index);
        EXPECT_EQ(ix->primary, c.primary);
        ASSERT_EQ(ix->fields.size(), c.fields.size());
        for (size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(ix->fields[i].name, c.fields[i]);
            EXPECT_FALSE(ix->fields[i].descending);
        }
    }

    // FECHAINV is the one index checked here as descending, and it is not unique.
    const IndexDef* fechaInv = FindSchemaTable("DIASLAB")->index("FECHAINV");
    ASSERT_NE(fechaInv, nullptr);
    ASSERT_EQ(fechaInv->fields.size(), 1u);
    EXPECT_EQ(fechaInv->fields[0].name, "DiasLabFecha");
    EXPECT_TRUE(fechaInv->fields[0].descending);
    EXPECT_FALSE(fechaInv->unique);
}

TEST(SchemaDefinition, LookupsIgnoreCase) {
    EXPECT_TRUE(NameEquals("ParametrosId", "PARAMETROSID"));
    EXPECT_FALSE(NameEquals("ParametrosId", "ParametrosI"));
    const TableDef* t = FindSchemaTable("cotizaciones");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "COTIZACIONES");
    // "cotizacionesfecha" matches regardless of case at position 2. A name not in the table gives
    // -1 from fieldIndex and null from field.
    EXPECT_EQ(t->fieldIndex("cotizacionesfecha"), 2);
    EXPECT_EQ(t->fieldIndex("Nada"), -1);
    EXPECT_EQ(t->field("Nada"), nullptr);
    EXPECT_EQ(t->index("icotizaciones1")->name, "ICOTIZACIONES1");
    EXPECT_EQ(t->index("ICOTIZACIONES9"), nullptr);
    EXPECT_EQ(t->autoNumberField()->name, "CotizacionesId");
    EXPECT_EQ(FindSchemaTable("PARAMETROS")->autoNumberField(), nullptr);
    EXPECT_EQ(FindSchemaTable("NOEXISTE"), nullptr);
}

// The widened fields really take what they must hold.
TEST_F(SchemaCatalogue, PasswordHashesAndVersionFit) {
    // sodium_init returns 0 on first initialisation and 1 if already initialised; only -1 is
    // failure.
    ASSERT_GE(sodium_init(), 0);
    char hash[crypto_pwhash_STRBYTES];
    // The minimum limits keep the hashing fast. The result is a NUL-terminated string written into
    // a buffer of crypto_pwhash_STRBYTES bytes.
    ASSERT_EQ(crypto_pwhash_str(hash, "clave", 5, crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN), 0);
    const std::string h(hash);

    auto ag = db.OpenTable("AGENTESSELLOS");
    ag->AddNew();
    (*ag)["AgentessellosId"] = Money::fromInt(7);
    (*ag)["AgentesSellosClave"] = h;
    (*ag)["AgentesSellosKey"] = std::string(32, 'k');
    // Reading the values back after Update shows the full hash and all 32 key characters survive
    // storage without being cut.
    ag->Update();
    ag->Seek("=", {Money::fromInt(7)});
    ASSERT_FALSE(ag->NoMatch());
    EXPECT_EQ((*ag)["AgentesSellosClave"].toText(), h);
    EXPECT_EQ((*ag)["AgentesSellosKey"].toText(), std::string(32, 'k'));

    auto pa = db.OpenTable("PARAMETROS");
    pa->AddNew();
    (*pa)["ParametrosId"] = 0;
    (*pa)["ParametrosPwdAdmin"] = h;
    (*pa)["ParametrosVersion"] = "1.5";
    pa->Update();
    // The table holds only the row just added, so MoveFirst lands on it.
    pa->MoveFirst();
    EXPECT_EQ((*pa)["ParametrosPwdAdmin"].toText(), h);
    EXPECT_EQ((*pa)["ParametrosVersion"].toText(), "1.5");
}

// The calendar's descending index: a ">=" seek from a date that is not in the
// calendar lands on the nearest day before it.
TEST_F(SchemaCatalogue, CalendarSeekFindsNearestDayAtOrBefore) {
    // Opened on FECHAINV, the rows run 15, 14, 11, 10. A ">=" seek stops at the first row not
    // before the key in that order.
    auto rs = db.OpenTable("DIASLAB", "FECHAINV");
    int id = 1;
    for (int day : {10, 11, 14, 15}) {
        rs->AddNew();
        (*rs)["DiasLabID"] = Money::fromInt(id++);
        (*rs)["DiasLabFecha"] = *Date::fromYMD(2024, 3, day);
        (*rs)["DiasLabMarca"] = "H";
        rs->Update();
    }
    // For the 13th, 15 and 14 come before it in descending order, so the seek lands on the 11th;
    // MoveNext then reaches the 10th.
    rs->Seek(">=", {*Date::fromYMD(2024, 3, 13)});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ((*rs)["DiasLabFecha"].toDate().serial(), Date::fromYMD(2024, 3, 11)->serial());
    rs->MoveNext();
    EXPECT_EQ((*rs)["DiasLabFecha"].toDate().serial(), Date::fromYMD(2024, 3, 10)->serial());
    // A date that is present is found exactly.
    rs->Seek(">=", {*Date::fromYMD(2024, 3, 14)});
    EXPECT_EQ((*rs)["DiasLabFecha"].toDate().serial(), Date::fromYMD(2024, 3, 14)->serial());
}

}  // namespace
}  // namespace kodavi
