// The quick check the program runs on its database at every start, on a
// database of 100,000 declarations (3 parties, 2 properties and 5 acts each),
// side by side with reading the whole file once (the floor: the check reads
// every page) and with the full integrity check. Runs are interleaved, the
// first side alternating, after a warm-up round; the figures are medians.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "../tests/export/export_fixtures.h"
#include "bench_report.h"
#include "bench_tables.h"
#include "runtime/database/db_maintenance.h"
#include "runtime/database/database_mark.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kDeclarations = 100000;
constexpr int kRuns = 7;

double Ms(Clk::time_point a) {
    return std::chrono::duration<double, std::milli>(Clk::now() - a).count();
}

// One stored declaration, doubled until there are kDeclarations.
void Fill(Database& db) {
    bench::StoreOneDeclaration(db);
    const char* tables[] = {"DECJURESCRIBANOSSELLOS", "DECJURESCRIBANOSSELLOSCONTRATA",
                            "DECJURESCRIBANOSSELLOSINMUEBLE", "DECJURESCRIBANOSSELLOSLINEAACT",
                            "DECJURESCRIBANOSSELLOSLINEAAC1", "DECJURESCRIBANOSSELLOSLINEAAC2"};
    Transaction t(db);
    for (int have = 1; have < kDeclarations; have *= 2) {
        const int add = std::min(have, kDeclarations - have);
        for (const char* table : tables) {
            std::string rest;
            for (const auto& c : bench::TableColumns(db, table))
                if (c != "DecJurEscribanosSellosid") rest += ", " + c;
            // A key held as a currency column is compared as one.
            const FieldDef* key = db.tableDef(table)->field("DecJurEscribanosSellosid");
            const bool money = key && key->type == FieldType::Currency;
            db.Execute(std::string("INSERT INTO ") + table + " (DecJurEscribanosSellosid" + rest +
                           ") SELECT DecJurEscribanosSellosid + ?" + rest + " FROM " + table +
                           " WHERE DecJurEscribanosSellosid <= ?",
                       money ? std::vector<Value>{Value(Money::fromInt(have)), Value(Money::fromInt(add))}
                             : std::vector<Value>{Value(have), Value(add)});
        }
    }
    t.Commit();
}

// Drops the file's pages from the system's cache, as after a reboot (the
// program usually starts on a file nobody has read for a while).
void Evict(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

double ReadThrough(const std::string& path) {
    auto start = Clk::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> buf(1 << 20);
    while (::read(fd, buf.data(), buf.size()) > 0) {
    }
    ::close(fd);
    return Ms(start);
}

double QuickCheck(const std::string& path) {
    auto start = Clk::now();
    auto health = db_maintenance::CheckHealth(path);
    if (health.state != db_maintenance::Health::State::Sound) {
        std::fprintf(stderr, "quick check: %s\n", health.detail.c_str());
        std::exit(1);
    }
    return Ms(start);
}

double IntegrityCheck(const std::string& path) {
    auto start = Clk::now();
    if (db_maintenance::IntegrityCheck(path) != "ok") std::exit(1);
    return Ms(start);
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("kodavi-bench-qc-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "VN_DATA.MDB").string();
    {
        auto db = Database::Open(path, Database::OpenMode::CreateIfMissing);
        database_mark::MarkIfNeeded(db->handle());
        Fill(*db);
        const int64_t n = db->Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS")->Get(0).toInt();
        std::printf("declarations: %lld, file: %.1f MB\n", static_cast<long long>(n),
                    fs::file_size(path) / 1e6);
        for (const char* table : {"DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSINMUEBLE",
                                   "DECJURESCRIBANOSSELLOSLINEAACT", "DECJURESCRIBANOSSELLOSLINEAAC1",
                                   "DECJURESCRIBANOSSELLOSLINEAAC2"})
            std::printf("  %s: %lld rows\n", table,
                        static_cast<long long>(
                            db->Select(std::string("SELECT COUNT(*) FROM ") + table)->Get(0).toInt()));
    }
    std::vector<double> quick, read, full, coldQuick, coldRead;
    // Each measure with where its time goes; the cached ones turn about, the
    // uncached ones too.
    const std::vector<std::pair<std::function<double()>, std::vector<double>*>> cached = {
        {[&] { return ReadThrough(path); }, &read},
        {[&] { return QuickCheck(path); }, &quick},
        {[&] { return IntegrityCheck(path); }, &full}};
    const std::vector<std::pair<std::function<double()>, std::vector<double>*>> uncached = {
        {[&] { Evict(path); return ReadThrough(path); }, &coldRead},
        {[&] { Evict(path); return QuickCheck(path); }, &coldQuick}};
    for (int run = 0; run <= kRuns; ++run) {
        for (const auto* group : {&cached, &uncached}) {
            const size_t n = group->size();
            for (size_t i = 0; i < n; ++i) {
                const auto& [measure, into] = (*group)[run % 2 ? i : n - 1 - i];
                const double ms = measure();
                if (run > 0) into->push_back(ms);  // run 0 warms up
            }
        }
    }
    const double mq = bench::Median(quick), mr = bench::Median(read), mf = bench::Median(full);
    const double cq = bench::Median(coldQuick), cr = bench::Median(coldRead);
    std::printf("quick_check %.1f ms, reading the file %.1f ms, integrity_check %.1f ms (medians)\n",
                mq, mr, mf);
    std::printf("file not in the cache: quick_check %.1f ms, reading the file %.1f ms\n", cq, cr);
    bench::PrintRatio("quick_check", "quick check / reading the file", mq / mr, kRuns, "report");
    bench::PrintRatio("quick_check", "quick check / integrity check", mq / mf, kRuns, "below 1");
    bench::PrintRatio("quick_check", "uncached: quick check / reading the file", cq / cr, kRuns,
                      "report");
    fs::remove_all(dir);
    return 0;
}
