/*
 * Tests the helpers that work on the PARAMETROS table, plus a splitter for the folder part of a
 * path. The helpers read the version and parameter date, stamp every row with a date and build,
 * read one field from the first or last row, and set fields in every row. Each TEST_F gets an
 * empty database from the fixture and inserts only the rows it needs. Each expectation therefore
 * follows from the inserts shown.
 */
#include <gtest/gtest.h>

#include "param_test_util.h"
#include "parameters/param_stamp.h"
#include "parameters/parametros_record.h"
#include "parameters/path_folder.h"
#include "parameters/version_record.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using param_test::Rows;
using Strings = std::vector<std::string>;

class VersionAndRecord : public ::testing::Test {
protected:
    // Each test gets a new database. db is declared after fresh, so it binds to a member that is
    // already constructed.
    testing::FreshDatabase fresh;
    Database& db = fresh.db();
};

TEST_F(VersionAndRecord, VersionShowsTheLastRowsParameterDate) {
    std::string version = "antes", date = "antes";
    // With no row, both outputs keep what the caller put in them.
    version_record::Execute(db, version, date);  // no row: untouched
    EXPECT_EQ(version, "antes");
    EXPECT_EQ(date, "antes");

    // The only row has an empty date, so the date text comes back empty.
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosParmFecha) VALUES (1, ?)", {Value(Date::empty())});
    version_record::Execute(db, version, date);
    EXPECT_EQ(version, "1.5.5");
    EXPECT_EQ(date, "");

    // The reader takes the row with id 2. The date 2021-01-05 reads as day, month and two-digit
    // year: "05/01/21".
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosParmFecha) VALUES (2, ?)",
               {Value(*Date::fromYMD(2021, 1, 5))});
    version_record::Execute(db, version, date);
    EXPECT_EQ(date, "05/01/21");
}

TEST_F(VersionAndRecord, ParameterDateIsStoredInEveryRowAndNoRowIsAdded) {
    // On an empty table, stamping changes nothing and inserts no row.
    param_stamp::Execute(db, *Date::fromYMD(2026, 1, 2), "1.5");
    EXPECT_TRUE(Rows(db, "SELECT * FROM PARAMETROS").empty());

    // Both rows start at version 1.4. After stamping, each row gets ParmFecha 02/01/2026 and Build
    // "2026" from "2026.01". Version and FechaHora keep their values, and 45000 reads back as
    // 15/03/2023.
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion, ParametrosFechaHora) VALUES "
               "(0, '1.4', 45000), (3, '1.4', 45000)");
    param_stamp::Execute(db, *Date::fromYMD(2026, 1, 2), "2026.01");
    EXPECT_EQ(Rows(db, "SELECT ParametrosId, ParametrosParmFecha, ParametrosBuild, ParametrosVersion, "
                       "ParametrosFechaHora FROM PARAMETROS ORDER BY 1"),
              (Strings{"0|02/01/2026|2026|1.4|15/03/2023", "3|02/01/2026|2026|1.4|15/03/2023"}));
}

TEST_F(VersionAndRecord, RecordReadersTakeTheirRow) {
    EXPECT_FALSE(parametros_record::HasRow(db));
    EXPECT_FALSE(parametros_record::ReadLast(db, "ParametrosAgente"));
    // The ids are inserted out of order. ReadFirst takes id 2 (20000 reads as money 2) and
    // ReadLast takes id 5, so the order follows the id, not the insertion.
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosAgente) VALUES (5, 50000), (2, 20000)");
    EXPECT_TRUE(parametros_record::HasRow(db));
    EXPECT_EQ(parametros_record::ReadFirst(db, "ParametrosAgente")->toMoney(), Money::fromInt(2));
    EXPECT_EQ(parametros_record::ReadLast(db, "ParametrosAgente")->toMoney(), Money::fromInt(5));
    // The overlong Build text is refused, so Agente is not written in that row either. Each row
    // keeps both values, and the count of rows written is 0.
    EXPECT_EQ(parametros_record::SetInEveryRow(db, {{"ParametrosAgente", Value(Money::fromInt(9))},
                                                    {"ParametrosBuild", Value("demasiado largo")}}),
              0);  // refused in both rows: each keeps what it had
    EXPECT_EQ(Rows(db, "SELECT ParametrosAgente FROM PARAMETROS ORDER BY 1"), (Strings{"2", "5"}));
    // Set on its own, the money field is written in both rows and the count is 2.
    EXPECT_EQ(parametros_record::SetInEveryRow(db, {{"ParametrosAgente", Value(Money::fromInt(9))}}), 2);
    EXPECT_EQ(Rows(db, "SELECT ParametrosAgente FROM PARAMETROS"), (Strings{"9", "9"}));
}

TEST(path_folder, FolderPartOfAPath) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\datos\\p.zip", "C:\\datos\\"}, {"p.zip", ""}, {"C:\\datos\\", ""}, {"", ""},
        {"/home/escribano/p.zip", "/home/escribano/"}, {"/home/", ""},
    };
    for (const auto& c : cases) {
        // The folder starts as "x", so the cases expecting "" also prove it is overwritten. A path
        // that ends in its separator ("C:\datos\" or "/home/") gives an empty folder.
        std::string folder = "x";
        path_folder::Execute(c.path, folder);
        EXPECT_EQ(folder, c.folder) << c.path;
    }
}

}  // namespace
}  // namespace kodavi
