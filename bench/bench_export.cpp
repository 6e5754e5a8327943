// Writing the export file of 1,000 declarations of 5 acts each (with their
// parties, properties and property shares) through the export writer, side
// by side with pugixml writing the same elements directly from prepared
// joined selects (one per level, the element names as column aliases, values
// converted by the same regional functions). Runs are interleaved; the
// figures are medians.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "../tests/export/export_fixtures.h"
#include "bench_report.h"
#include "bench_tables.h"
#include "export/export_file.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/regional.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// The number of declarations after Fill: one is stored, and the loop in Fill copies it until there
// are this many.
constexpr int kDeclarations = 1000;
// Each run times the writer and then the baseline, so both sides face the same drift in the
// machine; the printed figures are medians over this many runs.
constexpr int kRuns = 7;

// Elapsed milliseconds from a to now, on the steady clock, so changes to the wall clock don't
// affect it.
double Ms(Clk::time_point a) { return std::chrono::duration<double, std::milli>(Clk::now() - a).count(); }

// One stored declaration (5 acts, 3 parties, 2 properties) copied until
// there are kDeclarations, every one ticked.
void Fill(Database& db) {
    // The declaration stored here must have key 1, because every copy below selects its row and
    // its children with DecJurEscribanosSellosid = 1.
    bench::StoreOneDeclaration(db);
    // All 999 copies and the final update share one transaction, committed at the end; without it
    // each INSERT would run as its own SQLite transaction.
    Transaction t(db);
    std::vector<std::string> header = bench::TableColumns(db, "DECJURESCRIBANOSSELLOS");
    header.erase(header.begin());  // the key
    std::string list;
    // Joins the names with ", ", with no separator before the first, to give a column list for
    // both the INSERT and the SELECT.
    for (const auto& c : header) list += (list.empty() ? "" : ", ") + c;
    const char* children[] = {"DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSINMUEBLE",
                              "DECJURESCRIBANOSSELLOSLINEAACT", "DECJURESCRIBANOSSELLOSLINEAAC1",
                              "DECJURESCRIBANOSSELLOSLINEAAC2"};
    // Starts at 2 because the stored declaration already counts as the first; the loop ends with
    // kDeclarations rows.
    for (int i = 2; i <= kDeclarations; ++i) {
        db.Execute("INSERT INTO DECJURESCRIBANOSSELLOS (" + list + ") SELECT " + list +
                   " FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = 1");
        // The key the INSERT just created is taken as the new declaration's key and handed to its
        // child rows.
        const int64_t id = sqlite3_last_insert_rowid(db.handle());
        // Copies every child row of declaration 1 (acts, parties, properties and both kinds of
        // share) to the new declaration, keeping all other values.
        for (const char* child : children) {
            std::vector<std::string> cols = bench::TableColumns(db, child);
            std::string rest;
            for (const auto& c : cols)
                if (c != "DecJurEscribanosSellosid") rest += ", " + c;
            // The first ? takes the new key and the second selects declaration 1's rows; both are
            // bound in Money form, the same form the baseline uses later to look up children.
            db.Execute(std::string("INSERT INTO ") + child + " (DecJurEscribanosSellosid" + rest + ") SELECT ?" +
                           rest + " FROM " + child + " WHERE DecJurEscribanosSellosid = ?",
                       {Value(Money::fromInt(id)), Value(Money::fromInt(1))});
        }
    }
    // Ticks every declaration, so the baseline's WHERE DecJurEscribanosSellosMarca = 1 selects all
    // 1,000 of them.
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 1");
    t.Commit();
}

// --- The baseline ---------------------------------------------------------------

class Select {
public:
    // A statement that fails to prepare prints its SQL and SQLite's message, then ends the process
    // with status 1; no Select object exists without a valid statement.
    Select(Database& db, const char* sql) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sql, sqlite3_errmsg(db.handle()));
            std::exit(1);
        }
        // The schema's type of each column (none for a computed one).
        for (int i = 0; i < sqlite3_column_count(st_); ++i) {
            names_.push_back(sqlite3_column_name(st_, i));
            std::optional<FieldType> type;
            // A computed column, such as an alias over an expression, has no origin table or
            // column, so its type stays empty and Write decides by storage class or by the "m_"
            // prefix.
            const char* table = sqlite3_column_table_name(st_, i);
            const char* origin = sqlite3_column_origin_name(st_, i);
            if (table && origin)
                if (const TableDef* def = db.tableDef(table))
                    if (const FieldDef* f = def->field(origin)) type = f->type;
            types_.push_back(type);
        }
    }
    // Finalizes the statement; Select owns it and is never copied in this file.
    ~Select() { sqlite3_finalize(st_); }
    // Each call resets the statement, binds the keys in order to parameters 1, 2, 3, and steps to
    // the first row. It returns false when there are no rows, so callers can loop with Run then
    // Next.
    bool Run(std::initializer_list<int64_t> keys) {
        sqlite3_reset(st_);
        int i = 1;
        // The numbering follows SQLite's rule for ? and ?N. In kPartySql the bare ? is 1 and ?2 is
        // 2; in kFeeShareSql they are 1, 2 and 3, so the keys must be listed in that order.
        for (int64_t k : keys) sqlite3_bind_int64(st_, i++, k);
        return Next();
    }
    bool Next() { return sqlite3_step(st_) == SQLITE_ROW; }
    int64_t Int(int i) const { return sqlite3_column_int64(st_, i); }
    // Writes columns [from, to) as elements; columns whose alias starts with
    // "m_" are amounts held as scaled integers (computed in the query).
    void Write(pugi::xml_node parent, int from, int to) const {
        // Branches are tried in order, so an "m_" alias counts as an amount even with no schema
        // type. A NULL amount writes the text of zero, and a NULL date writes the text of an empty
        // date.
        for (int i = from; i < to; ++i) {
            const std::string& name = names_[static_cast<size_t>(i)];
            const std::optional<FieldType>& type = types_[static_cast<size_t>(i)];
            std::string text;
            const bool isNull = sqlite3_column_type(st_, i) == SQLITE_NULL;
            if (name.rfind("m_", 0) == 0 || type == FieldType::Currency) {
                text = regional::AmountText(Money::fromRaw(isNull ? 0 : sqlite3_column_int64(st_, i)));
            } else if (type == FieldType::Date) {
                text = regional::DateText(isNull ? Date::empty() : Date::fromSerial(sqlite3_column_double(st_, i)));
            } else if (type == FieldType::Double) {
                text = regional::RealText(sqlite3_column_double(st_, i));
            } else if (type == FieldType::Text || sqlite3_column_type(st_, i) == SQLITE_TEXT) {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
                text = p ? p : "";
            } else {
                // Untyped integers land here, for example 0 AS RegistroNotarial gives "0". A NULL
                // here also gives "0", since sqlite3_column_int64 returns 0 for NULL.
                text = std::to_string(sqlite3_column_int64(st_, i));
            }
            // Removes the prefix from the element name; for example m_DecJurEscribanosSellosTAFn
            // becomes DecJurEscribanosSellosTAFn.
            parent.append_child(name.rfind("m_", 0) == 0 ? name.c_str() + 2 : name.c_str())
                .text()
                .set(text.c_str());
        }
    }
    int Count() const { return static_cast<int>(names_.size()); }

private:
    sqlite3_stmt* st_ = nullptr;
    std::vector<std::string> names_;
    // Parallel to names_, one entry per result column, filled once when the statement is prepared.
    std::vector<std::optional<FieldType>> types_;
};

// Columns 0 to 41 are the declaration's opening elements and 42 up to the second-to-last are its
// closing ones. The last column, LocCPost, is never written: it is bound into kPartySql. ORDER BY
// keeps declarations in key order.
const char* kDeclSql =
    "SELECT d.DecJurEscribanosSellosid, 0 AS RegistroNotarial, '' AS AgenteResponsableCodPosLoc, "
    "d.DecJurEscribanosSellosTramite, d.DecJurEscribanosSellosTipoTr, d.DecJurEscribanosSellosFecha, d.MonedaId, "
    "m.MonedaDescripcion, d.MonedaCotizId, d.MonedaCotizacion, d.DecJurEscribanosSellosAnio, "
    "d.DecJurEscribanosSellosEscritur, d.DecJurEscribanosSellosRectific, d.StAgenteResponsableId, "
    "d.DecJurEscribanosSellosNroBolet, d.DecJurEscribanosSellosFechaEsc, d.DecJurEscribanosSellosFechaCer, "
    "d.DecJurEscribanosSellosVencimie, d.DecJurEscribanosSellosVtoPres, d.DecJurEscribanosSellosChk, "
    "d.DecJurEscribanosSellosTFojasI, d.DecJurEscribanosSellosTFojasT, d.DecJurEscribanosSellosMulta, "
    "p.ContribuyentesSellosNombreRs AS StAgenteResponsableNom, a.AgentesSellosEstado AS StAgenteResponsableEstado, "
    "p.DocCod AS StAgenteResponsableDocCod, pd.Docdescripcion AS StAgenteResponsableDocDes, "
    "p.ContribuyentesSellosNroDoc AS StAgenteResponsableNroDoc, a.AgentesSellosTelefono AS StAgenteResponsableTel, "
    "p.ContribuyentesSellosDomicilio AS StAgenteResponsableDomicilio, "
    "p.ContribuyentesSellosCUIT AS StAgenteResponsableCUIT, a.AgentesSellosNroInscripcion AS StAgenteResponsableInsc, "
    "d.StAgenteForaneoId, fa.AgentesSellosTelefono AS StAgenteForaneoTelefono, "
    "COALESCE(p.LocCod, 0) * 10000 + COALESCE(a.AgentesSellosRegNotarial, 0) AS StAgenteForaneoRegNotarial, "
    "fa.AgentesSellosNroInscripcion AS StAgenteForaneoNroInscripcion, fp.DocCod AS StAgenteForaneoDocCod, "
    "fd.Docdescripcion AS StAgenteForaneoDocDes, fp.ContribuyentesSellosNroDoc AS StAgenteForaneoDocNro, "
    "fp.ContribuyentesSellosCUIT AS StAgenteForaneoCUIT, fp.ContribuyentesSellosDomicilio AS StAgenteForaneoDomicilio, "
    "fp.ContribuyentesSellosNombreRs AS StAgenteForaneoNombre, "
    // the closing elements, from column 42 on
    "d.DecJurEscribanosSellosInteresA, d.DecJurEscribanosSellosInteresT, d.DecJurEscribanosSellosAdiciona, "
    "d.DecJurEscribanosSellosACtaAlic, d.DecJurEscribanosSellosDetPCtaA, d.DecJurEscribanosSellosFecACtaA, "
    "d.DecJurEscribanosSellosACtaTas, d.DecJurEscribanosSellosDetPCtaT, d.DecJurEscribanosSellosFecACtaT, "
    "d.DecJurEscribanosSellosObservac, d.DecJurEscribanosSellosTAF, d.DecJurEscribanosSellosTAFi, "
    "d.DecJurEscribanosSellosTAF - d.DecJurEscribanosSellosTAFi AS m_DecJurEscribanosSellosTAFn, "
    "d.DecJurEscribanosSellosTTF, d.DecJurEscribanosSellosTTFi, "
    "d.DecJurEscribanosSellosTTF - d.DecJurEscribanosSellosTTFi AS m_DecJurEscribanosSellosTTFn, "
    "d.DecJurEscribanosSellosCEF, d.DecJurEscribanosSellosTGF, d.DecJurEscribanosSellosADep, "
    "d.DecJurEscribanosSellosNroDec, d.DecJurEscribanosSellosMarca, d.DecJurEscribanosSellosEnviado, "
    "d.DecJurEscribanosSellosFEnvio, d.DecJurEscribanosSellosVanInm, "
    "l.LocCPost "
    "FROM DECJURESCRIBANOSSELLOS d "
    "LEFT JOIN MONEDASELLOS m ON m.MonedaId = d.MonedaId / 10000 "
    "LEFT JOIN AGENTESSELLOS a ON a.AgentessellosId = d.StAgenteResponsableId "
    "LEFT JOIN CONTRIBUYENTESSELLOS p ON p.ContribuyentesSellosid = d.StAgenteResponsableId / 10000 "
    "LEFT JOIN DOCUMENTO pd ON pd.DocCod = p.DocCod "
    "LEFT JOIN PROVINCIASLOCALIDADES l ON l.ProCod = p.ProCod AND l.LocCod = p.LocCod "
    "LEFT JOIN AGENTESSELLOS fa ON fa.AgentessellosId = d.StAgenteForaneoId "
    "LEFT JOIN CONTRIBUYENTESSELLOS fp ON fp.ContribuyentesSellosid = d.StAgenteForaneoId / 10000 "
    "LEFT JOIN DOCUMENTO fd ON fd.DocCod = fp.DocCod "
    "WHERE d.DecJurEscribanosSellosMarca = 1 ORDER BY d.DecJurEscribanosSellosid";

// Bound with the declaration key in Money form, the form Fill gives the child tables.
const char* kPropertySql =
    "SELECT InmueblesId, DecJurEscribanosSellosInmNCont, DecJurEscribanosSellosPartida, "
    "DecJurEscribanosSellosCertific, DecJurEscribanosSellosCertLib, DecJurEscribanosSellosVEsp, "
    "DecJurEscribanosSellosMOP FROM DECJURESCRIBANOSSELLOSINMUEBLE WHERE DecJurEscribanosSellosid = ? "
    "ORDER BY InmueblesId";

// The bare ? puts the responsible agent's LocCPost, from the declaration row, into each party row
// as a constant column; ?2 is the declaration key.
const char* kPartySql =
    "SELECT c.DecJurEscribanosSellosContrId, c.ContratantesId, p.ContribuyentesSellosNombreRs AS ContratantesNombre, "
    "p.ProCod AS ContratantesProvId, pr.CodProv AS ContratantesCodProv, pr.ProDenominacion AS ContratantesProvincia, "
    "p.LocCod AS ContratantesCodLoc, ? AS LocCPost, l.LocDescripcion AS ContratantesLocalidad, "
    "p.CalCod AS ContratantesCodCalle, s.CalDescripcion AS ContratantesCalle, "
    "p.ContribuyentesSellosNroPuerta AS ContratantesNroPuerta, p.ContribuyentesSellosDto AS ContratantesDepto, "
    "p.ContribuyentesSellosPiso AS ContratantesPiso, p.ContribuyentesSellosDomicilio AS ContratantesDomicilio, "
    "p.DocCod AS ContratantesTipoDtoId, dc.Docdescripcion AS ContratantesTipoDto, "
    "p.ContribuyentesSellosNroDoc AS ContratantesNroDoc, p.ContribuyentesSellosCUIT AS ContratantesCUIT, "
    "c.CaracterInvestidoId, ci.CaracterInvestidoDet, ci.CaracterInvestidoContraparte "
    "FROM DECJURESCRIBANOSSELLOSCONTRATA c "
    "LEFT JOIN CONTRIBUYENTESSELLOS p ON p.ContribuyentesSellosid = c.ContratantesId / 10000 "
    "LEFT JOIN PROVINCIAS pr ON pr.ProCod = p.ProCod "
    "LEFT JOIN PROVINCIASLOCALIDADES l ON l.ProCod = p.ProCod AND l.LocCod = p.LocCod "
    "LEFT JOIN PROVINCIASLOCALIDADESCALLES s ON s.ProCod = p.ProCod AND s.LocCod = p.LocCod AND s.CalCod = p.CalCod "
    "LEFT JOIN DOCUMENTO dc ON dc.DocCod = p.DocCod "
    "LEFT JOIN CARACTERINVESTIDO ci ON ci.CaracterInvestidoId = c.CaracterInvestidoId "
    "WHERE c.DecJurEscribanosSellosid = ?2 ORDER BY c.DecJurEscribanosSellosContrId";

// Column 0 is the act's key, used to select its shares. Column 19, DecJurEscribanosSellosMOT, is
// the amount that kFeeShareSql prorates.
const char* kActSql =
    "SELECT a.ActosId, a.DecJurEscribanosSellosMOA, a.DecJurEscribanosSellosMCA, a.DecJurEscribanosSellosMIA, "
    "a.AlicuotasSellosId, r.AlicuotasSellosDetalle, a.AlicuotasLey, a.AlicuotasSellosLineaId, "
    "rl.AlicuotasSellosLineaPorcentaje, rl.AlicuotasSellosLineaFijo, r.AlicuotasSellosCompara, a.SubTotalAlicuotas, "
    "a.ExAlicuotaId, ea.ExensionesSellosDetalle AS ExAlicuotaDetalle, a.ExencionAlicValor, a.ExencionAlicPorc, "
    "a.TotalAlicuotas, a.TasasSellosId, t.TasasSellosDetalle, a.DecJurEscribanosSellosMOT, "
    "a.DecJurEscribanosSellosMCT, a.DecJurEscribanosSellosMIT, a.TasasLey, a.TasasSellosLineaId, "
    "tl.TasasSellosLineaPorc, tl.TasasSellosLineaFijo, t.TasasSellosCompara, a.SubTotalTasas, a.ExTasaId, "
    "et.ExensionesSellosDetalle AS ExTasaDetalle, a.ExencionTasaValor, a.ExencionTasaPorc, a.TotalTasas, "
    "a.TotalInteresesA, a.TotalInteresesT, a.TotalActoTasa, a.DecJurEscribanosSellosAi, a.DecJurEscribanosSellosTi "
    "FROM DECJURESCRIBANOSSELLOSLINEAACT a "
    "LEFT JOIN ALICUOTASSELLOS r ON r.AlicuotasSellosId = a.AlicuotasSellosId "
    "LEFT JOIN ALICUOTASSELLOSLINEAACTOS rl ON rl.AlicuotasSellosId = a.AlicuotasSellosId AND "
    "rl.AlicuotasSellosLineaId = a.AlicuotasSellosLineaId "
    "LEFT JOIN EXENSIONESSELLOS ea ON ea.ExensionesSellosId = a.ExAlicuotaId "
    "LEFT JOIN TASASSELLOS t ON t.TasasSellosId = a.TasasSellosId "
    "LEFT JOIN TASASSELLOSLINEA tl ON tl.TasasSellosId = a.TasasSellosId AND tl.TasasSellosLineaId = a.TasasSellosLineaId "
    "LEFT JOIN EXENSIONESSELLOS et ON et.ExensionesSellosId = a.ExTasaId "
    "WHERE a.DecJurEscribanosSellosid = ? ORDER BY a.ActosId";

// The share values are computed in the query (the same rounding is not the
// point of the comparison; the element count is).
const char* kTaxShareSql =
    "SELECT ActoInmuebleNControl, ActoInmuebleID, ActoInmuebleIdInm, ActoInmueblePartida, ActoInmuebleCertificado, "
    "ActoInmuebleCertificadoLib, ActoInmuebleValuacion, ActoInmuebleParteIndivisa, "
    "ActoInmuebleValuacion * ActoInmuebleParteIndivisa / 1000000 AS m_ActoInmuebleValorIND, ActoInmuebleMtoImponible "
    "FROM DECJURESCRIBANOSSELLOSLINEAAC1 WHERE DecJurEscribanosSellosid = ? AND ActosId = ? ORDER BY ActoInmuebleID";

// ?1 is the act's MOT, scaled by TasaInmueblePorcP into m_TasaInmuebleProRat; ?2 and ?3 are the
// declaration and act keys.
const char* kFeeShareSql =
    "SELECT TasaInmuebleNControl, TasaInmuebleId, TasaInmuebleIdInm, TasaInmueblePartida, TasaInmuebleCertificado, "
    "TasaInmuebleCertificadoLib, TasaInmuebleValuacion, TasaInmuebleParteIndivisa, TasaInmueblePorcP, "
    "TasaInmuebleValuacion * TasaInmuebleParteIndivisa / 1000000 AS m_TasaInmuebleValorIND, "
    "? * TasaInmueblePorcP / 1000000 AS m_TasaInmuebleProRat, TasaInmuebleMtoImponible "
    "FROM DECJURESCRIBANOSSELLOSLINEAAC2 WHERE DecJurEscribanosSellosid = ?2 AND ActosId = ?3 ORDER BY TasaInmuebleId";

void Baseline(Database& db, const std::string& path) {
    // Six statements, each prepared once and reset for every parent row. Nested loops can share
    // them because each level has its own statement, so an inner Run leaves the outer row in
    // place.
    Select decl(db, kDeclSql), props(db, kPropertySql), parties(db, kPartySql), acts(db, kActSql),
        tax(db, kTaxShareSql), fee(db, kFeeShareSql);
    pugi::xml_document doc;
    auto xmldecl = doc.append_child(pugi::node_declaration);
    xmldecl.append_attribute("version") = "1.0";
    xmldecl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node data = doc.append_child("DATA");
    // One clock reading supplies both Vn_date and Vn_time, so the two always belong to the same
    // moment.
    const Date now = Clock::now();
    data.append_child("Programa").text().set("8");
    data.append_child("Version").text().set("1.5.5");
    data.append_child("Vn_date").text().set(regional::DateText(now.dateOnly()).c_str());
    data.append_child("Vn_time").text().set(regional::TimeText(now).c_str());
    data.append_child("Anio").text().set("0");
    data.append_child("Mes").text().set("0");
    pugi::xml_node group = data.append_child("DECJURESCRIBANOSSELLOS_Group");
    for (bool d = decl.Run({}); d; d = decl.Next()) {
        pugi::xml_node dn = group.append_child("DECJURESCRIBANOSSELLOS");
        decl.Write(dn, 0, 42);
        const int64_t id = decl.Int(0);
        // Child tables hold the parent key in its Money raw form, so every child lookup binds this
        // key, not the plain id.
        const int64_t key = Money::fromInt(id).raw();
        pugi::xml_node pg = dn.append_child("DECJURESCRIBANOSSELLOSINMUEBLE_Group");
        for (bool r = props.Run({key}); r; r = props.Next())
            props.Write(pg.append_child("DECJURESCRIBANOSSELLOSINMUEBLE"), 0, props.Count());
        pugi::xml_node cg = dn.append_child("DECJURESCRIBANOSSELLOSCONTRATA_Group");
        // Binds LocCPost from the last declaration column, then the key, matching the ? and ?2
        // parameters of kPartySql.
        for (bool r = parties.Run({decl.Int(decl.Count() - 1), key}); r; r = parties.Next())
            parties.Write(cg.append_child("DECJURESCRIBANOSSELLOSCONTRATA"), 0, parties.Count());
        pugi::xml_node ag = dn.append_child("DECJURESCRIBANOSSELLOSLINEAACT_Group");
        for (bool r = acts.Run({key}); r; r = acts.Next()) {
            pugi::xml_node an = ag.append_child("DECJURESCRIBANOSSELLOSLINEAACT");
            acts.Write(an, 0, acts.Count());
            const int64_t act = acts.Int(0);
            pugi::xml_node g1 = an.append_child("DECJURESCRIBANOSSELLOSLINEAAC1_Group");
            for (bool s = tax.Run({key, act}); s; s = tax.Next())
                tax.Write(g1.append_child("DECJURESCRIBANOSSELLOSLINEAAC1"), 0, tax.Count());
            pugi::xml_node g2 = an.append_child("DECJURESCRIBANOSSELLOSLINEAAC2_Group");
            // acts is still positioned on the current act, so column 19 is this act's MOT even
            // after the tax loop has run.
            for (bool s = fee.Run({acts.Int(19), key, act}); s; s = fee.Next())
                fee.Write(g2.append_child("DECJURESCRIBANOSSELLOSLINEAAC2"), 0, fee.Count());
        }
        // Stops before the last column so that LocCPost stays out of the file.
        decl.Write(dn, 42, decl.Count() - 1);
    }
    // Indents with two spaces in UTF-8. A failed save ends the process with status 1, so every
    // timed run has produced a file.
    if (!doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "baseline: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main() {
    // Every message goes to stderr and is answered Ok, so a dialog from the writer can never stop
    // a timed run.
    SetMessageHandler([](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::Ok;
    });
    // The process id in the directory name keeps runs started at the same time from sharing a
    // database or output files.
    const fs::path dir = fs::temp_directory_path() / ("kodavi-bench-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto db = Database::Open((dir / "VN_DATA.MDB").string());
    Fill(*db);

    const std::string ours = (dir / "501_1.xml").string(), theirs = (dir / "baseline.xml").string();
    std::vector<double> writer, baseline;
    for (int run = 0; run < kRuns; ++run) {
        auto t = Clk::now();
        int16_t written = 0, year = 0, month = 0;
        // written is set by the writer; anything other than 1 stops the benchmark before its
        // timing is compared.
        export_file::Execute(*db, ours, "999999", written, 1, year, month);
        writer.push_back(Ms(t));
        if (written != 1) {
            std::fprintf(stderr, "the writer wrote nothing\n");
            return 1;
        }
        // The baseline follows the writer in the same round, reading the same ticked declarations
        // into its own file.
        t = Clk::now();
        Baseline(*db, theirs);
        baseline.push_back(Ms(t));
    }
    std::error_code ec;
    // Errors go into ec rather than being thrown. A missing file then reports the largest
    // uintmax_t value as its size, which the printout would show.
    const auto oursSize = fs::file_size(ours, ec), theirsSize = fs::file_size(theirs, ec);
    const double w = bench::Median(writer), b = bench::Median(baseline);
    std::printf("export of %d declarations x 5 acts: writer %.1f ms (%ju bytes), pugixml baseline %.1f ms "
                "(%ju bytes), median of %d interleaved runs\n",
                kDeclarations, w, static_cast<uintmax_t>(oursSize), b, static_cast<uintmax_t>(theirsSize), kRuns);
    // The ratio of the two medians, printed against its target of 2.00 or less.
    bench::PrintRatio("export", "writer / pugixml from joined selects", w / b, kRuns, "<= 2.00");
    // Closes the database before its directory is removed.
    db.reset();
    fs::remove_all(dir, ec);
    return 0;
}
