// Rates of the data layer's Seek+read and AddNew+Update against the same work
// done directly through prepared sqlite3 statements, in one run.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "runtime/dao.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;

namespace {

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

double Seconds(Clk::time_point a) { return std::chrono::duration<double>(Clk::now() - a).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::stoi(argv[1]) : 50000;
    auto dir = std::filesystem::temp_directory_path() / ("kodavi-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);

    // --- the layer
    auto db = Database::OpenScratch((dir / "layer.db").string());
    db->Execute("PRAGMA journal_mode=DELETE");
    db->Execute("PRAGMA synchronous=FULL");
    db->CreateTable(BenchTable());
    auto t0 = Clk::now();
    {
        Transaction tx(*db);
        auto rs = db->OpenTable("CALLES");
        for (int i = 0; i < n; ++i) {
            rs->AddNew();
            rs->Set("ProCod", "V");
            rs->Set("LocCod", i % 300);
            rs->Set("CalCod", i);
            rs->Set("CalDescripcion", "CALLE NUMERO " + std::to_string(i));
            rs->Set("CalImporte", Money::fromInt(i));
            rs->Update();
        }
        tx.Commit();
    }
    double layerInsert = Seconds(t0);
    t0 = Clk::now();
    int64_t sum = 0;
    {
        auto rs = db->OpenTable("CALLES", "ICALLES1");
        for (int i = 0; i < n; ++i) {
            rs->Seek("=", {"V", i % 300, i});
            if (!rs->NoMatch()) sum += rs->Get("CalImporte").toMoney().raw() + rs->Get("CalDescripcion").toText().size();
        }
    }
    double layerSeek = Seconds(t0);
    t0 = Clk::now();
    int64_t walked = 0;
    {
        auto rs = db->OpenTable("CALLES", "ICALLES1");
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) walked += rs->Get("CalCod").toInt() >= 0;
    }
    double layerWalk = Seconds(t0);

    // --- direct prepared statements
    sqlite3* raw = nullptr;
    sqlite3_open((dir / "direct.db").string().c_str(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                      "CREATE TABLE CALLES (CalId INTEGER PRIMARY KEY AUTOINCREMENT, ProCod TEXT NOT NULL DEFAULT '' COLLATE NOCASE,"
                      " LocCod INTEGER NOT NULL DEFAULT 0, CalCod INTEGER NOT NULL DEFAULT 0,"
                      " CalDescripcion TEXT NOT NULL DEFAULT '' COLLATE NOCASE, CalImporte INTEGER NOT NULL DEFAULT 0);"
                      "CREATE UNIQUE INDEX ICALLES1 ON CALLES (ProCod, LocCod, CalCod);",
                 nullptr, nullptr, nullptr);
    t0 = Clk::now();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO CALLES (ProCod, LocCod, CalCod, CalDescripcion, CalImporte) VALUES (?,?,?,?,?)", -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        std::string d = "CALLE NUMERO " + std::to_string(i);
        sqlite3_bind_text(ins, 1, "V", 1, SQLITE_STATIC);
        sqlite3_bind_int(ins, 2, i % 300);
        sqlite3_bind_int(ins, 3, i);
        sqlite3_bind_text(ins, 4, d.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 5, int64_t(i) * 10000);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    double directInsert = Seconds(t0);
    t0 = Clk::now();
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(raw, "SELECT rowid, * FROM CALLES WHERE ProCod = ? AND LocCod = ? AND CalCod = ? LIMIT 1", -1, &sel, nullptr);
    int64_t sum2 = 0;
    for (int i = 0; i < n; ++i) {
        sqlite3_bind_text(sel, 1, "V", 1, SQLITE_STATIC);
        sqlite3_bind_int(sel, 2, i % 300);
        sqlite3_bind_int(sel, 3, i);
        if (sqlite3_step(sel) == SQLITE_ROW)
            sum2 += sqlite3_column_int64(sel, 6) + std::string(reinterpret_cast<const char*>(sqlite3_column_text(sel, 5))).size();
        sqlite3_reset(sel);
    }
    sqlite3_finalize(sel);
    double directSeek = Seconds(t0);
    sqlite3_close(raw);
    std::filesystem::remove_all(dir);

    auto rate = [&](double s) { return n / s; };
    std::printf("rows: %d (checks %lld %lld %lld)\n", n, (long long)sum, (long long)sum2, (long long)walked);
    std::printf("%-26s %12s %12s %8s\n", "operation", "layer/s", "direct/s", "ratio");
    std::printf("%-26s %12.0f %12.0f %8.2f\n", "AddNew+Update (1 tx)", rate(layerInsert), rate(directInsert), directInsert / layerInsert);
    std::printf("%-26s %12.0f %12.0f %8.2f\n", "Seek(=)+read", rate(layerSeek), rate(directSeek), directSeek / layerSeek);
    std::printf("%-26s %12.0f %12s\n", "MoveNext walk", rate(layerWalk), "-");
    return 0;
}
