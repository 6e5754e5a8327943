// The parameter import on a full-size file, side by side with a bare
// baseline: the same file parsed by pugixml and the same rows written with
// prepared statements in one transaction, nothing else. And the same import
// into a database in use: 100,000 declarations with their 300,000 persons
// spread over the localities of the file (a quarter of them on 30,000
// streets of the home locality).
//
//   bench_param_import [--file <parameter file>] [--runs <n>] [--renumber]
//
// --renumber: the database in use holds the places as a previous file
// without locality 100 of province 3 numbered them, so that the import
// moves the persons of that province's later localities to their new
// numbers.
//
// Every measurement runs in a child process of its own, on a fresh database
// or on a copy made before the clock starts, so that its peak memory can be
// told apart. The sides take turns (the one that goes first turns about),
// after one warm-up round that is not counted: the baseline, the import into
// a fresh database, into the database in use, and into that database as it
// was before its persons and declarations were added (the parameters of the
// previous import only, which every import empties first). Targets (ratios
// of the medians): the import within 2.0 times the baseline and its peak
// memory within 1.5 times the baseline's; the import into the database in
// use within 1.15 times the import into the one without persons and its
// peak memory within 1.2 times. After the runs every person of the database
// in use is checked to be on the same province, locality and street by name
// as before the import, and a digest of the persons' numbers is printed to
// compare builds with.
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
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

// The processor time the process has used (ms): beside the elapsed time,
// as the machine may be shared and the elapsed time then counts the waits.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double lastCpuMs = 0;  // of the last measurement, set beside its elapsed time

std::unique_ptr<Database> FreshDatabase(const std::string& path) {
    fs::remove(path);
    auto db = Database::Open(path);
    db->Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
    return db;
}

constexpr int kDeclarations = 100000;
constexpr int kPersonsPerDeclaration = 3;
constexpr int kHomeStreets = 30000;

// Where the database in use is prepared once, and the same database before
// its persons and declarations were added; each run imports into a copy.
std::string& InUseTemplate() {
    static std::string path;
    return path;
}
std::string& PlacesOnlyTemplate() {
    static std::string path;
    return path;
}
bool renumbered = false;

double Import(Database& db, const std::string& file) {
    SetMessageHandler([](const std::string&, MsgButtons, MsgIcon, const std::string&) { return MsgAnswer::Ok; });
    param_import::Ui ui;
    ui.confirm = [](const std::string&) { return true; };
    const double c0 = CpuMs();
    auto t0 = Clock::now();
    auto r = param_import::ImportFile(db, file, "1.5", ui);
    auto t1 = Clock::now();
    lastCpuMs = CpuMs() - c0;
    if (r != param_import::Result::Imported) {
        std::fprintf(stderr, "la importación no terminó bien (%d)\n", static_cast<int>(r));
        std::exit(3);
    }
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double RunImport(const std::string& file, const std::string& dbPath) {
    auto db = FreshDatabase(dbPath);
    return Import(*db, file);
}

double RunImportInto(const std::string& from, const std::string& file, const std::string& dbPath) {
    fs::copy_file(from, dbPath, fs::copy_options::overwrite_existing);
    // On disk before the clock starts: the import's own sync is to write
    // what the import wrote, not the copy.
    const int fd = ::open(dbPath.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) std::exit(11);
    ::close(fd);
    auto db = Database::Open(dbPath, Database::OpenMode::ExistingOnly);
    return Import(*db, file);
}
double RunImportInUse(const std::string& file, const std::string& dbPath) {
    return RunImportInto(InUseTemplate(), file, dbPath);
}
double RunImportPlacesOnly(const std::string& file, const std::string& dbPath) {
    return RunImportInto(PlacesOnlyTemplate(), file, dbPath);
}

// The database in use: the parameters of the file (its places as a previous
// file without locality 100 of province 3 numbered them, with --renumber),
// then the persons on those places and the declarations whose parties they
// are. The database as it is before the persons are added is kept at
// placesOnly.
void PrepareInUse(const std::string& file, const std::string& path, const std::string& placesOnly) {
    {
        auto db = FreshDatabase(path);
        Import(*db, file);
        if (renumbered) {
            Transaction t(*db);
            db->Execute("DELETE FROM PROVINCIASLOCALIDADES WHERE ProCod = 3 AND LocCod = 100");
            db->Execute("UPDATE PROVINCIASLOCALIDADES SET LocCod = LocCod + 1000 WHERE ProCod = 3 AND LocCod > 100");
            db->Execute("UPDATE PROVINCIASLOCALIDADES SET LocCod = LocCod - 1001 WHERE ProCod = 3 AND LocCod > 1000");
            t.Commit();
        }
    }
    fs::copy_file(path, placesOnly, fs::copy_options::overwrite_existing);
    {
        auto db = Database::Open(path, Database::OpenMode::ExistingOnly);
        Transaction t(*db);
        const int persons = kDeclarations * kPersonsPerDeclaration;
        // Every fourth person on a street of the home locality, the others
        // spread over every locality without a street.
        db->Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
            "locs AS (SELECT l.ProCod, l.LocCod, l.LocCPost, l.LocDescripcion, p.ProDenominacion, "
            "row_number() OVER (ORDER BY l.ProCod, l.LocCod) - 1 AS k "
            "FROM PROVINCIASLOCALIDADES l JOIN PROVINCIAS p ON p.ProCod = l.ProCod), "
            "home AS (SELECT * FROM locs WHERE LocCPost = 3600), "
            "placed AS (SELECT n.i, CASE WHEN n.i % 4 = 0 THEN (SELECT k FROM home) "
            "ELSE n.i * 7919 % (SELECT count(*) FROM locs) END AS k, "
            "CASE WHEN n.i % 4 = 0 THEN n.i / 4 % ? + 1 ELSE 0 END AS street FROM n) "
            "INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosid, ContribuyentesSellosNombreRs, DocCod, "
            "ContribuyentesSellosNroDoc, ProCod, LocCod, CalCod, ContribuyentesSellosNroPuerta, "
            "ContribuyentesSellosTipoIva, ContribuyentesSellosDomicilio) "
            "SELECT placed.i, 'PERSONA NUMERO ' || placed.i, 6, (20000000 + placed.i) * 10000, locs.ProCod, "
            "locs.LocCod, placed.street, placed.i % 2000, 2, "
            "'CALLE ' || placed.street || ' ' || placed.i % 2000 || '-' || locs.LocDescripcion || '-' || "
            "locs.ProDenominacion FROM placed JOIN locs ON locs.k = placed.k",
            {Value(persons), Value(kHomeStreets)});
        db->Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO DECJURESCRIBANOSSELLOS (DecJurEscribanosSellosid, DecJurEscribanosSellosAnio, "
            "DecJurEscribanosSellosEscritur, DecJurEscribanosSellosFecha, DecJurEscribanosSellosFechaEsc, "
            "MonedaId, DecJurEscribanosSellosObservac) "
            "SELECT i, 2017 + i % 10, (i / 10 + 1) * 10000, 42736 + i % 3650, 42736 + i % 3650, 10000, "
            "'DECLARACION DE PRUEBA ' || i FROM n",
            {Value(kDeclarations)});
        db->Execute(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
            "INSERT INTO DECJURESCRIBANOSSELLOSCONTRATA (DecJurEscribanosSellosid, DecJurEscribanosSellosContrId, "
            "ContratantesId, CaracterInvestidoId) "
            "SELECT (i / ? + 1) * 10000, (i % ? + 1) * 10000, (i + 1) * 10000, i % 50 + 1 FROM n",
            {Value(persons), Value(kPersonsPerDeclaration), Value(kPersonsPerDeclaration)});
        t.Commit();
    }
}

// The persons of the database left by an import into the one in use: how
// many moved, how many are not on the province, locality and street of the
// same names as before, and a digest of every person's numbers.
struct PersonsCheck {
    long long persons = 0, places = 0, moved = 0, elsewhere = 0;
    uint64_t digest = 1469598103934665603ull;
};

PersonsCheck CheckPersons(const std::string& before, const std::string& after) {
    PersonsCheck c;
    auto db = Database::Open(after, Database::OpenMode::ExistingOnly);
    sqlite3* h = db->handle();
    const std::string attach = "ATTACH DATABASE '" + before + "' AS old";
    if (sqlite3_exec(h, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::exit(9);
    auto q = db->Select(
        "SELECT n.ContribuyentesSellosid, n.ProCod, n.LocCod, n.CalCod, "
        "o.ProCod <> n.ProCod OR o.LocCod <> n.LocCod OR o.CalCod <> n.CalCod, "
        "COALESCE(op.ProDenominacion, '?') IS NOT COALESCE(np.ProDenominacion, '!') OR "
        "COALESCE(ol.LocDescripcion, '?') IS NOT COALESCE(nl.LocDescripcion, '!') OR "
        "COALESCE(os.CalDescripcion, '') IS NOT COALESCE(ns.CalDescripcion, '') "
        "FROM CONTRIBUYENTESSELLOS n JOIN old.CONTRIBUYENTESSELLOS o USING (ContribuyentesSellosid) "
        "LEFT JOIN old.PROVINCIAS op ON op.ProCod = o.ProCod "
        "LEFT JOIN old.PROVINCIASLOCALIDADES ol ON ol.ProCod = o.ProCod AND ol.LocCod = o.LocCod "
        "LEFT JOIN old.PROVINCIASLOCALIDADESCALLES os ON os.ProCod = o.ProCod AND os.LocCod = o.LocCod "
        "AND os.CalCod = o.CalCod "
        "LEFT JOIN PROVINCIAS np ON np.ProCod = n.ProCod "
        "LEFT JOIN PROVINCIASLOCALIDADES nl ON nl.ProCod = n.ProCod AND nl.LocCod = n.LocCod "
        "LEFT JOIN PROVINCIASLOCALIDADESCALLES ns ON ns.ProCod = n.ProCod AND ns.LocCod = n.LocCod "
        "AND ns.CalCod = n.CalCod "
        "ORDER BY n.ContribuyentesSellosid");
    for (; !q->Eof(); q->MoveNext()) {
        ++c.persons;
        c.moved += q->Get(4).toInt() != 0;
        c.elsewhere += q->Get(5).toInt() != 0;
        for (int i = 0; i < 4; ++i) {
            uint64_t v = static_cast<uint64_t>(q->Get(i).toInt());
            for (int b = 0; b < 8; ++b) c.digest = (c.digest ^ ((v >> (8 * b)) & 0xff)) * 1099511628211ull;
        }
    }
    q.reset();
    c.places = db->Select("SELECT count(*) FROM (SELECT DISTINCT ProCod, LocCod, CalCod FROM "
                          "old.CONTRIBUYENTESSELLOS)")->Get(0).toInt();
    return c;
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
    const double c0 = CpuMs();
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
    lastCpuMs = CpuMs() - c0;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Runs the measurement in a child process; returns its elapsed and processor
// times (ms) and its peak resident memory (MB).
struct Measured {
    double ms, cpu, mb;
};
Measured InChild(double (*run)(const std::string&, const std::string&), const std::string& file,
                 const std::string& dbPath) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(6);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const double times[2] = {run(file, dbPath), lastCpuMs};
        if (write(fds[1], times, sizeof times) != sizeof times) _exit(7);
        _exit(0);
    }
    close(fds[1]);
    double times[2] = {-1, -1};
    if (read(fds[0], times, sizeof times) != sizeof times) times[0] = -1;
    close(fds[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || times[0] < 0) {
        std::fprintf(stderr, "la medición terminó con error\n");
        std::exit(8);
    }
    return {times[0], times[1], ru.ru_maxrss / 1024.0};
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
        else if (!std::strcmp(argv[i], "--renumber")) renumbered = true;
    }
    std::string tmpl = (fs::temp_directory_path() / "kodavi-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    fs::path dir = tmpl;
    if (file.empty()) {
        file = (dir / "Parametros.xml").string();
        if (!bench::WriteFullSizeParamFile(file)) return 1;
    }
    std::printf("archivo: %s (%.1f MB)\n", file.c_str(), fs::file_size(file) / 1048576.0);

    InUseTemplate() = (dir / "en_uso.mdb").string();
    PlacesOnlyTemplate() = (dir / "sin_personas.mdb").string();
    PrepareInUse(file, InUseTemplate(), PlacesOnlyTemplate());
    std::printf("base en uso: %d declaraciones, %d personas (%.1f MB)%s\n", kDeclarations,
                kDeclarations * kPersonsPerDeclaration, fs::file_size(InUseTemplate()) / 1048576.0,
                renumbered ? ", lugares numerados por un archivo anterior" : "");

    using Run = double (*)(const std::string&, const std::string&);
    struct Side {
        Run run;
        std::string db;
        std::vector<double> ms, cpu, mb;
    } sides[] = {{RunBaseline, (dir / "base.mdb").string(), {}, {}, {}},
                 {RunImport, (dir / "import.mdb").string(), {}, {}, {}},
                 {RunImportInUse, (dir / "en_uso_importada.mdb").string(), {}, {}, {}},
                 {RunImportPlacesOnly, (dir / "sin_personas_importada.mdb").string(), {}, {}, {}}};
    auto& base = sides[0];
    auto& imp = sides[1];
    auto& inUse = sides[2];
    auto& placesOnly = sides[3];
    constexpr int kSides = 4;
    for (int r = -1; r < runs; ++r) {  // round -1 warms up and is not counted
        for (int k = 0; k < kSides; ++k) {
            Side& side = sides[(r + 1 + k) % kSides];
            const Measured m = InChild(side.run, file, side.db);
            if (r < 0) continue;
            side.ms.push_back(m.ms);
            side.cpu.push_back(m.cpu);
            side.mb.push_back(m.mb);
        }
    }
    {
        auto a = Database::Open(imp.db);
        auto b = Database::Open(base.db);
        auto c = Database::Open(inUse.db);
        std::printf("%-30s %10s %10s %10s\n", "tabla", "import", "base", "en uso");
        for (const char* t : {"ALICUOTASSELLOS", "ALICUOTASSELLOSLINEAACTOS", "TASASSELLOS", "TASASSELLOSLINEA",
                              "DIASLAB", "TASASINTERES", "PROVINCIAS", "PROVINCIASLOCALIDADES",
                              "PROVINCIASLOCALIDADESCALLES", "COTIZACIONES", "CARACTERINVESTIDO"})
            std::printf("%-30s %10zu %10zu %10zu\n", t, Count(*a, t), Count(*b, t), Count(*c, t));
    }
    const PersonsCheck check = CheckPersons(InUseTemplate(), inUse.db);
    std::printf("personas: %lld en %lld lugares; movidas por la importación: %lld; en otro lugar por nombre: %lld; "
                "huella de sus números: %016llx\n",
                check.persons, check.places, check.moved, check.elsewhere,
                static_cast<unsigned long long>(check.digest));
    auto peak = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    double mi = bench::Median(imp.ms), mb = bench::Median(base.ms), mu = bench::Median(inUse.ms),
           mn = bench::Median(placesOnly.ms);
    double pi = peak(imp.mb), pb = peak(base.mb), pu = peak(inUse.mb), pn = peak(placesOnly.mb);
    std::printf("\nmediana de %d corridas alternadas\n", runs);
    std::printf("importación en base nueva:      %8.1f ms   pico de memoria %6.1f MB\n", mi, pi);
    std::printf("importación en base sin datos:  %8.1f ms   pico de memoria %6.1f MB\n", mn, pn);
    std::printf("importación en base en uso:     %8.1f ms   pico de memoria %6.1f MB\n", mu, pu);
    std::printf("base:                           %8.1f ms   pico de memoria %6.1f MB\n", mb, pb);
    std::printf("relación importación / base: %.2f (objetivo: 2.0 o menos); memoria %.2f (objetivo: 1.5 o menos)\n",
                mi / mb, pi / pb);
    std::printf("relación en uso / sin datos: %.2f (objetivo: 1.15 o menos); memoria %.2f (objetivo: 1.2 o menos)\n",
                mu / mn, pu / pn);
    std::printf("relación en uso / base nueva: %.2f; memoria %.2f\n", mu / mi, pu / pi);
    const double cu = bench::Median(inUse.cpu), cn = bench::Median(placesOnly.cpu);
    std::printf("tiempo de procesador: en uso %.1f ms, sin datos %.1f ms, relación %.2f\n", cu, cn, cu / cn);
    bench::PrintRatio("bench_param_import", "import time / bare parse-and-insert", mi / mb, runs, "<= 2.00");
    bench::PrintRatio("bench_param_import", "import peak memory / baseline", pi / pb, runs, "<= 1.50");
    bench::PrintRatio("bench_param_import", "import into 100,000 declarations / into none", mu / mn, runs,
                      "<= 1.15");
    bench::PrintRatio("bench_param_import", "its processor time / into none", cu / cn, runs, "<= 1.15");
    bench::PrintRatio("bench_param_import", "its peak memory / into none", pu / pn, runs, "<= 1.20");
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (check.elsewhere != 0) {
        std::fprintf(stderr, "%lld personas quedaron en otro lugar\n", check.elsewhere);
        return 10;
    }
    return 0;
}
