/*
 * Exercises the database access layer against scratch SQLite files. It covers table cursors
 * walking and seeking composite, descending and case-blind unique indexes, AutoNumber read-back,
 * edits, deletes, nested transactions, parameterised and kept queries, lock waits, and the turning
 * of engine and layer errors into message-box text. DaoTest builds a fresh MUESTRA table from
 * SampleTable for every test and offers Add to insert a row and Walk to list names in index order.
 * LockTest opens a second connection on the same file and a short lock-wait policy, and puts the
 * policy and wait hook back in TearDown. Tests that swap the message handler capture the shown
 * text and restore the previous handler before ending.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/database/engine_reason.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::TempDir;

// MuestraNombre holds at most 10 characters, counted as characters rather than bytes, as the
// "ñandú" case below relies on. Of the indexes, IMUESTRA2 is the one the tests treat as unique and
// compared without case. MUESTRAFECHAINV's key field is flagged true, and the tests walk it from
// the latest date to the earliest.
TableDef SampleTable() {
    TableDef t;
    t.name = "MUESTRA";
    t.fields = {{"MuestraId", FieldType::AutoNumber, 0},
                {"MuestraGrupo", FieldType::Int16, 0},
                {"MuestraNombre", FieldType::Text, 10},
                {"MuestraImporte", FieldType::Currency, 0},
                {"MuestraFecha", FieldType::Date, 0}};
    // IMUESTRA1 is composite, so it orders by group first and by name within a group; seeks on it
    // may give only the leading key.
    t.indexes = {{"IMUESTRA", {{"MuestraId"}}, true, true},
                 {"IMUESTRA1", {{"MuestraGrupo"}, {"MuestraNombre"}}, false, false},
                 {"IMUESTRA2", {{"MuestraNombre"}}, false, true},
                 {"MUESTRAFECHAINV", {{"MuestraFecha", true}}, false, false}};
    return t;
}

class DaoTest : public ::testing::Test {
protected:
    // The 20 ms busy timeout makes a lock held by another connection surface as an error almost at
    // once rather than after a long wait.
    void SetUp() override {
        db = Database::OpenScratch(dir.file("scratch.db"));
        db->SetBusyTimeout(std::chrono::milliseconds(20));
        db->CreateTable(SampleTable());
    }
    // Each call opens its own cursor, so inserting never moves a cursor the test is holding. The
    // date is serial 45000 plus day, so Add(0, "d10", 0, 10) stores 45010. Update does not move
    // the cursor onto the new row, so the LastModified bookmark is needed to read back the
    // AutoNumber just given.
    int64_t Add(int grupo, const std::string& nombre, double importe = 0, int day = 0) {
        auto rs = db->OpenTable("MUESTRA");
        rs->AddNew();
        (*rs)["MuestraGrupo"] = grupo;
        (*rs)["MuestraNombre"] = nombre;
        (*rs)["MuestraImporte"] = Money::fromDouble(importe);
        (*rs)["MuestraFecha"] = Date::fromSerial(45000 + day);
        rs->Update();
        rs->SetBookmark(*rs->LastModified());
        return rs->Get("MuestraId").toInt();
    }
    // Forward walks from MoveFirst until Eof, backward from MoveLast until Bof; either way the
    // cursor is left past an end.
    std::vector<std::string> Walk(Recordset& rs, bool forward) {
        std::vector<std::string> out;
        if (forward) {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out.push_back(rs["MuestraNombre"].toText());
        } else {
            for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) out.push_back(rs["MuestraNombre"].toText());
        }
        return out;
    }
    TempDir dir;
    std::unique_ptr<Database> db;
};

// By (group, name) the rows sort as (1,c), (1,z), (2,a), (2,b), which fixes both walk orders
// below.
TEST_F(DaoTest, WalksCompositeIndexWithDuplicatesBothWays) {
    Add(2, "b");
    Add(1, "z");
    Add(2, "a");
    Add(1, "c");
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA1");
    EXPECT_EQ(Walk(*rs, true), (std::vector<std::string>{"c", "z", "a", "b"}));
    EXPECT_EQ(Walk(*rs, false), (std::vector<std::string>{"b", "a", "z", "c"}));
    // Past the end, a step back returns to the last row.
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // Past the end there is no current row, so reading a field throws instead of returning the
    // last row.
    EXPECT_THROW(rs->Get("MuestraNombre"), DaoError);
    rs->MovePrevious();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "b");
}

// The cursor is opened before the rows exist, yet sees rows added through other cursors. A seek
// giving only the group lands on the first row of that group.
TEST_F(DaoTest, DuplicateKeysKeepInsertionOrder) {
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA1");
    for (const char* n : {"x1", "x2", "x3"}) Add(5, n);  // same group, names differ
    rs->Seek("=", {5});
    ASSERT_FALSE(rs->NoMatch());
    std::vector<std::string> seen;
    while (!rs->Eof() && rs->Get("MuestraGrupo").toInt() == 5) {
        seen.push_back(rs->Get("MuestraNombre").toText());
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"x1", "x2", "x3"}));
}

// Rows are (1,a), (1,c), (3,b). The trace for ">" {1,"c"} passes (1,c) and lands on (3,b). For "<"
// {3} it takes the last row before group 3, which is (1,c). For "<=" {9} it takes the last row of
// all, b. "=" {1,"C"} finds c, since text compares without case.
TEST_F(DaoTest, SeekOperatorsOnCompositeIndex) {
    Add(1, "a");
    Add(1, "c");
    Add(3, "b");
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA1");
    struct Case {
        const char* op;
        std::vector<Value> keys;
        const char* expect;  // nullptr: no match
    } cases[] = {
        {"=", {1}, "a"},         {"=", {1, "C"}, "c"},   {"=", {2}, nullptr},
        {">=", {1, "b"}, "c"},   {">=", {2}, "b"},       {">", {1, "c"}, "b"},
        {">", {3}, nullptr},     {"<=", {1, "b"}, "a"},  {"<=", {9}, "b"},
        {"<", {1, "a"}, nullptr}, {"<", {3}, "c"},
    };
    for (const auto& c : cases) {
        rs->Seek(c.op, c.keys);
        // Only the first key goes into the trace; it is enough to tell the cases apart together
        // with the operator.
        SCOPED_TRACE(std::string(c.op) + " " + c.keys[0].toText());
        if (!c.expect) {
            EXPECT_TRUE(rs->NoMatch());
        } else {
            ASSERT_FALSE(rs->NoMatch());
            EXPECT_EQ(rs->Get("MuestraNombre").toText(), c.expect);
        }
    }
}

// Dates are 45010, 45020 and 45030, walked latest first. Operators follow index order, not date
// order. So ">=" 45025 finds the first entry at or after the key in that order, the latest date
// not after it: d20. With 45005 no date qualifies. "<=" 45025 takes the last entry not after the
// key in index order: d30.
TEST_F(DaoTest, DescendingIndexSeeksInIndexOrder) {
    Add(0, "d10", 0, 10);
    Add(0, "d20", 0, 20);
    Add(0, "d30", 0, 30);
    auto rs = db->OpenTable("MUESTRA", "MUESTRAFECHAINV");
    EXPECT_EQ(Walk(*rs, true), (std::vector<std::string>{"d30", "d20", "d10"}));
    // ">=" on a descending index: the latest day not later than the key.
    rs->Seek(">=", {Date::fromSerial(45025)});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "d20");
    rs->MoveNext();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "d10");
    rs->Seek(">=", {Date::fromSerial(45005)});
    EXPECT_TRUE(rs->NoMatch());
    rs->Seek("<=", {Date::fromSerial(45025)});
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "d30");
}

// The deleted number b is not handed out again: the next row gets b + 1, and the one after gets b
// + 2.
TEST_F(DaoTest, AutoNumberReadBackAndNeverReused) {
    int64_t a = Add(1, "a");
    int64_t b = Add(1, "b");
    EXPECT_EQ(b, a + 1);
    auto rs = db->OpenTable("MUESTRA");
    rs->Seek("=", {b});
    rs->Delete();
    EXPECT_EQ(Add(1, "c"), b + 1);
    // AddNew does not move the cursor; LastModified finds the new row.
    rs->MoveFirst();
    // AddNew and Update from a cursor sitting on "a" leave it on "a"; only the LastModified
    // bookmark reaches the new row.
    rs->AddNew();
    rs->Set("MuestraNombre", "d");
    rs->Update();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");
    rs->SetBookmark(*rs->LastModified());
    EXPECT_EQ(rs->Get("MuestraId").toInt(), b + 2);
}

// "A" collides with "a" on the unique name index because it compares without case, and the refusal
// comes at Update.
TEST_F(DaoTest, RefusedValuesCarryEngineNumbers) {
    Add(1, "a");
    auto rs = db->OpenTable("MUESTRA");
    rs->AddNew();
    rs->Set("MuestraNombre", "A");  // unique index, compared without case
    try {
        rs->Update();
        FAIL() << "duplicate accepted";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), daoerr::kDuplicateKey);
    }
    rs->CancelUpdate();
    rs->AddNew();
    try {
        // The length check runs at Set, not at Update: 15 characters against a limit of 10.
        rs->Set("MuestraNombre", "demasiado largo");
        FAIL() << "long text accepted";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), daoerr::kFieldTooSmall);
    }
    rs->Set("MuestraNombre", "ñandú");  // five characters, more bytes
    // An unknown field name is refused even while a new row is pending.
    EXPECT_THROW(rs->Set("NoExiste", 1), DaoError);
    rs->CancelUpdate();
    // After CancelUpdate no AddNew or Edit is pending, so Set has nothing to write into.
    EXPECT_THROW(rs->Set("MuestraNombre", "x"), DaoError);  // no AddNew/Edit
}

TEST_F(DaoTest, OneCursorAddsManyRowsEachWithItsOwnValues) {
    // Rows added one after another through the same cursor, some with the
    // AutoNumber given, one refused in between, field names in any case, a
    // second cursor adding to the same table in between: every row is
    // stored with exactly its own values.
    auto rs = db->OpenTable("MUESTRA");
    auto other = db->OpenTable("MUESTRA", "IMUESTRA2");
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        rs->AddNew();
        // For i = 5, 15, 25 and 35 this gives ids 4995, 4985, 4975 and 4965.
        if (i % 10 == 5) rs->Set("MUESTRAID", 5000 - i);  // below the numbers handed out since
        // Odd rows name the field in lower case, so field lookup must ignore case.
        rs->Set(i % 2 ? "muestragrupo" : "MuestraGrupo", i % 7);
        // Lengths vary, so that a longer earlier text could show through.
        std::string name = "n" + std::to_string(i) + std::string(static_cast<size_t>((i * 3) % 8), 'x');
        rs->Set("MuestraNombre", name);
        rs->Set("MuestraImporte", Money::fromInt(i));
        rs->Update();
        names.push_back(name);
        // The refused row in the middle must not leak its values into the next row or count toward
        // the total.
        if (i == 20) {
            rs->AddNew();
            rs->Set("MuestraNombre", names[3]);  // duplicate of a unique key
            EXPECT_THROW(rs->Update(), DaoError);
            rs->CancelUpdate();
        }
        // This fires for i = 0, 13, 26 and 39, which is where the extra 4 rows in the expected
        // count come from.
        if (i % 13 == 0) {
            other->AddNew();
            other->Set("MuestraNombre", "o" + std::to_string(i));
            other->Update();
        }
    }
    EXPECT_EQ(rs->RecordCount(), 40 + 4);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Every name is distinct, so a seek on the unique index finds exactly the row written in
        // that loop turn.
        other->Seek("=", {names[static_cast<size_t>(i)]});
        ASSERT_FALSE(other->NoMatch());
        EXPECT_EQ(other->Get("MuestraGrupo").toInt(), i % 7);
        EXPECT_EQ(other->Get("MuestraImporte").toMoney(), Money::fromInt(i));
        if (i % 10 == 5) EXPECT_EQ(other->Get("MuestraId").toInt(), 5000 - i);
    }
}

// Rows are (2,a,45030), (1,b,45010) and (3,c,45020). After each SetIndex, seeks must use the new
// index's keys and order. On the descending date index, ">=" 45025 gives the latest date not after
// it, 45020 (c). ">=" 45035 gives 45030 (a).
TEST_F(DaoTest, RepeatedSeeksFollowTheIndexInUse) {
    Add(2, "a", 0, 30);
    Add(1, "b", 0, 10);
    Add(3, "c", 0, 20);
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA1");
    rs->Seek(">=", {2});
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");
    rs->Seek(">=", {3});
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "c");
    rs->SetIndex("MUESTRAFECHAINV");
    rs->Seek(">=", {Date::fromSerial(45025)});
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "c");
    rs->Seek(">=", {Date::fromSerial(45035)});
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");
    rs->SetIndex("IMUESTRA1");
    rs->Seek(">=", {2});
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");
    // No row has group 4; a failed seek leaves no current row.
    rs->Seek("=", {4});
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_FALSE(rs->HasCurrent());
}

// The edit moves "a" from group 1 to group 9, so it becomes the last row of the index. The cursor
// stays on it, and the next move runs past the end.
TEST_F(DaoTest, EditKeepsCursorOnRowAndScanSeesWrites) {
    Add(1, "a");
    Add(2, "b");
    Add(3, "c");
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA1");
    rs->MoveFirst();
    rs->Edit();
    rs->Set("MuestraGrupo", 9);  // moves the row to the end of the index
    rs->Update();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    // MoveFirst is now "b" (group 2); after its delete the cursor keeps its place, so the next
    // move lands on "c".
    rs->Delete();  // deletes "b"; the scan goes on after it
    rs->MoveNext();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "c");
}

TEST_F(DaoTest, DeleteLeavesNoCurrentRowButKeepsThePlace) {
    Add(1, "a");
    Add(1, "b");
    Add(1, "c");
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA2");
    rs->Seek("=", {"b"});
    ASSERT_FALSE(rs->NoMatch());
    rs->Delete();
    // Neither end is reached; the deleted row cannot be read or edited.
    EXPECT_FALSE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    // The unary plus turns each captureless lambda into a plain function pointer, so the braced
    // list has a single element type.
    for (auto op : {+[](Recordset& r) { r.Get("MuestraNombre"); }, +[](Recordset& r) { r.Edit(); },
                    +[](Recordset& r) { r.Delete(); }}) {
        try {
            op(*rs);
            ADD_FAILURE() << "the deleted row was still current";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), daoerr::kNoCurrentRecord);
        }
    }
    // From the deleted row's place, stepping back reaches the row before it.
    rs->MovePrevious();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");

    // Deleting the last row: the next move runs past the end.
    rs->MoveLast();
    rs->Delete();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // A move while already at Eof is an error, not a no-op.
    EXPECT_THROW(rs->MoveNext(), DaoError);

    // Deleting the only row left.
    rs->MoveFirst();
    rs->Delete();
    // With the table empty, stepping back from the deleted row's place reaches Bof, and MoveFirst
    // finds no row, so both ends are set.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    rs->MoveFirst();
    EXPECT_TRUE(rs->Eof() && rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(DaoTest, FailedSeekAndLastModifiedAfterAnEdit) {
    Add(1, "a");
    const int64_t b = Add(2, "b");
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA2");
    rs->Seek("=", {"zz"});
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_FALSE(rs->HasCurrent());
    EXPECT_THROW(rs->Get("MuestraNombre"), DaoError);
    // NoMatch belongs to the last seek only; moves leave it alone.
    rs->MoveFirst();
    // The earlier failed seek still reports NoMatch after the move.
    EXPECT_TRUE(rs->NoMatch());
    rs->Seek("=", {"B"});  // text keys compare without case
    ASSERT_FALSE(rs->NoMatch());
    rs->Edit();
    rs->Set("MuestraNombre", "bb");
    rs->Update();
    rs->MoveFirst();
    // The cursor was moved away first, so this proves the bookmark comes from the edit and not
    // from the current row.
    rs->SetBookmark(*rs->LastModified());
    EXPECT_EQ(rs->Get("MuestraId").toInt(), b);
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "bb");
}

// A Transaction left without Commit rolls back when its scope ends. The inner one discards only
// "b", and the committed outer one keeps "a" and "c".
TEST_F(DaoTest, TransactionsNestAndRollBack) {
    {
        Transaction outer(*db);
        Add(1, "a");
        {
            Transaction inner(*db);
            Add(1, "b");
        }  // inner rolled back
        Add(1, "c");
        outer.Commit();
    }
    {
        Transaction t(*db);
        Add(1, "d");
    }  // rolled back
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA2");
    EXPECT_EQ(Walk(*rs, true), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(db->TransactionDepth(), 0);
    // Once no transaction is open, committing one is refused.
    EXPECT_THROW(db->CommitTrans(), DaoError);
}

// Both values are bound as parameters. The name with a quote and comment marks is therefore stored
// and matched as plain text, and the Money parameter 2 admits only the 12.5 row.
TEST_F(DaoTest, QueryBindsParametersAndTypesColumns) {
    Add(1, "a", 12.5);
    Add(2, "b'--;", 1);
    auto q = db->Select("SELECT MuestraNombre, MuestraImporte FROM MUESTRA WHERE MuestraImporte > ?",
                        {Money::fromInt(2)});
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get("MuestraNombre").toText(), "a");
    EXPECT_EQ(q->Get(1).toMoney(), Money::fromDouble(12.5));
    q->MoveNext();
    EXPECT_TRUE(q->Eof());
    // Execute returns the number of rows it changed, here the one bound name.
    EXPECT_EQ(db->Execute("DELETE FROM MUESTRA WHERE MuestraNombre = ?", {"b'--;"}),
              1);
    EXPECT_EQ(db->OpenTable("MUESTRA")->RecordCount(), 1);
}

// A SELECT's statement is kept for the next query of the same text: two
// readers of one text at once each read their own rows, every run takes
// its own parameters, and a table made again with other types is read by
// its new types.
TEST_F(DaoTest, KeptQueriesReadTheirOwnRowsAndTheTablesCurrentTypes) {
    Add(1, "a", 1);
    Add(2, "b", 2);
    const std::string sql = "SELECT MuestraNombre, MuestraImporte FROM MUESTRA WHERE MuestraGrupo >= ? "
                            "ORDER BY MuestraNombre";
    for (int run = 0; run < 2; ++run) {
        // The inner query runs the same text while the outer one is still open, so a kept
        // statement must not be shared between them. Running twice makes the second pass reuse
        // what the first one kept.
        auto outer = db->Select(sql, {1});
        std::vector<std::string> seen;
        for (; !outer->Eof(); outer->MoveNext()) {
            auto inner = db->Select(sql, {2});
            ASSERT_FALSE(inner->Eof());
            seen.push_back(outer->Get(0).toText() + inner->Get(0).toText());
            EXPECT_EQ(inner->Get(1).toMoney(), Money::fromInt(2));
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"ab", "bb"}));
    }
    // With 3 no group qualifies; the kept statement must not carry over rows or parameters from
    // the runs above.
    EXPECT_TRUE(db->Select(sql, {3})->Eof());

    // The recreated table gives MuestraImporte the Double type, and the same query text must now
    // yield Double values rather than Money.
    db->DropTable("MUESTRA");
    TableDef other = SampleTable();
    other.fields[3].type = FieldType::Double;
    db->CreateTable(other);
    db->Execute("INSERT INTO MUESTRA (MuestraGrupo, MuestraNombre, MuestraImporte) VALUES (1, 'c', 2.5)");
    auto q = db->Select(sql, {1});
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->Get(1).kind(), Value::Kind::Double);
    EXPECT_EQ(q->Get(1).toDouble(), 2.5);
}

// A scan reads each field of its row when first asked for, yet the row is
// the one the move reached: a write to it afterwards does not show, the
// place survives deletes and the end of the table, and a unique index's
// keys alone carry the scan on.
TEST_F(DaoTest, FieldsReadLateAreTheRowAsTheMoveFoundIt) {
    for (const char* n : {"a", "b", "c", "d", "e"}) Add(1, n, 1);
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA2");
    // A freshly opened cursor stands on the first row, so one move reaches "b".
    rs->MoveNext();
    ASSERT_EQ(rs->Get("MuestraNombre").toText(), "b");
    rs->MoveNext();  // on "c", nothing read yet
    // This write goes through the connection, not the cursor; the cursor still reports 1 because
    // the row is the one its move found.
    db->Execute("UPDATE MUESTRA SET MuestraImporte = ? WHERE MuestraNombre = 'c'", {Money::fromInt(99)});
    EXPECT_EQ(rs->Get("MuestraImporte").toMoney(), Money::fromInt(1));
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "c");
    rs->MoveNext();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "d");
    // After "d" is deleted, the next move reaches "e", and one more runs past the end, with "e"
    // never read. Stepping back must still find "e" from its index keys.
    rs->Delete();
    rs->MoveNext();
    rs->MoveNext();  // past "e" without reading it
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "e");
    EXPECT_EQ(rs->Get("MuestraGrupo").toInt(), 1);
    // Stepping back from "e" skips the deleted "d" and edits "c".
    rs->MovePrevious();
    rs->Edit();
    rs->Set("MuestraImporte", Money::fromInt(7));
    rs->Update();
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "c");
    EXPECT_EQ(rs->Get("MuestraImporte").toMoney(), Money::fromInt(7));
    EXPECT_EQ(Walk(*rs, true), (std::vector<std::string>{"a", "b", "c", "e"}));
    EXPECT_EQ(Walk(*rs, false), (std::vector<std::string>{"e", "c", "b", "a"}));
}

// A file holding a plain index under the name of a unique one (made
// elsewhere) is walked by its keys and row ids: no row of a repeated key is
// skipped.
TEST_F(DaoTest, AWalkOnAnIndexTheFileHoldsAsPlainKeepsRepeatedKeys) {
    // The unique index is replaced by a plain one of the same name, so the file holds repeated
    // names under it. The walk must still return all three "x" rows.
    db->Execute("DROP INDEX IMUESTRA2");
    db->Execute("CREATE INDEX IMUESTRA2 ON MUESTRA (MuestraNombre)");
    for (const char* n : {"x", "y", "x", "x"}) db->Execute("INSERT INTO MUESTRA (MuestraNombre) VALUES (?)", {n});
    auto rs = db->OpenTable("MUESTRA", "IMUESTRA2");
    EXPECT_EQ(Walk(*rs, true), (std::vector<std::string>{"x", "x", "x", "y"}));
    EXPECT_EQ(Walk(*rs, false), (std::vector<std::string>{"y", "x", "x", "x"}));
}

class LockTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        Add(1, "a");
        // The second connection opens the same file, so its transactions lock out db.
        other = Database::OpenScratch(dir.file("scratch.db"));
        // The short policy durations let a lock that never clears fail within a fraction of a
        // second.
        lock_wait::LockPolicy() = {std::chrono::milliseconds(5), std::chrono::milliseconds(200)};
    }
    // The policy goes back to its default, and the hook back to one that really sleeps, because
    // tests replace it with a counter.
    void TearDown() override {
        lock_wait::LockPolicy() = {};
        lock_wait::SetLockWaitHook([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); });
    }
    std::unique_ptr<Database> other;
};

// BEGIN IMMEDIATE holds the write lock for the whole test. EditRecord gives up with a lock error
// and leaves the cursor out of edit mode.
TEST_F(LockTest, LockThatNeverClearsEndsInReportedFailure) {
    other->Execute("BEGIN IMMEDIATE");
    auto rs = db->OpenTable("MUESTRA");
    try {
        lock_wait::EditRecord(*rs);
        FAIL() << "edit succeeded under a lock";
    } catch (const DaoError& e) {
        EXPECT_TRUE(IsLockError(e.number()));
    }
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    other->Execute("ROLLBACK");
}

TEST_F(LockTest, LockThatClearsIsWaitedOutAndFlagged) {
    other->Execute("BEGIN IMMEDIATE");
    int waits = 0;
    // The lock is released during the second wait, so the retry that follows succeeds.
    lock_wait::SetLockWaitHook([&](std::chrono::milliseconds) {
        if (++waits == 2) other->Execute("ROLLBACK");
    });
    auto rs = db->OpenTable("MUESTRA");
    // The true result flags that a lock had to be waited out. The later call, with nothing locked,
    // returns false.
    EXPECT_TRUE(lock_wait::EditRecord(*rs));
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::Edit);
    rs->Set("MuestraGrupo", 4);
    rs->Update();
    EXPECT_FALSE(lock_wait::EditRecord(*rs));
    rs->CancelUpdate();
}

// Edit remembers the row as read. The other connection's change to the group makes Update refuse
// with kChangedByOther rather than overwrite it.
TEST_F(LockTest, RowChangedByAnotherConnectionIsNotWritten) {
    auto rs = db->OpenTable("MUESTRA");
    rs->Edit();
    other->Execute("UPDATE MUESTRA SET MuestraGrupo = 7");
    rs->Set("MuestraNombre", "mio");
    try {
        rs->Update();
        FAIL() << "overwrote another user's change";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), daoerr::kChangedByOther);
    }
    rs->CancelUpdate();
    // Refresh rereads the row, showing the other connection's group and the name this cursor never
    // wrote.
    rs->Refresh();
    EXPECT_EQ(rs->Get("MuestraGrupo").toInt(), 7);
    EXPECT_EQ(rs->Get("MuestraNombre").toText(), "a");
}

// A lock met while reading is no refused update: the box of the error
// translation says the data could not be read; a write keeps its words.
TEST_F(LockTest, ALockMetWhileReadingSaysTheDataCouldNotBeRead) {
    // BEGIN EXCLUSIVE blocks even reading. Each case expects kLocked, with the read text for the
    // query and the cursor and the write text for the update. It also expects HandleError to show
    // the fixed prefix before that text. The says member refers to read and write, which outlive
    // the cases array.
    std::vector<std::string> shown;
    auto prev = SetMessageHandler([&](const std::string& t, MsgButtons, MsgIcon, const std::string&) {
        shown.push_back(t);
        return MsgAnswer::Ok;
    });
    other->Execute("BEGIN EXCLUSIVE");
    const std::string read = "No se pudieron leer los datos; están bloqueados por otro usuario.";
    const std::string write = "No se pudo actualizar; el registro está bloqueado por otro usuario.";
    struct Case {
        const char* what;
        std::function<void()> work;
        const std::string& says;
    } cases[] = {
        {"a query", [&] { db->Select("SELECT MuestraNombre FROM MUESTRA WHERE MuestraGrupo = ?", {Value(1)}); },
         read},
        {"a cursor", [&] { db->OpenTable("MUESTRA", "IMUESTRA1"); }, read},
        {"a write", [&] { db->Execute("UPDATE MUESTRA SET MuestraGrupo = 2"); }, write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        try {
            c.work();
            ADD_FAILURE() << "no lock met";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), daoerr::kLocked);
            EXPECT_EQ(e.description(), c.says);
            db_errors::HandleError(e);
        }
        EXPECT_EQ(shown, std::vector<std::string>{"Error No.  3260 : " + c.says});
    }
    other->Execute("ROLLBACK");
    SetMessageHandler(prev);
}

// TranslateError reads LastErrorNumber and LastErrorText, writes status and returns a result, and
// clears the text after each call. Per the table, 0 is silent. 76 and 481 are silent too, set
// status to -10 and return -11. 3022 gets a fixed text. 2004 and 3197 ask with YesNo, answered No
// by the handler. 1001 and 1200 show the bare text, and other numbers show it after the "Error
// No." prefix.
TEST(ErrorTranslation, MessagesFollowTheTable) {
    struct Shown {
        std::string text;
        MsgButtons buttons;
    };
    std::vector<Shown> shown;
    auto prev = SetMessageHandler([&](const std::string& t, MsgButtons b, MsgIcon icon, const std::string& title) {
        shown.push_back({t, b});
        EXPECT_EQ(icon, MsgIcon::None);
        EXPECT_EQ(title, kAppTitle);
        return MsgAnswer::No;
    });
    bool ended = false;
    db_errors::SetEndProgramHandler([&] { ended = true; });
    struct Case {
        int number;
        int status;
        int result;
        const char* message;  // nullptr: nothing shown
        MsgButtons buttons;
    } cases[] = {
        {0, 0, 0, nullptr, MsgButtons::Ok},
        {76, -10, -11, nullptr, MsgButtons::Ok},
        {481, -10, -11, nullptr, MsgButtons::Ok},
        {3022, 3022, 3022, "Ya existe el registro", MsgButtons::Ok},
        {2004, 2004, 2004, "Transaction Log Is Full, must commit or rollback", MsgButtons::YesNo},
        {3197, 3197, 3197, "Los datos fueron modificados por otro usuario (%1).Descarta modificaciones",
         MsgButtons::YesNo},
        {1001, 1001, 1001, "texto", MsgButtons::Ok},
        {1200, 1200, 1200, "texto", MsgButtons::Ok},
        {1201, 1201, 1201, "Error No.  1201 : texto", MsgButtons::Ok},
        {3078, 3078, 3078, "Error No.  3078 : texto", MsgButtons::Ok},
        {-5, -5, -5, "Error No. -5 : texto", MsgButtons::Ok},
    };
    for (const auto& c : cases) {
        shown.clear();
        db_errors::LastErrorNumber() = c.number;
        db_errors::LastErrorText() = "texto";
        int status = 99;
        EXPECT_EQ(db_errors::TranslateError(status), c.result) << c.number;
        EXPECT_EQ(status, c.status) << c.number;
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u) << c.number;
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].buttons, c.buttons) << c.number;
        } else {
            EXPECT_TRUE(shown.empty()) << c.number;
        }
        EXPECT_TRUE(db_errors::LastErrorText().empty());
        EXPECT_FALSE(ended) << c.number;
    }

    // A pending error is noted first; a text already noted by the handler wins.
    shown.clear();
    db_errors::LastErrorNumber() = 0;
    db_errors::LastErrorText() = "";
    DaoError pending(daoerr::kTableNotFound, "no existe la tabla");
    int status = 0;
    EXPECT_EQ(db_errors::TranslateError(status, &pending), daoerr::kTableNotFound);
    EXPECT_EQ(db_errors::LastErrorNumber(), daoerr::kTableNotFound);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Error No.  3078 : no existe la tabla");
    db_errors::LastErrorText() = "anotado";
    db_errors::TranslateError(status, &pending);
    EXPECT_EQ(shown.back().text, "Error No.  3078 : anotado");

    // 1060 lies in 1001..1200 but ends the program after its message.
    shown.clear();
    db_errors::LastErrorNumber() = 1060;
    db_errors::LastErrorText() = "fin";
    db_errors::TranslateError(status);
    EXPECT_TRUE(ended);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "fin");
    db_errors::LastErrorNumber() = 0;
    db_errors::SetEndProgramHandler([] { std::exit(1); });
    SetMessageHandler(prev);
}

// The engine's codes, primary or extended, in the user's words: what the
// disk, the file or another program did; a fault of the statement itself has
// none, and keeps the engine's text of it.
TEST(ErrorTranslation, TheEngineCodesAreSaidInTheUsersWords) {
    const std::string full = "no hay espacio suficiente en el disco";
    const std::string readOnly = "el archivo o su carpeta es de solo lectura";
    const std::string io = "error de lectura o escritura en el disco";
    const std::string busy = "la base de datos está en uso por otro programa";
    const std::string locked = "la base de datos está bloqueada por otra operación";
    const std::string damaged = "el archivo está dañado";
    const std::string memory = "no hay memoria suficiente";
    const std::string cantOpen = "no se puede abrir el archivo o no existe su carpeta";
    const std::string unfinished =
        "junto al archivo quedaron cambios sin terminar de una escritura interrumpida, que hay que deshacer "
        "antes de leerlo";
    const struct Case {
        int code;
        std::string text;
    } cases[] = {
        {SQLITE_FULL, full},
        {SQLITE_READONLY, readOnly},
        {SQLITE_READONLY_DIRECTORY, readOnly},
        // A journal a connection reading only may not play back: nothing is
        // read-only.
        {SQLITE_READONLY_ROLLBACK, unfinished},
        {SQLITE_READONLY_RECOVERY, unfinished},
        {SQLITE_READONLY_DBMOVED, "el archivo se movió o se borró mientras estaba abierto"},
        {SQLITE_IOERR, io},
        {SQLITE_IOERR_WRITE, io},
        {SQLITE_IOERR_FSYNC, io},
        {SQLITE_IOERR_SHORT_READ, io},
        {SQLITE_IOERR_NOMEM, memory},
        {SQLITE_BUSY, busy},
        {SQLITE_BUSY_SNAPSHOT, busy},
        {SQLITE_LOCKED, locked},
        {SQLITE_LOCKED_SHAREDCACHE, locked},
        {SQLITE_CORRUPT, damaged},
        {SQLITE_CORRUPT_INDEX, damaged},
        {SQLITE_NOTADB, "el archivo no es una base de datos"},
        {SQLITE_PERM, "no hay permiso para usar el archivo"},
        {SQLITE_CANTOPEN, cantOpen},
        {SQLITE_CANTOPEN_ISDIR, cantOpen},
        {SQLITE_NOMEM, memory},
        {SQLITE_PROTOCOL, "no se pudo bloquear la base de datos"},
        {SQLITE_NOLFS, "el archivo es demasiado grande para este sistema"},
        {SQLITE_INTERRUPT, "la operación se interrumpió"},
        {SQLITE_ABORT_ROLLBACK, "la operación se interrumpió"},
        // Faults of the statement.
        {SQLITE_ERROR, ""},
        {SQLITE_CONSTRAINT_UNIQUE, ""},
        {SQLITE_TOOBIG, ""},
        {SQLITE_MISMATCH, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineReason(c.code), c.text) << c.code;
        if (!c.text.empty()) {
            EXPECT_EQ(EngineFailure(nullptr, c.code), c.text) << c.code;
        }
    }
    auto db = Database::OpenInMemory();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db->handle(), "SELECT * FROM NADA", -1, &st, nullptr);
    EXPECT_EQ(EngineFailure(db->handle(), rc), "no such table: NADA");
}

// A write the disk cannot take (the engine's page limit stands for a full
// disk) is said in Spanish in the translation's box.
TEST(ErrorTranslation, AWriteOnAFullDiskIsSaidInSpanish) {
    TempDir dir;
    auto db = Database::Open(dir.file("VN_DATA.MDB"));
    // Limiting the file to one page makes the engine report a full disk once the inserts outgrow
    // it.
    ASSERT_EQ(sqlite3_exec(db->handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<std::string> shown;
    auto prev = SetMessageHandler([&](const std::string& t, MsgButtons, MsgIcon, const std::string&) {
        shown.push_back(t);
        return MsgAnswer::Ok;
    });
    try {
        Transaction tx(*db);
        for (int i = 1; i <= 2000; ++i)
            db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (?, ?)",
                        {Value(i), Value(std::string(8, 'A'))});
        tx.Commit();
        ADD_FAILURE() << "the disk took it all";
    } catch (const DaoError& e) {
        // HandleError must show the prefix, then the general database wording, then the full-disk
        // reason.
        db_errors::HandleError(e);
    }
    SetMessageHandler(prev);
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Error No.  3146 : Error de la base de datos: no hay espacio suficiente en el disco"});
}

// A plain text file under the database name is refused with kNotADatabase, and the description
// names the path.
TEST(DatabaseOpen, RefusesAFileThatIsNotOurs) {
    TempDir dir;
    std::string path = dir.file("VN_DATA.MDB");
    {
        std::ofstream f(path);
        f << "esto no es una base de datos";
    }
    try {
        Database::Open(path);
        FAIL() << "opened a text file";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), daoerr::kNotADatabase);
        EXPECT_NE(e.description().find(path), std::string::npos);
    }
}

// A full or failing disk while a database is made is said as what it is,
// never as a file that is not the program's.
TEST(DatabaseOpen, ADiskThatTakesNoMoreIsNotCalledAForeignFile) {
    TempDir dir;
    const std::string path = dir.file("VN_DATA.MDB");
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ means a write past the size limit fails with an error instead of ending the
    // process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16384;  // the schema needs more
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string said;
    try {
        Database::Open(path, Database::OpenMode::CreateIfMissing);
    } catch (const DaoError& e) {
        said = e.description();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_FALSE(said.empty()) << "the database was made";
    EXPECT_EQ(said.find("no es una base de datos"), std::string::npos) << said;
    EXPECT_NE(said.find("disco"), std::string::npos) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
}

}  // namespace
}  // namespace kodavi
