// Saving and loading a declaration of 20 acts, 10 properties and 10 parties
// with their property shares through the deed store, side by side with the
// same rows written and read through bare prepared sqlite3 statements in one
// transaction (the working rows in the same scratch schema). Both sides
// commit to the same file with the program's journal and fsync settings,
// and again with synchronous=OFF on both. Runs are interleaved, the first
// side turning about, after a warm-up round that is not counted; the
// figures are medians (and the milliseconds of each side).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "bench_report.h"
#include "deeds/deed_store.h"
#include "runtime/system/msgbox.h"

using namespace kodavi;
using namespace kodavi::deed_fixtures;
using Clk = std::chrono::steady_clock;

namespace {

// Elapsed milliseconds since `a` on the steady clock.
double Ms(Clk::time_point a) {
    return std::chrono::duration<double, std::milli>(Clk::now() - a).count();
}

// `v` is taken by value, so sorting leaves the caller's samples untouched. An even count averages
// the two middle values: {1, 2, 3, 4} gives 2.5.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs SQL that returns no rows. On failure it prints the text with SQLite's message, or "?" when
// none was given, and ends the process with status 1.
void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

// A prepared statement, prepared once per SQL text and kept for the next
// run, so the bare side pays no preparation either.
class Stmt {
  public:
    // The map's operator[] adds a null entry for a new SQL text. Binding a reference to that entry
    // lets sqlite3_prepare_v2 store the new statement straight into the cache, so later runs skip
    // the prepare.
    Stmt(sqlite3* db, const std::string& sql) {
        sqlite3_stmt*& st = Cache()[sql];
        if (!st && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
            std::exit(1);
        }
        st_ = st;
    }
    // Destruction resets and unbinds the statement but does not finalize it. The cached statement
    // is left ready for the next Stmt with the same text, and no binding carries over from one run
    // to the next.
    ~Stmt() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    sqlite3_stmt* get() const { return st_; }
    // The statements belong to the bare connection, so main calls this before releasing that
    // connection. Clearing the map afterwards drops the dangling pointers.
    static void FinalizeAll() {
        for (auto& [sql, st] : Cache()) sqlite3_finalize(st);
        Cache().clear();
    }

  private:
    // A function-local static, built on first use. It is keyed by SQL text alone, so the same text
    // maps to one statement whichever connection is passed later. Every caller here passes the
    // bare connection.
    static std::map<std::string, sqlite3_stmt*>& Cache() {
        static std::map<std::string, sqlite3_stmt*> cache;
        return cache;
    }
    sqlite3_stmt* st_ = nullptr;
};

// Copies every row that `select` gives into `insert`, the selected columns
// first and then the extra values bound after them.
int Copy(Stmt& select, Stmt& insert, const std::vector<int64_t>& leading) {
    // Placeholders are numbered from 1: first the `leading` values, then each selected column in
    // order. For example, one leading key and 7 selected columns fill the 8 placeholders of the
    // property insert.
    int rows = 0;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        int idx = 1;
        // The leading values are rebound for every row because each row's column values follow
        // them.
        for (int64_t v : leading) sqlite3_bind_int64(insert.get(), idx++, v);
        for (int c = 0; c < sqlite3_column_count(select.get()); ++c)
            sqlite3_bind_value(insert.get(), idx++, sqlite3_column_value(select.get(), c));
        // Any insert step other than SQLITE_DONE, such as a constraint failure, prints the
        // connection's message and ends the process.
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            std::fprintf(stderr, "bench_deed_store: %s\n",
                         sqlite3_errmsg(sqlite3_db_handle(insert.get())));
            std::exit(1);
        }
        sqlite3_reset(insert.get());
        ++rows;
    }
    // Resetting the select lets the cached statement be stepped from the start the next time this
    // SQL is used.
    sqlite3_reset(select.get());
    return rows;
}

// The bare save: header, lines and share lines of the working tables under
// key `key`, then the control sum written into the header; one commit.
void BareSave(sqlite3* db, int64_t key) {
    const int64_t k = key * Money::kScale;
    Exec(db, "BEGIN");
    {
        // The header has 37 placeholders plus a literal 0 for the last column. The bindings below
        // must follow this column list exactly, because each helper advances the shared index `i`.
        Stmt h(
            db,
            "INSERT INTO DECJURESCRIBANOSSELLOS (DecJurEscribanosSellosid, "
            "DecJurEscribanosSellosFecha, MonedaId, MonedaCotizacion, DecJurEscribanosSellosAnio, "
            "DecJurEscribanosSellosEscritur, DecJurEscribanosSellosRectific, "
            "DecJurEscribanosSellosNroBolet, DecJurEscribanosSellosFechaEsc, "
            "DecJurEscribanosSellosVencimie, DecJurEscribanosSellosVtoPres, "
            "DecJurEscribanosSellosChk, StAgenteResponsableId, DecJurEscribanosSellosInteresA, "
            "DecJurEscribanosSellosInteresT, DecJurEscribanosSellosAdiciona, "
            "DecJurEscribanosSellosACtaAlic, DecJurEscribanosSellosDetPCtaA, "
            "DecJurEscribanosSellosACtaTas, DecJurEscribanosSellosDetPCtaT, "
            "DecJurEscribanosSellosObservac, DecJurEscribanosSellosCEF, DecJurEscribanosSellosTAF, "
            "DecJurEscribanosSellosTAFi, DecJurEscribanosSellosTTF, DecJurEscribanosSellosTTFi, "
            "DecJurEscribanosSellosTGF, DecJurEscribanosSellosADep, DecJurEscribanosSellosNroDec, "
            "DecJurEscribanosSellosFecACtaA, DecJurEscribanosSellosFecACtaT, StAgenteForaneoId, "
            "DecJurEscribanosSellosTFojasI, DecJurEscribanosSellosTFojasT, "
            "DecJurEscribanosSellosVanInm, DecJurEscribanosSellosTipoTr, "
            "DecJurEscribanosSellosFechaCer, DecJurEscribanosSellosTramite) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)");
        const DeclarationHeader s = SampleHeader();
        int i = 1;
        // The helpers bind one value and move to the next placeholder. Money goes in as its raw
        // integer, dates as their serial number, and texts with SQLITE_TRANSIENT so the header's
        // strings need not outlive the bind.
        auto m = [&](Money v) { sqlite3_bind_int64(h.get(), i++, v.raw()); };
        auto d = [&](Date v) { sqlite3_bind_double(h.get(), i++, v.serial()); };
        auto n = [&](int64_t v) { sqlite3_bind_int64(h.get(), i++, v); };
        auto t = [&](const std::string& v) {
            sqlite3_bind_text(h.get(), i++, v.c_str(), -1, SQLITE_TRANSIENT);
        };
        n(key);
        d(s.fecha);
        m(s.monedaId);
        m(s.monedaCotizacion);
        n(s.anio);
        m(s.escritura);
        n(s.rectific);
        m(s.nroBoleta);
        d(s.fechaEsc);
        d(s.vencimiento);
        d(s.vtoPres);
        // The control column starts at 0 and gets its final value from the update after all line
        // rows are written.
        sqlite3_bind_double(h.get(), i++, 0);
        m(s.agenteResponsable);
        m(s.interesA);
        m(s.interesT);
        m(s.adicional);
        m(s.aCtaAlic);
        t(s.detPCtaA);
        m(s.aCtaTas);
        t(s.detPCtaT);
        t(s.observacion);
        m(s.cef);
        m(s.taf);
        m(s.tafi);
        m(s.ttf);
        m(s.ttfi);
        m(s.tgf);
        m(s.aDep);
        n(s.nroDec);
        d(s.fecACtaA);
        d(s.fecACtaT);
        m(s.agenteForaneo);
        m(s.tFojasI);
        m(s.tFojasT);
        n(s.vanInm);
        n(s.tipoTr);
        d(s.fechaCer);
        sqlite3_step(h.get());
    }
    {
        // row_number numbers the properties 1, 2, ... in working-table order. The scaled key bound
        // first fills the line table's first column.
        Stmt sel(
            db,
            "SELECT row_number() OVER (ORDER BY tmpInmueblesId), tmpInmueblesPartida, "
            "tmpInmueblesValorEsp, tmpInmueblesMOP, tmpInmueblesCertificado, "
            "tmpInmueblesCertLib, tmpInmueblesNControl FROM TMPINMUEBLES ORDER BY tmpInmueblesId");
        Stmt ins(db, "INSERT INTO DECJURESCRIBANOSSELLOSINMUEBLE VALUES (?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {k});
    }
    {
        // Party line numbers are row numbers times 10000, so 10 parties get 10000, 20000, ...
        // 100000.
        Stmt sel(db,
                 "SELECT row_number() OVER (ORDER BY tmpContratantesId) * 10000, "
                 "tmpContratantesCod, tmpContratantesCiId FROM TMPCONTRATANTES ORDER BY "
                 "tmpContratantesId");
        Stmt ins(db, "INSERT INTO DECJURESCRIBANOSSELLOSCONTRATA VALUES (?,?,?,?)");
        Copy(sel, ins, {k});
    }
    {
        // The law texts are cut to 20 characters. The two exemption percentages are divided by
        // 10000 and rounded, which BareLoad undoes by multiplying by 10000: for example, 50000 is
        // stored as 5. The two literal zeros fill the last two columns. The key plus these 28
        // columns fill the 29 placeholders.
        Stmt sel(
            db,
            "SELECT row_number() OVER (ORDER BY tmpImpuestosId), tmpImpuestosActoId, "
            "tmpImpuestosActoLineaId, tmpImpuestosExActoId, tmpImpuestosExActoValor, "
            "tmpImpuestosTotalImpuesto, tmpImpuestosTasaId, tmpImpuestosTasaLineaId, "
            "tmpImpuestosExTasaId, tmpImpuestosExTasaValor, tmpImpuestosTotTasa, "
            "tmpImpuestosTotal, "
            "substr(tmpImpuestosActoLey, 1, 20), substr(tmpImpuestosTasaLey, 1, 20), "
            "tmpImpuestosMOA, "
            "tmpImpuestosMCA, tmpImpuestosMIA, tmpImpuestosMOT, tmpImpuestosMCT, tmpImpuestosMIT, "
            "tmpImpuestosInteresesA, tmpImpuestosInteresesT, round(tmpimpuestosExActoPorc / "
            "10000.0), "
            "round(tmpImpuestosExTasaPorc / 10000.0), tmpImpuestosAlicInteres, "
            "tmpImpuestosTasaInteres, 0, 0 FROM TMPIMPUESTOS ORDER BY tmpImpuestosId");
        Stmt ins(db,
                 "INSERT INTO DECJURESCRIBANOSSELLOSLINEAACT VALUES "
                 "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {k});
    }
    {
        // The act comes first and the row number second, so the key plus these 10 columns fill the
        // 11 placeholders in that column order.
        Stmt sel(
            db,
            "SELECT tmpInmueblesImpActo, row_number() OVER (ORDER BY tmpInmueblesImpId), "
            "tmpInmueblesImpPindiv, tmpInmueblesImpIMP, tmpInmueblesImpCod, tmpInmueblesImpPart, "
            "tmpInmueblesImpCert, tmpInmueblesImpVesp, tmpInmueblesImpCertLib, "
            "tmpInmueblesImpNControl FROM TMPINMUEBLESIMP ORDER BY tmpInmueblesImpId");
        Stmt ins(db, "INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC1 VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {k});
    }
    {
        // Like the tax-share copy, but with the pro-rata column added: the key plus 11 columns
        // fill 12 placeholders.
        Stmt sel(
            db,
            "SELECT tmpInmueblesTasActo, row_number() OVER (ORDER BY tmpInmueblesTasId), "
            "tmpInmueblesTasPindiv, tmpInmueblesTasIMP, tmpInmueblesTasCod, tmpInmueblesTasPart, "
            "tmpInmueblesTasCert, tmpInmueblesTasVesp, tmpInmueblesTasProRat, "
            "tmpInmueblesTasCertLib, tmpInmueblesTasNControl FROM TMPINMUEBLESTAS "
            "ORDER BY tmpInmueblesTasId");
        Stmt ins(db, "INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC2 VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {k});
    }
    {
        // The fixed control value is written only after every line row exists, still inside the
        // same transaction.
        Stmt chk(db,
                 "UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosChk = 12345 "
                 "WHERE DecJurEscribanosSellosid = ?");
        sqlite3_bind_int64(chk.get(), 1, key);
        sqlite3_step(chk.get());
    }
    // One commit covers the header, every line table and the control update.
    Exec(db, "COMMIT");
}

// Removes everything one BareSave wrote, inside one transaction, so rows do not pile up across
// runs. Line tables are matched on the scaled key and the header on the plain key, with the header
// deleted last.
void BareDelete(sqlite3* db, int64_t key) {
    Exec(db, "BEGIN");
    for (const char* t : {"DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSINMUEBLE",
                          "DECJURESCRIBANOSSELLOSLINEAACT", "DECJURESCRIBANOSSELLOSLINEAAC1",
                          "DECJURESCRIBANOSSELLOSLINEAAC2"}) {
        Stmt d(db, std::string("DELETE FROM ") + t + " WHERE DecJurEscribanosSellosid = ?");
        sqlite3_bind_int64(d.get(), 1, key * Money::kScale);
        sqlite3_step(d.get());
    }
    Stmt d(db, "DELETE FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?");
    sqlite3_bind_int64(d.get(), 1, key);
    sqlite3_step(d.get());
    Exec(db, "COMMIT");
}

// The bare load: empty the working tables, read the declaration's lines and
// the reference texts and rates, write the working rows; one commit.
void BareLoad(sqlite3* db, int64_t key) {
    // The stored key is scaled the same way BareSave scales it for the line tables.
    const int64_t k = key * Money::kScale;
    Exec(db, "BEGIN");
    // Emptying the five working tables first makes each load replace the previous one. This is
    // what lets main expect exactly 20 act rows after any number of loads.
    for (const char* t :
         {"TMPCONTRATANTES", "TMPIMPUESTOS", "TMPINMUEBLES", "TMPINMUEBLESIMP", "TMPINMUEBLESTAS"})
        Exec(db, (std::string("DELETE FROM ") + t).c_str());
    {
        // The parties are joined to their reference rows through the party id divided by 10000
        // (integer division). LEFT JOIN with IFNULL means a missing reference still yields a row,
        // with '' or 0 in its place. The literal 1 fills the closed flag.
        Stmt sel(
            db,
            "SELECT c.ContratantesId, IFNULL(p.ContribuyentesSellosNombreRs, ''), "
            "c.CaracterInvestidoId, "
            "IFNULL(ci.CaracterInvestidoDet, ''), IFNULL(ci.CaracterInvestidoContraparte, 0), 1, "
            "IFNULL(ci.CaracterInvestidoOpcional, 0) FROM DECJURESCRIBANOSSELLOSCONTRATA c "
            "LEFT JOIN CONTRIBUYENTESSELLOS p ON p.ContribuyentesSellosid = c.ContratantesId / "
            "10000 "
            "LEFT JOIN CARACTERINVESTIDO ci ON ci.CaracterInvestidoId = c.CaracterInvestidoId "
            "WHERE c.DecJurEscribanosSellosid = ?1 ORDER BY c.DecJurEscribanosSellosContrId");
        sqlite3_bind_int64(sel.get(), 1, k);
        Stmt ins(db,
                 "INSERT INTO TMPCONTRATANTES (tmpContratantesCod, tmpContratantesNom, "
                 "tmpContratantesCiId, tmpContratantesCiDet, tmpContratantesCiCont, "
                 "tmpContratantesCerrado, tmpContratantesCiOpt) VALUES (?,?,?,?,?,?,?)");
        Copy(sel, ins, {});
    }
    {
        Stmt sel(db,
                 "SELECT DecJurEscribanosSellosPartida, DecJurEscribanosSellosVEsp, "
                 "DecJurEscribanosSellosMOP, DecJurEscribanosSellosCertific, "
                 "DecJurEscribanosSellosCertLib, DecJurEscribanosSellosInmNCont "
                 "FROM DECJURESCRIBANOSSELLOSINMUEBLE WHERE DecJurEscribanosSellosid = ?1 ORDER BY "
                 "InmueblesId");
        sqlite3_bind_int64(sel.get(), 1, k);
        Stmt ins(
            db,
            "INSERT INTO TMPINMUEBLES (tmpInmueblesPartida, tmpInmueblesValorEsp, tmpInmueblesMOP, "
            "tmpInmueblesCertificado, tmpInmueblesCertLib, tmpInmueblesNControl) VALUES "
            "(?,?,?,?,?,?)");
        Copy(sel, ins, {});
    }
    {
        // The ?1 in the select list is the same parameter as in WHERE, so the single bind below
        // also copies the scaled key into tmpInmueblesImpDecJur.
        Stmt sel(
            db,
            "SELECT ActoInmueblePartida, ActoInmuebleCertificado, ActoInmuebleValuacion, "
            "ActoInmuebleParteIndivisa, ActoInmuebleIdInm, ActoInmuebleMtoImponible, ?1, ActosId, "
            "ActoInmuebleCertificadoLib, ActoInmuebleNControl FROM DECJURESCRIBANOSSELLOSLINEAAC1 "
            "WHERE DecJurEscribanosSellosid = ?1 ORDER BY ActosId, ActoInmuebleID");
        sqlite3_bind_int64(sel.get(), 1, k);
        Stmt ins(
            db,
            "INSERT INTO TMPINMUEBLESIMP (tmpInmueblesImpPart, tmpInmueblesImpCert, "
            "tmpInmueblesImpVesp, tmpInmueblesImpPindiv, tmpInmueblesImpCod, tmpInmueblesImpIMP, "
            "tmpInmueblesImpDecJur, tmpInmueblesImpActo, tmpInmueblesImpCertLib, "
            "tmpInmueblesImpNControl) VALUES (?,?,?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {});
    }
    {
        // Same shape as the tax-share load, with the pro-rata column added after ActosId.
        Stmt sel(
            db,
            "SELECT TasaInmueblePartida, TasaInmuebleCertificado, TasaInmuebleValuacion, "
            "TasaInmuebleParteIndivisa, TasaInmuebleIdInm, TasaInmuebleMtoImponible, ?1, ActosId, "
            "TasaInmueblePorcP, TasaInmuebleCertificadoLib, TasaInmuebleNControl "
            "FROM DECJURESCRIBANOSSELLOSLINEAAC2 WHERE DecJurEscribanosSellosid = ?1 "
            "ORDER BY ActosId, TasaInmuebleId");
        sqlite3_bind_int64(sel.get(), 1, k);
        Stmt ins(
            db,
            "INSERT INTO TMPINMUEBLESTAS (tmpInmueblesTasPart, tmpInmueblesTasCert, "
            "tmpInmueblesTasVesp, tmpInmueblesTasPindiv, tmpInmueblesTasCod, tmpInmueblesTasIMP, "
            "tmpInmueblesTasDecJur, tmpInmueblesTasActo, tmpInmueblesTasProRat, "
            "tmpInmueblesTasCertLib, tmpInmueblesTasNControl) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {});
    }
    {
        // Each act line is joined to the rate, fee and exemption tables for its detail texts and
        // percentages. Missing references become '' or 0. The exemption percentages are multiplied
        // by 10000 to undo the division done on save. The 34 columns map one to one onto the
        // insert's column list.
        Stmt sel(
            db,
            "SELECT l.ActosId, l.AlicuotasSellosId, IFNULL(a.AlicuotasSellosDetalle, ''), "
            "l.AlicuotasSellosLineaId, "
            "IFNULL(al.AlicuotasSellosLineaPorcentaje, 0), IFNULL(al.AlicuotasSellosLineaFijo, 0), "
            "l.ExAlicuotaId, "
            "IFNULL(ea.ExensionesSellosDetalle, ''), l.ExencionAlicValor, l.ExencionAlicPorc * "
            "10000, l.TotalAlicuotas, "
            "l.TasasSellosId, IFNULL(t.TasasSellosDetalle, ''), l.TasasSellosLineaId, "
            "IFNULL(tl.TasasSellosLineaPorc, 0), "
            "IFNULL(tl.TasasSellosLineaFijo, 0), l.ExTasaId, IFNULL(et.ExensionesSellosDetalle, "
            "''), l.ExencionTasaValor, "
            "l.ExencionTasaPorc * 10000, l.TotalTasas, l.TotalActoTasa, l.AlicuotasLey, "
            "l.TasasLey, "
            "l.DecJurEscribanosSellosMOA, l.DecJurEscribanosSellosMCA, "
            "l.DecJurEscribanosSellosMIA, "
            "l.DecJurEscribanosSellosMOT, l.DecJurEscribanosSellosMCT, "
            "l.DecJurEscribanosSellosMIT, "
            "l.DecJurEscribanosSellosAi, l.DecJurEscribanosSellosTi, l.TotalInteresesA, "
            "l.TotalInteresesT "
            "FROM DECJURESCRIBANOSSELLOSLINEAACT l "
            "LEFT JOIN ALICUOTASSELLOS a ON a.AlicuotasSellosId = l.AlicuotasSellosId "
            "LEFT JOIN ALICUOTASSELLOSLINEAACTOS al ON al.AlicuotasSellosId = l.AlicuotasSellosId "
            "AND al.AlicuotasSellosLineaId = l.AlicuotasSellosLineaId "
            "LEFT JOIN EXENSIONESSELLOS ea ON ea.ExensionesSellosId = l.ExAlicuotaId "
            "LEFT JOIN TASASSELLOS t ON t.TasasSellosId = l.TasasSellosId "
            "LEFT JOIN TASASSELLOSLINEA tl ON tl.TasasSellosId = l.TasasSellosId "
            "AND tl.TasasSellosLineaId = l.TasasSellosLineaId "
            "LEFT JOIN EXENSIONESSELLOS et ON et.ExensionesSellosId = l.ExTasaId "
            "WHERE l.DecJurEscribanosSellosid = ?1 ORDER BY l.ActosId");
        sqlite3_bind_int64(sel.get(), 1, k);
        Stmt ins(
            db,
            "INSERT INTO TMPIMPUESTOS (tmpImpuestosActoNro, tmpImpuestosActoId, "
            "tmpImpuestosActoDetalle, tmpImpuestosActoLineaId, tmpImpuestosActoPorc, "
            "tmpImpuestosActoFijo, tmpImpuestosExActoId, tmpImpuestosExActoDet, "
            "tmpImpuestosExActoValor, tmpimpuestosExActoPorc, tmpImpuestosTotalImpuesto, "
            "tmpImpuestosTasaId, tmpImpuestosTasaDetalle, tmpImpuestosTasaLineaId, "
            "tmpImpuestosTasaPorc, tmpImpuestosTasaFijo, tmpImpuestosExTasaId, "
            "tmpImpuestosExTasaDet, tmpImpuestosExTasaValor, tmpImpuestosExTasaPorc, "
            "tmpImpuestosTotTasa, tmpImpuestosTotal, tmpImpuestosActoLey, tmpImpuestosTasaLey, "
            "tmpImpuestosMOA, tmpImpuestosMCA, tmpImpuestosMIA, tmpImpuestosMOT, tmpImpuestosMCT, "
            "tmpImpuestosMIT, tmpImpuestosAlicInteres, tmpImpuestosTasaInteres, "
            "tmpImpuestosInteresesA, tmpImpuestosInteresesT) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Copy(sel, ins, {});
    }
    Exec(db, "COMMIT");
}

void AddRateRows(Database& db) {
    for (int code = 100; code <= 106; ++code) {
        db.Execute(
            "INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle) VALUES (?, ?)",
            {Value(code), Value("ACTO " + std::to_string(code))});
        db.Execute(
            "INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
            "AlicuotasSellosLineaPorcentaje) VALUES (?, 1, ?)",
            {Value(code), Value(Money::fromInt(10))});
    }
    db.Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle) VALUES (10, 'TASA')");
    db.Execute(
        "INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosLineaPorc) "
        "VALUES (10, 2, ?)",
        {Value(Money::fromInt(3))});
}

// Reports which step failed and returns 1, which main passes back as the exit status.
int Fail(const char* what) {
    std::fprintf(stderr, "bench_deed_store: %s failed\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // std::stoi throws on a non-numeric argument.
    const int runs = argc > 1 ? std::stoi(argv[1]) : 31;
    // Any message the store raises is printed and answered with Ok, so a run never waits on a
    // dialog.
    SetMessageHandler([](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return MsgAnswer::Ok;
    });
    auto dir =
        std::filesystem::temp_directory_path() / ("kodavi-bench-deed-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "VN_DATA.MDB").string();

    auto db = Database::Open(path);  // journal DELETE, synchronous FULL, as the program runs
    {
        // All fixture rows are written in one transaction, so setup pays a single commit.
        Transaction tx(*db);
        AddPartyReferences(*db);
        AddRateRows(*db);
        FillWorkingDeed(*db, 10, 10, 20);
        tx.Commit();
    }
    // The bare side's own connection, opened as the program opens its
    // database (journal, sync, and the working tables in the connection's
    // temporary schema), so both write the same tables; its statements are
    // bare sqlite3 ones.
    auto bare = Database::Open(path);
    // The raw handle is used only by the bare functions. `bare` keeps the connection open until
    // after the statement cache is finalized.
    sqlite3* raw = bare->handle();
    // The number of share rows in the filled working deed. It is printed, and checked again after
    // the loads.
    const int64_t shares = Count(*db, "TMPINMUEBLESIMP") + Count(*db, "TMPINMUEBLESTAS");

    // A stored declaration to load.
    Money stored;
    std::string answer;
    // One store save before timing provides the declaration that every load in both passes reads
    // back.
    deed_save::Execute(*db, stored, SampleHeader(), answer);
    if (answer != "T") return Fail("first save");
    // The same key as a plain integer, since BareLoad scales it itself.
    const int64_t storedKey = Value(stored).toInt();

    // Pre-incremented before each bare save, so the first bare key is 1000001 and every bare save
    // gets a key not used before.
    int64_t bareKey = 1000000;
    // As the program runs (synchronous=FULL: the commits wait for the
    // disk), then with synchronous=OFF on both sides, which shows what the
    // code itself costs.
    struct Figures {
        double save, bareSave, load, bareLoad;
    };
    Figures fig[2]{};
    const char* syncs[] = {"FULL", "OFF"};
    for (int pass = 0; pass < 2; ++pass) {
        const char* sync = syncs[pass];
        // Both connections get the same synchronous setting before each pass, so the two sides
        // always commit under equal fsync rules.
        db->Execute(std::string("PRAGMA synchronous=") + sync);
        Exec(raw, (std::string("PRAGMA synchronous=") + sync).c_str());
        std::vector<double> save, bareSave, load, bareLoad;
        // The loop runs runs + 1 rounds. Round 0 is timed but not stored.
        for (int r = 0; r <= runs; ++r) {  // round 0 warms up
            const bool storeFirst = r % 2 == 0;
            const bool counted = r > 0;
            for (int side = 0; side < 2; ++side) {
                // True for side 0 when the store goes first and for side 1 otherwise, so the store
                // side runs exactly once per round, first on even rounds.
                if ((side == 0) == storeFirst) {
                    Money key;
                    auto t0 = Clk::now();
                    deed_save::Execute(*db, key, SampleHeader(), answer);
                    if (counted) save.push_back(Ms(t0));
                    if (answer != "T") return Fail("save");
                    // The delete happens after the clock is read. Only the save is measured, and
                    // the table returns to its prior state for the next round.
                    deed_delete::Execute(*db, key);
                } else {
                    auto t0 = Clk::now();
                    BareSave(raw, ++bareKey);
                    if (counted) bareSave.push_back(Ms(t0));
                    BareDelete(raw, bareKey);
                }
            }
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == storeFirst) {
                    auto t0 = Clk::now();
                    const auto result = deed_load::Execute(*db, stored);
                    if (counted) load.push_back(Ms(t0));
                    if (result != deed_load::LoadResult::Loaded)
                        return Fail("load");
                } else {
                    auto t0 = Clk::now();
                    BareLoad(raw, storedKey);
                    if (counted) bareLoad.push_back(Ms(t0));
                }
            }
        }
        // After the last load, the working tables must again hold the 20 acts and as many share
        // rows as the fixture filled. This shows the store's loads rebuilt the working deed.
        if (Count(*db, "TMPIMPUESTOS") != 20 ||
            Count(*db, "TMPINMUEBLESIMP") + Count(*db, "TMPINMUEBLESTAS") != shares)
            return Fail("working tables after the loads");
        fig[pass] = {Median(save), Median(bareSave), Median(load), Median(bareLoad)};
    }

    std::printf(
        "deed store: 20 acts, 10 properties, 10 parties, %lld share rows; %d interleaved runs "
        "after a warm-up round\n",
        static_cast<long long>(shares), runs);
    std::printf("%-6s %-18s %10s %10s %8s\n", "", "synchronous", "store ms", "bare ms", "ratio");
    for (int pass = 0; pass < 2; ++pass) {
        const Figures& f = fig[pass];
        const char* label = pass == 0 ? "FULL (as shipped)" : "OFF (both sides)";
        std::printf("%-6s %-18s %10.3f %10.3f %8.2f\n", "save", label, f.save, f.bareSave,
                    f.save / f.bareSave);
        std::printf("%-6s %-18s %10.3f %10.3f %8.2f\n", "load", label, f.load, f.bareLoad,
                    f.load / f.bareLoad);
    }
    // These ratios are store time over bare time, so lower is better. The FULL pass carries no
    // target, and the sync-off pass must stay at 1.30 or below.
    bench::PrintRatio("bench_deed_store", "save time / bare statements", fig[0].save / fig[0].bareSave,
                      runs, "-");
    bench::PrintRatio("bench_deed_store", "load time / bare statements", fig[0].load / fig[0].bareLoad,
                      runs, "-");
    bench::PrintRatio("bench_deed_store", "save time, sync off / bare statements",
                      fig[1].save / fig[1].bareSave, runs, "<= 1.30");
    bench::PrintRatio("bench_deed_store", "load time, sync off / bare statements",
                      fig[1].load / fig[1].bareLoad, runs, "<= 1.30");
    // The cached statements are finalized before either connection is released, and both
    // connections are closed before the directory is removed.
    Stmt::FinalizeAll();
    bare.reset();
    db.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
