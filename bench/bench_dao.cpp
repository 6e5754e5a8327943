// The data layer against the same work done directly through prepared
// sqlite3 statements: AddNew+Update in one transaction, Seek(=)+read and a
// MoveNext walk along an index.
//
//   bench_dao [rows] [runs]
//
// Both sides use the very table the layer creates (its AutoNumber key, its
// unique indexes, its length checks), on files opened alike; the runs
// alternate between the two sides after one warm-up round, and each figure is
// the ratio of the medians (direct time / layer time: 1.0 is as fast as raw
// SQLite). Targets: inserts 0.75 or more, seeks and the walk 0.8 or more.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_report.h"
#include "runtime/database/dao.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Describes the one table both sides of the benchmark write. CalId is left for the layer to
// number. ProCod holds one character, which fits the "V" both sides store. ICALLES1 covers the
// three columns that Seek matches and that the walk orders by.
TableDef BenchTable() {
    TableDef t;
    t.name = "CALLES";
    t.fields = {{"CalId", FieldType::AutoNumber, 0}, {"ProCod", FieldType::Text, 1},
                {"LocCod", FieldType::Int32, 0},     {"CalCod", FieldType::Int32, 0},
                {"CalDescripcion", FieldType::Text, 50}, {"CalImporte", FieldType::Currency, 0}};
    t.indexes = {{"ICALLES", {{"CalId"}}, true, true},
                 {"ICALLES1", {{"ProCod"}, {"LocCod"}, {"CalCod"}}, false, true}};
    return t;
}

// Elapsed seconds since `a` on the steady clock, so wall-clock adjustments cannot skew a phase.
double Seconds(Clk::time_point a) { return std::chrono::duration<double>(Clk::now() - a).count(); }

// A fresh file holding the layer's table, opened as the program's files are.
std::unique_ptr<Database> FreshTable(const fs::path& file) {
    // Deleting the previous round's file makes every round start from an empty table rather than
    // one holding the last round's n rows.
    fs::remove(file);
    auto db = Database::OpenScratch(file.string());
    // Direct also builds its file through this function, so both sides commit under the same
    // journal mode and fsync setting.
    db->Execute("PRAGMA journal_mode=DELETE");
    db->Execute("PRAGMA synchronous=FULL");
    db->CreateTable(BenchTable());
    return db;
}

// Seconds spent in each of the three phases of one round on one side.
struct Times {
    double insert = 0, seek = 0, walk = 0;
    int64_t check = 0;  // what was read, so that both sides are seen to agree
};

// Inserts n rows in one transaction, then does n equality seeks on ICALLES1, then walks the whole
// index. Each phase is timed separately, and `check` gathers values read in the seek and walk
// phases.
Times Layer(const fs::path& file, int n) {
    Times t;
    auto db = FreshTable(file);
    auto t0 = Clk::now();
    {
        // The commit happens inside this scope, before the clock is read, so the insert figure
        // includes the final commit.
        Transaction tx(*db);
        auto rs = db->OpenTable("CALLES");
        for (int i = 0; i < n; ++i) {
            rs->AddNew();
            rs->Set("ProCod", "V");
            // The key (V, i % 300, i) differs for every i, so each later seek has exactly one
            // match. For example, i = 305 gives (V, 5, 305).
            rs->Set("LocCod", i % 300);
            rs->Set("CalCod", i);
            rs->Set("CalDescripcion", "CALLE NUMERO " + std::to_string(i));
            // Direct binds i * 10000 for this column, so the check sums agree only while
            // Money::fromInt(i).raw() equals that product.
            rs->Set("CalImporte", Money::fromInt(i));
            rs->Update();
        }
        tx.Commit();
    }
    t.insert = Seconds(t0);
    t0 = Clk::now();
    {
        auto rs = db->OpenTable("CALLES", "ICALLES1");
        for (int i = 0; i < n; ++i) {
            rs->Seek("=", {"V", i % 300, i});
            if (!rs->NoMatch())
                t.check += rs->Get("CalImporte").toMoney().raw() + rs->Get("CalDescripcion").toText().size();
        }
    }
    t.seek = Seconds(t0);
    t0 = Clk::now();
    {
        auto rs = db->OpenTable("CALLES", "ICALLES1");
        // Sums CalCod over all rows: 0 + 1 + ... + (n - 1). For n = 50000 that is 1249975000.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) t.check += rs->Get("CalCod").toInt();
    }
    t.walk = Seconds(t0);
    return t;
}

// SQLITE_DONE and SQLITE_ROW count as success because sqlite3_step returns them. Any other code
// prints the connection's message and ends the process with status 2.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

Times Direct(const fs::path& file, int n) {
    Times t;
    // `owner` keeps the connection open for the whole function, and `raw` only borrows its handle.
    // The table therefore has exactly the layer's schema.
    auto owner = FreshTable(file);
    sqlite3* raw = owner->handle();
    auto t0 = Clk::now();
    // One explicit transaction around all inserts, matching the layer's Transaction, so both sides
    // pay one commit.
    Check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
    sqlite3_stmt* ins = nullptr;
    // CalId is left out of the column list, so the table's AutoNumber key is assigned just as
    // AddNew does on the layer side.
    Check(sqlite3_prepare_v2(raw,
                             "INSERT INTO CALLES (ProCod, LocCod, CalCod, CalDescripcion, CalImporte) "
                             "VALUES (?,?,?,?,?)",
                             -1, &ins, nullptr),
          raw);
    for (int i = 0; i < n; ++i) {
        std::string d = "CALLE NUMERO " + std::to_string(i);
        // SQLITE_STATIC is enough for a string literal. The description at the next binds uses
        // SQLITE_TRANSIENT because `d` is destroyed at the end of each iteration.
        sqlite3_bind_text(ins, 1, "V", 1, SQLITE_STATIC);
        sqlite3_bind_int(ins, 2, i % 300);
        sqlite3_bind_int(ins, 3, i);
        sqlite3_bind_text(ins, 4, d.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 5, int64_t(i) * 10000);
        Check(sqlite3_step(ins), raw);
        // Reset lets the same prepared statement run again. Its bindings stay in place and are
        // overwritten on the next pass.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    t.insert = Seconds(t0);

    t0 = Clk::now();
    sqlite3_stmt* sel = nullptr;
    // With the columns in the order BenchTable lists them, the result is rowid, CalId, ProCod,
    // LocCod, CalCod, CalDescripcion, CalImporte. That is why column 6 is read as the amount and
    // column 5 as the text. ORDER BY with LIMIT 1 takes the first match in index order, as Seek
    // does.
    Check(sqlite3_prepare_v2(raw,
                             "SELECT rowid, * FROM CALLES WHERE ProCod = ? AND LocCod = ? AND CalCod = ? "
                             "ORDER BY ProCod, LocCod, CalCod, rowid LIMIT 1",
                             -1, &sel, nullptr),
          raw);
    for (int i = 0; i < n; ++i) {
        sqlite3_bind_text(sel, 1, "V", 1, SQLITE_STATIC);
        sqlite3_bind_int(sel, 2, i % 300);
        sqlite3_bind_int(sel, 3, i);
        if (sqlite3_step(sel) == SQLITE_ROW)
            t.check += sqlite3_column_int64(sel, 6) +
                       std::string(reinterpret_cast<const char*>(sqlite3_column_text(sel, 5))).size();
        sqlite3_reset(sel);
    }
    sqlite3_finalize(sel);
    t.seek = Seconds(t0);

    t0 = Clk::now();
    sqlite3_stmt* walk = nullptr;
    // This order matches ICALLES1 with rowid as the tie-break, so rows come in the same sequence
    // as the layer's MoveNext walk. Column 4 is CalCod.
    Check(sqlite3_prepare_v2(raw, "SELECT rowid, * FROM CALLES ORDER BY ProCod, LocCod, CalCod, rowid", -1, &walk,
                             nullptr),
          raw);
    while (sqlite3_step(walk) == SQLITE_ROW) t.check += sqlite3_column_int64(walk, 4);
    sqlite3_finalize(walk);
    t.walk = Seconds(t0);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or non-positive argument makes atoi yield 0 or less, which std::max lifts to
    // 1.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    // The process id in the directory name keeps concurrent runs from sharing files.
    auto dir = fs::temp_directory_path() / ("kodavi-bench-dao-" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::vector<double> li, di, ls, ds, lw, dw;
    int64_t layerCheck = 0, directCheck = 0;
    // In C++, -1 % 2 is -1, which is true, so the warm-up runs the layer first. Round 0 then runs
    // direct first, round 1 the layer first, and so on.
    for (int r = -1; r < runs; ++r) {  // round -1 warms up and is not counted
        Times l, d;
        if (r % 2) {
            l = Layer(dir / "layer.db", n);
            d = Direct(dir / "direct.db", n);
        } else {
            d = Direct(dir / "direct.db", n);
            l = Layer(dir / "layer.db", n);
        }
        // Only the last round's sums survive to be compared. Every round reads the same n rows, so
        // each round yields the same sums.
        layerCheck = l.check;
        directCheck = d.check;
        if (r < 0) continue;
        li.push_back(l.insert), di.push_back(d.insert);
        ls.push_back(l.seek), ds.push_back(d.seek);
        lw.push_back(l.walk), dw.push_back(d.walk);
    }
    fs::remove_all(dir);
    if (layerCheck != directCheck) {
        std::fprintf(stderr, "the two sides read different data (%lld, %lld)\n", (long long)layerCheck,
                     (long long)directCheck);
        return 1;
    }

    using bench::Median;
    // Converts a median time into rows per second, guarding against a zero time.
    auto rate = [&](double s) { return s > 0 ? n / s : 0.0; };
    std::printf("rows: %d, runs: %d each side after a warm-up (medians)\n", n, runs);
    std::printf("%-26s %12s %12s %8s\n", "operation", "layer/s", "direct/s", "ratio");
    // `name` labels the printed table and `measure` labels the ratio line. The two differ only for
    // the walk.
    const struct {
        const char* name;
        const char* measure;  // the name of the RATIO line
        const std::vector<double>& layer;
        const std::vector<double>& direct;
        const char* target;
    } rows[] = {{"AddNew+Update (1 tx)", "AddNew+Update (1 tx)", li, di, ">= 0.75"},
                {"Seek(=)+read", "Seek(=)+read", ls, ds, ">= 0.80"},
                {"MoveNext walk", "walk time direct / layer", lw, dw, ">= 0.80"}};
    // The ratio is direct time over layer time. For example, 0.8 s direct against 1.0 s for the
    // layer prints 0.80, which meets the 0.80 target.
    for (const auto& row : rows)
        std::printf("%-26s %12.0f %12.0f %8.2f\n", row.name, rate(Median(row.layer)), rate(Median(row.direct)),
                    Median(row.direct) / Median(row.layer));
    for (const auto& row : rows)
        bench::PrintRatio("bench_dao", row.measure, Median(row.direct) / Median(row.layer), runs, row.target);
    return 0;
}
