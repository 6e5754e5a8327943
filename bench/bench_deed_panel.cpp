// Opening a stored declaration of 20 acts, 10 properties and 10 parties in
// the deed panel for modification and confirming it again (overwrite
// accepted), through the scripted screen host, side by side with what the
// deed store does for the same work alone: load the declaration into the
// working tables and save it again in place of the stored one. Runs are
// interleaved; the figure is the ratio of the medians. What the panel adds
// is mostly its three grids (their work tables made at opening and filled
// after the load and after the save) and the parties check, which writes
// the parties' closed flags before the save.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "bench_report.h"
#include "deeds/deed_store.h"
#include "deeds/deed_panel.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "support/calc_fixtures.h"
#include "support/program_questions.h"
#include "support/scripted_host.h"

// The scripted host's check of the program's questions: without the test
// framework, a question off the list is told on standard error.
void kodavi::testing::ReportQuestionProblem(const std::string& problem) {
    std::fprintf(stderr, "bench_deed_panel: %s\n", problem.c_str());
}

using namespace kodavi;
using namespace kodavi::deed_fixtures;
using Clk = std::chrono::steady_clock;

namespace {

double Ms(Clk::time_point a) {
    return std::chrono::duration<double, std::milli>(Clk::now() - a).count();
}

int Fail(const char* what) {
    std::fprintf(stderr, "bench_deed_panel: %s failed\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::stoi(argv[1]) : 21;
    auto dir = std::filesystem::temp_directory_path() /
               ("kodavi-bench-panel-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("TEMP", dir.string().c_str(), 1);
    FixedClock clock(testing::Ymd(2024, 4, 15));
    Program().database = Database::Open((dir / "VN_DATA.MDB").string());
    Database& db = *Program().database;
    {
        Transaction tx(db);
        AddPartyReferences(db);
        testing::LoadCalendar(db);
        testing::LoadInterestTable(db);
        testing::AddParametersRow(db, 1);
        db.Execute("UPDATE PARAMETROS SET ParametrosAgente = ?, ParametrosParmFecha = ?",
                   {Value(Money::fromInt(1)), Value(testing::Ymd(2024, 1, 2))});
        FillWorkingDeed(db, 10, 10, 20);
        tx.Commit();
    }
    Money panelKey, storeKey;
    std::string answer;
    deed_save::Execute(db, panelKey, SampleHeader(), answer);
    if (answer != "T") return Fail("first save");
    deed_save::Execute(db, storeKey, SampleHeader(), answer);
    if (answer != "T") return Fail("second save");

    testing::ScriptedHost host;
    // As the program runs (synchronous=FULL), then with synchronous=OFF for
    // both sides, which shows what the code itself costs.
    double panelMs[2] = {}, storeMs[2] = {};
    const char* syncs[] = {"FULL", "OFF"};
    for (int pass = 0; pass < 2; ++pass) {
        db.Execute(std::string("PRAGMA synchronous=") + syncs[pass]);
        std::vector<double> panel, store;
        for (int r = 0; r < runs + 1; ++r) {  // round 0 warms up
            const bool panelFirst = r % 2 == 0;
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == panelFirst) {
                    host.OnScreen("WESCRITURAS", [](Screen& s) { s.UserClick("Btn_enter"); });
                    host.AnswerDialog("T");
                    host.messages.clear();
                    Money key = panelKey;
                    std::string mode = "M";
                    auto t0 = Clk::now();
                    ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
                    const double ms = Ms(t0);
                    if (key == panelKey || mode != "V") return Fail("panel confirmation");
                    panelKey = key;
                    if (r > 0) panel.push_back(ms);
                } else {
                    auto t0 = Clk::now();
                    if (deed_load::Execute(db, storeKey) != deed_load::LoadResult::Loaded)
                        return Fail("load");
                    LoadedHeader h;
                    if (!deed_header::Execute(db, storeKey, h)) return Fail("header");
                    Money key = storeKey;
                    deed_save::Execute(db, key, h, answer, storeKey);
                    const double ms = Ms(t0);
                    if (answer != "T") return Fail("store save");
                    storeKey = key;
                    if (r > 0) store.push_back(ms);
                }
            }
        }
        panelMs[pass] = bench::Median(panel);
        storeMs[pass] = bench::Median(store);
    }
    if (Count(db, "DECJURESCRIBANOSSELLOSLINEAACT") != 40) return Fail("lines after the runs");
    std::printf("deed panel: open a stored 20-act deed in \"M\" and confirm it again; %d "
                "interleaved runs after a warm-up round\n",
                runs);
    std::printf("%-18s %14s %14s %8s\n", "synchronous", "panel ms", "store ms", "ratio");
    for (int pass = 0; pass < 2; ++pass)
        std::printf("%-18s %14.2f %14.2f %8.2f\n", pass == 0 ? "FULL (as shipped)" : "OFF (both sides)",
                    panelMs[pass], storeMs[pass], panelMs[pass] / storeMs[pass]);
    bench::PrintRatio("bench_deed_panel", "open+confirm vs store load+save", panelMs[0] / storeMs[0], runs,
                      "2.0 or less");
    bench::PrintRatio("bench_deed_panel", "open+confirm vs store load+save, sync off",
                      panelMs[1] / storeMs[1], runs, "2.0 or less");
    Program().database.reset();
    temp_database::TempDatabase(0);
    std::filesystem::remove_all(dir);
    return 0;
}
