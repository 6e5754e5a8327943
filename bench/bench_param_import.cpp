// The parameter import on a full-size file, side by side with a bare
// baseline: the same file parsed by pugixml and the same rows written with
// prepared statements in one transaction, nothing else.
//
//   bench_param_import [--file <parameter file>] [--runs <n>]
//
// Every measurement runs in a child process of its own on a fresh database,
// so that its peak memory can be told apart. The two sides take turns (the
// one that goes first alternates), after one warm-up round that is not
// counted. Targets: the import within 2.0 times the baseline (ratio of the
// medians), and its peak memory within 1.5 times the baseline's.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench_report.h"
#include "param_file_generator.h"
#include "parameters/param_import.h"
#include "runtime/database/dao.h"
#include "runtime/system/msgbox.h"

namespace fs = std::filesystem;
using namespace kodavi;

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Database> FreshDatabase(const std::string& path) {
    fs::remove(path);
    auto db = Database::Open(path);
    db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
    return db;
}

double RunImport(const std::string& file, const std::string& dbPath) {
    auto db = FreshDatabase(dbPath);
    SetMessageHandler([](const std::string&, MsgButtons, MsgIcon, const std::string&) { return MsgAnswer::Ok; });
    param_import::Ui ui;
    ui.confirm = [](const std::string&) { return true; };
    auto t0 = Clock::now();
    auto r = param_import::ImportFile(*db, file, "1.5", ui);
    auto t1 = Clock::now();
    if (r != param_import::Result::Imported) {
        std::fprintf(stderr, "la importación no terminó bien (%d)\n", static_cast<int>(r));
        std::exit(3);
    }
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// ---------------------------------------------------------------- baseline

struct Stmt {
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* d, const char* sql) : db(d) {
        if (sqlite3_prepare_v2(d, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(d));
            std::exit(4);
        }
    }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt& I(int i, int64_t v) { sqlite3_bind_int64(st, i, v); return *this; }
    Stmt& D(int i, double v) { sqlite3_bind_double(st, i, v); return *this; }
    Stmt& T(int i, const char* v) { sqlite3_bind_text(st, i, v, -1, SQLITE_STATIC); return *this; }
    void Run() {
        sqlite3_step(st);  // duplicates are simply not added
        sqlite3_reset(st);
    }
};

double Serial(const char* text) {
    int d = 0, m = 0, y = 0;
    if (std::sscanf(text, "%d/%d/%d", &d, &m, &y) != 3) return Date::kEmptySerial;
    auto date = Date::fromYMD(y, m, d);
    return date ? date->serial() : Date::kEmptySerial;
}
int64_t X10(const char* text) { return std::llround(std::atof(text) * 10.0); }

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

double RunBaseline(const std::string& file, const std::string& dbPath) {
    auto owner = FreshDatabase(dbPath);
    sqlite3* db = owner->handle();
    auto t0 = Clock::now();
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) std::exit(5);
    pugi::xml_node root = doc.document_element();
    Exec(db, "BEGIN");
    for (const char* t : {"ALICUOTASSELLOSLINEAACTOS", "ALICUOTASSELLOS", "TASASSELLOSLINEA", "TASASSELLOS", "DIASLAB",
                          "TASASINTERES", "PROVINCIASLOCALIDADESCALLES", "PROVINCIASLOCALIDADES", "PROVINCIAS",
                          "COTIZACIONES", "CARACTERINVESTIDO"})
        Exec(db, (std::string("DELETE FROM ") + t).c_str());
    auto rates = [&](const char* section, const char* record, const char* typeSql, const char* lineSql, bool acts) {
        Stmt type(db, typeSql), line(db, lineSql);
        int last = -1, counter = 0;
        for (pugi::xml_node r : root.child(section).children(record)) {
            int id = r.child("Id").text().as_int();
            if (id != last) {
                type.I(1, id).T(2, r.child_value("Detalle")).T(3, r.child_value("Compara")).T(4, r.child_value("tipocertif"));
                if (acts) type.I(5, std::strcmp(r.child_value("ConTasa"), "S") == 0);
                type.Run();
                last = id;
                counter = 0;
            }
            line.I(1, id).I(2, ++counter).I(3, X10(r.child_value("Porcentaje"))).I(4, X10(r.child_value("Valor")))
                .D(5, Serial(r.child_value("Fecha"))).I(6, std::strcmp(r.child_value("interes"), "Si") == 0);
            line.Run();
        }
    };
    rates("Actos", "Acto",
          "INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle, AlicuotasSellosCompara, "
          "AlicuotasSellosReqCancel, AlicuotasSellosConTasa) VALUES (?,?,?,?,?)",
          "INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
          "AlicuotasSellosLineaPorcentaje, AlicuotasSellosLineaFijo, AlicuotasSellosLineaFecha, "
          "AlicuotasSellosLineaInteres) VALUES (?,?,?,?,?,?)",
          true);
    rates("Tasas", "Tasa",
          "INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle, TasasSellosCompara, TasasSellosReqCancel) "
          "VALUES (?,?,?,?)",
          "INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosLineaPorc, "
          "TasasSellosLineaFijo, TasasSellosLineaFecha, TasasSellosLineaInteres) VALUES (?,?,?,?,?,?)",
          false);
    {
        Stmt s(db, "INSERT INTO DIASLAB (DiasLabID, DiasLabFecha, DiasLabCodConv, DiasLabMarca) VALUES (?,?,?,?)");
        int64_t n = 0;
        for (pugi::xml_node r : root.child("DiasLab").children("Dias"))
            s.I(1, ++n * 10000).D(2, Serial(r.child_value("FECHA"))).I(3, r.child("CODCONV").text().as_int())
                .T(4, r.child_value("MARCA")).Run();
    }
    {
        Stmt s(db, "INSERT INTO TASASINTERES (TasasInteresAnio, TasasInteresMes, TasasInteresDiasMes, "
                   "TasasInteresTasa) VALUES (?,?,?,?)");
        for (pugi::xml_node r : root.child("tasaInt").children("Int"))
            s.I(1, r.child("Anio").text().as_int()).I(2, r.child("Mes").text().as_int())
                .I(3, r.child("DiasMes").text().as_int()).D(4, r.child("Tasa").text().as_double() / 1000).Run();
    }
    int homeP = 0, homeL = 0;
    {
        Stmt p(db, "INSERT INTO PROVINCIAS (ProCod, ProDenominacion, CodProv) VALUES (?,?,?)");
        Stmt l(db, "INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, LocCPost, LocSPost) "
                   "VALUES (?,?,?,?,?)");
        std::string lastName = "\x01";
        int pc = 0, lc = 0;
        for (pugi::xml_node r : root.child("codigoPostales").children("CodPost")) {
            std::string name = r.child_value("NombreProv");
            if (name != lastName) {
                p.I(1, ++pc).T(2, r.child_value("NombreProv")).T(3, r.child_value("CodProv")).Run();
                lastName = name;
                lc = 0;
            }
            int cp = r.child("codloc").text().as_int(), sub = r.child("codSubloc").text().as_int();
            l.I(1, pc).I(2, ++lc).T(3, r.child_value("Nombreloc")).I(4, cp).I(5, sub).Run();
            if (cp == 3600 && sub == 0) homeP = pc, homeL = lc;
        }
    }
    {
        Stmt s(db, "INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod, CalDescripcion) VALUES (?,?,?,?)");
        for (pugi::xml_node r : root.child("calles").children("Calle"))
            s.I(1, homeP).I(2, homeL).I(3, r.child("CODCALLE").text().as_int()).T(4, r.child_value("NOMBRE")).Run();
    }
    {
        Stmt s(db, "INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) VALUES (?,?,?)");
        for (pugi::xml_node r : root.child("cotizaciones").children("Cotizacion"))
            s.I(1, r.child("CodMone").text().as_int() * 10000).D(2, Serial(r.child_value("FechaCotiz")))
                .I(3, X10(r.child_value("CotIngreso"))).Run();
    }
    {
        Stmt s(db, "INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
                   "CaracterInvestidoContraparte, CaracterInvestidoOpcional) VALUES (?,?,?,?)");
        for (pugi::xml_node r : root.child("caracteresInvestidos").children("caracterInvestido"))
            s.I(1, r.child("CaractCod").text().as_int()).T(2, r.child_value("Caracter"))
                .I(3, r.child("CodCont").text().as_int()).I(4, std::strcmp(r.child_value("Opcional"), "yes") == 0)
                .Run();
    }
    Stmt upd(db, "UPDATE PARAMETROS SET ParametrosParmFecha = ?, ParametrosBuild = ?");
    upd.D(1, Serial(root.child("Parametros").first_child().child_value())).T(2, "1.5").Run();
    Exec(db, "COMMIT");
    auto t1 = Clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Runs the measurement in a child process; returns its time (ms) and peak
// resident memory (MB).
std::pair<double, double> InChild(double (*run)(const std::string&, const std::string&), const std::string& file,
                                  const std::string& dbPath) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(6);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double ms = run(file, dbPath);
        if (write(fds[1], &ms, sizeof ms) != sizeof ms) _exit(7);
        _exit(0);
    }
    close(fds[1]);
    double ms = -1;
    if (read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ms < 0) {
        std::fprintf(stderr, "la medición terminó con error\n");
        std::exit(8);
    }
    return {ms, ru.ru_maxrss / 1024.0};
}

size_t Count(Database& db, const char* table) {
    auto q = db.Select(std::string("SELECT count(*) FROM ") + table);
    return static_cast<size_t>(q->Get(0).toInt());
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    int runs = 11;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--file") && i + 1 < argc) file = argv[++i];
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    std::string tmpl = (fs::temp_directory_path() / "kodavi-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    fs::path dir = tmpl;
    if (file.empty()) {
        file = (dir / "Parametros.xml").string();
        if (!bench::WriteFullSizeParamFile(file)) return 1;
    }
    std::printf("archivo: %s (%.1f MB)\n", file.c_str(), fs::file_size(file) / 1048576.0);

    std::vector<double> imp, base, impMem, baseMem;
    for (int r = -1; r < runs; ++r) {  // round -1 warms up and is not counted
        std::pair<double, double> b, i;
        if (r % 2) {
            b = InChild(RunBaseline, file, (dir / "base.mdb").string());
            i = InChild(RunImport, file, (dir / "import.mdb").string());
        } else {
            i = InChild(RunImport, file, (dir / "import.mdb").string());
            b = InChild(RunBaseline, file, (dir / "base.mdb").string());
        }
        if (r < 0) continue;
        auto [bt, bm] = b;
        auto [it, im] = i;
        base.push_back(bt);
        baseMem.push_back(bm);
        imp.push_back(it);
        impMem.push_back(im);
    }
    {
        auto a = Database::Open((dir / "import.mdb").string());
        auto b = Database::Open((dir / "base.mdb").string());
        std::printf("%-30s %10s %10s\n", "tabla", "import", "base");
        for (const char* t : {"ALICUOTASSELLOS", "ALICUOTASSELLOSLINEAACTOS", "TASASSELLOS", "TASASSELLOSLINEA",
                              "DIASLAB", "TASASINTERES", "PROVINCIAS", "PROVINCIASLOCALIDADES",
                              "PROVINCIASLOCALIDADESCALLES", "COTIZACIONES", "CARACTERINVESTIDO"})
            std::printf("%-30s %10zu %10zu\n", t, Count(*a, t), Count(*b, t));
    }
    double mi = bench::Median(imp), mb = bench::Median(base);
    double pi = *std::max_element(impMem.begin(), impMem.end());
    double pb = *std::max_element(baseMem.begin(), baseMem.end());
    std::printf("\nmediana de %d corridas alternadas\n", runs);
    std::printf("importación: %8.1f ms   pico de memoria %6.1f MB\n", mi, pi);
    std::printf("base:        %8.1f ms   pico de memoria %6.1f MB\n", mb, pb);
    std::printf("relación importación / base: %.2f (objetivo: 2.0 o menos); memoria %.2f (objetivo: 1.5 o menos)\n",
                mi / mb, pi / pb);
    bench::PrintRatio("bench_param_import", "import time / bare parse-and-insert", mi / mb, runs, "<= 2.00");
    bench::PrintRatio("bench_param_import", "import peak memory / baseline", pi / pb, runs, "<= 1.50");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
