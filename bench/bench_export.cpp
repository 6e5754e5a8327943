// Writing the export file of 1,000 declarations of 5 acts each (with their
// parties, properties and property shares) through the export writer, side
// by side with a streaming writer that writes the same bytes straight from
// prepared joined selects (one per level, the element names as column
// aliases, columns by position, numbers and dates formatted in place), and
// with pugixml building the same document in memory before saving it. Each
// file is written under a temporary name, synced and renamed, as the writer
// does. The two streamed files are compared byte for byte after every run.
// Runs are interleaved, the first side turning about, after a warm-up round
// that is not counted; the figures are medians.
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "../tests/export/export_fixtures.h"
#include "bench_report.h"
#include "bench_tables.h"
#include "export/export_file.h"
#include "export/export_xml_writer.h"
#include "parameters/version_record.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/regional.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kDeclarations = 1000;
constexpr int kRuns = 11;

double Ms(Clk::time_point a) { return std::chrono::duration<double, std::milli>(Clk::now() - a).count(); }

// One stored declaration (5 acts, 3 parties, 2 properties) copied until
// there are kDeclarations, every one ticked.
void Fill(Database& db) {
    bench::StoreOneDeclaration(db);
    Transaction t(db);
    std::vector<std::string> header = bench::TableColumns(db, "DECJURESCRIBANOSSELLOS");
    header.erase(header.begin());  // the key
    std::string list;
    for (const auto& c : header) list += (list.empty() ? "" : ", ") + c;
    const char* children[] = {"DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSINMUEBLE",
                              "DECJURESCRIBANOSSELLOSLINEAACT", "DECJURESCRIBANOSSELLOSLINEAAC1",
                              "DECJURESCRIBANOSSELLOSLINEAAC2"};
    for (int i = 2; i <= kDeclarations; ++i) {
        db.Execute("INSERT INTO DECJURESCRIBANOSSELLOS (" + list + ") SELECT " + list +
                   " FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = 1");
        const int64_t id = sqlite3_last_insert_rowid(db.handle());
        for (const char* child : children) {
            std::vector<std::string> cols = bench::TableColumns(db, child);
            std::string rest;
            for (const auto& c : cols)
                if (c != "DecJurEscribanosSellosid") rest += ", " + c;
            db.Execute(std::string("INSERT INTO ") + child + " (DecJurEscribanosSellosid" + rest + ") SELECT ?" +
                           rest + " FROM " + child + " WHERE DecJurEscribanosSellosid = ?",
                       {Value(Money::fromInt(id)), Value(Money::fromInt(1))});
        }
    }
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 1");
    t.Commit();
}

// --- The baseline ---------------------------------------------------------------

class Select {
public:
    Select(Database& db, const char* sql) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sql, sqlite3_errmsg(db.handle()));
            std::exit(1);
        }
        // The schema's type of each column (none for a computed one).
        for (int i = 0; i < sqlite3_column_count(st_); ++i) {
            names_.push_back(sqlite3_column_name(st_, i));
            std::optional<FieldType> type;
            const char* table = sqlite3_column_table_name(st_, i);
            const char* origin = sqlite3_column_origin_name(st_, i);
            if (table && origin)
                if (const TableDef* def = db.tableDef(table))
                    if (const FieldDef* f = def->field(origin)) type = f->type;
            types_.push_back(type);
        }
    }
    ~Select() { sqlite3_finalize(st_); }
    bool Run(std::initializer_list<int64_t> keys) {
        sqlite3_reset(st_);
        int i = 1;
        for (int64_t k : keys) sqlite3_bind_int64(st_, i++, k);
        return Next();
    }
    bool Next() { return sqlite3_step(st_) == SQLITE_ROW; }
    int64_t Int(int i) const { return sqlite3_column_int64(st_, i); }
    // Writes columns [from, to) as elements; columns whose alias starts with
    // "m_" are amounts held as scaled integers (computed in the query).
    void Write(pugi::xml_node parent, int from, int to) const {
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
                text = std::to_string(sqlite3_column_int64(st_, i));
            }
            parent.append_child(name.rfind("m_", 0) == 0 ? name.c_str() + 2 : name.c_str())
                .text()
                .set(text.c_str());
        }
    }
    int Count() const { return static_cast<int>(names_.size()); }
    const std::string& Name(int i) const { return names_[static_cast<size_t>(i)]; }
    const std::optional<FieldType>& Type(int i) const { return types_[static_cast<size_t>(i)]; }
    sqlite3_stmt* stmt() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::optional<FieldType>> types_;
};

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

const char* kPropertySql =
    "SELECT InmueblesId, DecJurEscribanosSellosInmNCont, DecJurEscribanosSellosPartida, "
    "DecJurEscribanosSellosCertific, DecJurEscribanosSellosCertLib, DecJurEscribanosSellosVEsp, "
    "DecJurEscribanosSellosMOP FROM DECJURESCRIBANOSSELLOSINMUEBLE WHERE DecJurEscribanosSellosid = ? "
    "ORDER BY InmueblesId";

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

// The share values are computed in the program, as the writer computes them.
const char* kTaxShareSql =
    "SELECT ActoInmuebleNControl, ActoInmuebleID, ActoInmuebleIdInm, ActoInmueblePartida, ActoInmuebleCertificado, "
    "ActoInmuebleCertificadoLib, ActoInmuebleValuacion, ActoInmuebleParteIndivisa, ActoInmuebleMtoImponible "
    "FROM DECJURESCRIBANOSSELLOSLINEAAC1 WHERE DecJurEscribanosSellosid = ? AND ActosId = ? ORDER BY ActoInmuebleID";

const char* kFeeShareSql =
    "SELECT TasaInmuebleNControl, TasaInmuebleId, TasaInmuebleIdInm, TasaInmueblePartida, TasaInmuebleCertificado, "
    "TasaInmuebleCertificadoLib, TasaInmuebleValuacion, TasaInmuebleParteIndivisa, TasaInmueblePorcP, "
    "TasaInmuebleMtoImponible "
    "FROM DECJURESCRIBANOSSELLOSLINEAAC2 WHERE DecJurEscribanosSellosid = ? AND ActosId = ? ORDER BY TasaInmuebleId";

// --- The streaming baseline ----------------------------------------------------
//
// The most direct writer of the same bytes: the element texts go into one
// buffer written out a megabyte at a time, with the writer's layout (two
// blanks per level, an element without children closed on its own line).
// Amounts and dates are written for the default regional settings, which
// the run keeps.

class Stream {
public:
    explicit Stream(const std::string& path) : path_(path), temp_(path + ".XXXXXX") {
        fd_ = ::mkstemp(temp_.data());
        if (fd_ < 0) {
            std::fprintf(stderr, "streaming baseline: cannot create %s\n", temp_.c_str());
            std::exit(1);
        }
        buf_.reserve(1 << 21);
        buf_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    }
    void Open(std::string_view name) {
        Child();
        buf_ += '<';
        buf_ += name;
        buf_ += '>';
        open_.emplace_back(name);
        pending_ = true;
    }
    void Close() {
        if (pending_)
            pending_ = false;
        else
            buf_.append((open_.size() - 1) * 2, ' ');
        buf_ += "</";
        buf_ += open_.back();
        buf_ += ">\n";
        open_.pop_back();
    }
    // An element with its text: the text is appended by `fill`.
    template <typename Fill>
    void Leaf(std::string_view name, Fill fill) {
        Child();
        buf_ += '<';
        buf_ += name;
        buf_ += '>';
        fill(buf_);
        buf_ += "</";
        buf_ += name;
        buf_ += ">\n";
        if (buf_.size() > (1 << 20)) Flush();
    }
    void Text(std::string_view name, std::string_view text) {
        Leaf(name, [&](std::string& out) { export_xml::AppendEscaped(out, text); });
    }
    void Finish() {
        Flush();
        if (::fsync(fd_) != 0 || ::close(fd_) != 0 || ::rename(temp_.c_str(), path_.c_str()) != 0) {
            std::fprintf(stderr, "streaming baseline: cannot write %s\n", path_.c_str());
            std::exit(1);
        }
    }

private:
    void Child() {
        if (pending_) {
            buf_ += '\n';
            pending_ = false;
        }
        buf_.append(open_.size() * 2, ' ');
    }
    void Flush() {
        const char* p = buf_.data();
        size_t left = buf_.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n <= 0) {
                std::fprintf(stderr, "streaming baseline: write failed\n");
                std::exit(1);
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        buf_.clear();
    }

    std::string path_, temp_;
    int fd_ = -1;
    std::string buf_;
    std::vector<std::string> open_;
    bool pending_ = false;
};

void PutInt(std::string& out, int64_t v) {
    char b[24];
    out.append(b, std::to_chars(b, b + sizeof b, v).ptr);
}

// "1234,5": the whole part, then the fraction without trailing zeros.
void PutAmount(std::string& out, int64_t raw) {
    const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    if (raw < 0) out += '-';
    char b[24];
    out.append(b, std::to_chars(b, b + sizeof b, mag / 10000).ptr);
    unsigned f = static_cast<unsigned>(mag % 10000);
    if (!f) return;
    out += ',';
    char d[4] = {char('0' + f / 1000), char('0' + f / 100 % 10), char('0' + f / 10 % 10), char('0' + f % 10)};
    size_t n = 4;
    while (d[n - 1] == '0') --n;
    out.append(d, n);
}

// "dd/MM/yyyy".
void PutDate(std::string& out, Date d) {
    const int day = d.day(), month = d.month(), year = d.year();
    const char t[10] = {char('0' + day / 10),       char('0' + day % 10),        '/',
                        char('0' + month / 10),     char('0' + month % 10),      '/',
                        char('0' + year / 1000),    char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                        char('0' + year % 10)};
    out.append(t, 10);
}

// Columns [from, to) of the current row as elements, by their schema types;
// columns whose alias starts with "m_" are amounts computed in the query.
void StreamColumns(Stream& out, const Select& s, int from, int to) {
    sqlite3_stmt* st = s.stmt();
    for (int i = from; i < to; ++i) {
        const std::string& name = s.Name(i);
        const std::optional<FieldType>& type = s.Type(i);
        const bool computed = name.rfind("m_", 0) == 0;
        const std::string_view element = computed ? std::string_view(name).substr(2) : std::string_view(name);
        if (computed || type == FieldType::Currency) {
            out.Leaf(element, [&](std::string& o) { PutAmount(o, sqlite3_column_int64(st, i)); });
        } else if (type == FieldType::Date) {
            const Date d = sqlite3_column_type(st, i) == SQLITE_NULL ? Date::empty()
                                                                     : Date::fromSerial(sqlite3_column_double(st, i));
            out.Leaf(element, [&](std::string& o) { PutDate(o, d); });
        } else if (type == FieldType::Double) {
            out.Text(element, regional::RealText(sqlite3_column_double(st, i)));
        } else if (type == FieldType::Text || sqlite3_column_type(st, i) == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            out.Text(element, p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, i)))
                                : std::string_view());
        } else {
            out.Leaf(element, [&](std::string& o) { PutInt(o, sqlite3_column_int64(st, i)); });
        }
    }
}

// An amount computed in the program, as the writer computes it.
void StreamShare(Stream& out, std::string_view element, int64_t value, int64_t percent) {
    const Money share = export_file::ShareOf(Money::fromRaw(value), Money::fromRaw(percent));
    out.Leaf(element, [&](std::string& o) { PutAmount(o, share.raw()); });
}

struct Selects {
    explicit Selects(Database& db);
    Select decl, props, parties, acts, tax, fee;
};

void Streaming(Selects& q, const std::string& version, const std::string& path) {
    Stream out(path);
    const Date now = Clock::now();
    out.Open("DATA");
    out.Text("Programa", "8");
    out.Text("Version", version);
    out.Leaf("Vn_date", [&](std::string& o) { PutDate(o, now.dateOnly()); });
    out.Text("Vn_time", regional::TimeText(now));
    out.Text("Anio", "0");
    out.Text("Mes", "0");
    out.Open("DECJURESCRIBANOSSELLOS_Group");
    for (bool d = q.decl.Run({}); d; d = q.decl.Next()) {
        out.Open("DECJURESCRIBANOSSELLOS");
        StreamColumns(out, q.decl, 0, 42);
        const int64_t key = Money::fromInt(q.decl.Int(0)).raw();
        out.Open("DECJURESCRIBANOSSELLOSINMUEBLE_Group");
        for (bool r = q.props.Run({key}); r; r = q.props.Next()) {
            out.Open("DECJURESCRIBANOSSELLOSINMUEBLE");
            StreamColumns(out, q.props, 0, q.props.Count());
            out.Close();
        }
        out.Close();
        out.Open("DECJURESCRIBANOSSELLOSCONTRATA_Group");
        for (bool r = q.parties.Run({q.decl.Int(q.decl.Count() - 1), key}); r; r = q.parties.Next()) {
            out.Open("DECJURESCRIBANOSSELLOSCONTRATA");
            StreamColumns(out, q.parties, 0, q.parties.Count());
            out.Close();
        }
        out.Close();
        out.Open("DECJURESCRIBANOSSELLOSLINEAACT_Group");
        for (bool r = q.acts.Run({key}); r; r = q.acts.Next()) {
            out.Open("DECJURESCRIBANOSSELLOSLINEAACT");
            StreamColumns(out, q.acts, 0, q.acts.Count());
            const int64_t act = q.acts.Int(0), mot = q.acts.Int(19);
            out.Open("DECJURESCRIBANOSSELLOSLINEAAC1_Group");
            for (bool s = q.tax.Run({key, act}); s; s = q.tax.Next()) {
                out.Open("DECJURESCRIBANOSSELLOSLINEAAC1");
                StreamColumns(out, q.tax, 0, 8);
                StreamShare(out, "ActoInmuebleValorIND", q.tax.Int(6), q.tax.Int(7));
                StreamColumns(out, q.tax, 8, 9);
                out.Close();
            }
            out.Close();
            out.Open("DECJURESCRIBANOSSELLOSLINEAAC2_Group");
            for (bool s = q.fee.Run({key, act}); s; s = q.fee.Next()) {
                out.Open("DECJURESCRIBANOSSELLOSLINEAAC2");
                StreamColumns(out, q.fee, 0, 9);
                StreamShare(out, "TasaInmuebleValorIND", q.fee.Int(6), q.fee.Int(7));
                StreamShare(out, "TasaInmuebleProRat", mot, q.fee.Int(8));
                StreamColumns(out, q.fee, 9, 10);
                out.Close();
            }
            out.Close();
            out.Close();
        }
        out.Close();
        StreamColumns(out, q.decl, 42, q.decl.Count() - 1);
        out.Close();
    }
    out.Close();
    out.Close();
    out.Finish();
}

// --- The in-memory document baseline ----------------------------------------------

Selects::Selects(Database& db)
    : decl(db, kDeclSql), props(db, kPropertySql), parties(db, kPartySql), acts(db, kActSql), tax(db, kTaxShareSql),
      fee(db, kFeeShareSql) {}

void AppendShare(pugi::xml_node parent, const char* element, int64_t value, int64_t percent) {
    const Money share = export_file::ShareOf(Money::fromRaw(value), Money::fromRaw(percent));
    parent.append_child(element).text().set(regional::AmountText(share).c_str());
}

void Document(Selects& q, const std::string& version, const std::string& path) {
    pugi::xml_document doc;
    auto xmldecl = doc.append_child(pugi::node_declaration);
    xmldecl.append_attribute("version") = "1.0";
    xmldecl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node data = doc.append_child("DATA");
    const Date now = Clock::now();
    data.append_child("Programa").text().set("8");
    data.append_child("Version").text().set(version.c_str());
    data.append_child("Vn_date").text().set(regional::DateText(now.dateOnly()).c_str());
    data.append_child("Vn_time").text().set(regional::TimeText(now).c_str());
    data.append_child("Anio").text().set("0");
    data.append_child("Mes").text().set("0");
    pugi::xml_node group = data.append_child("DECJURESCRIBANOSSELLOS_Group");
    for (bool d = q.decl.Run({}); d; d = q.decl.Next()) {
        pugi::xml_node dn = group.append_child("DECJURESCRIBANOSSELLOS");
        q.decl.Write(dn, 0, 42);
        const int64_t key = Money::fromInt(q.decl.Int(0)).raw();
        pugi::xml_node pg = dn.append_child("DECJURESCRIBANOSSELLOSINMUEBLE_Group");
        for (bool r = q.props.Run({key}); r; r = q.props.Next())
            q.props.Write(pg.append_child("DECJURESCRIBANOSSELLOSINMUEBLE"), 0, q.props.Count());
        pugi::xml_node cg = dn.append_child("DECJURESCRIBANOSSELLOSCONTRATA_Group");
        for (bool r = q.parties.Run({q.decl.Int(q.decl.Count() - 1), key}); r; r = q.parties.Next())
            q.parties.Write(cg.append_child("DECJURESCRIBANOSSELLOSCONTRATA"), 0, q.parties.Count());
        pugi::xml_node ag = dn.append_child("DECJURESCRIBANOSSELLOSLINEAACT_Group");
        for (bool r = q.acts.Run({key}); r; r = q.acts.Next()) {
            pugi::xml_node an = ag.append_child("DECJURESCRIBANOSSELLOSLINEAACT");
            q.acts.Write(an, 0, q.acts.Count());
            const int64_t act = q.acts.Int(0), mot = q.acts.Int(19);
            pugi::xml_node g1 = an.append_child("DECJURESCRIBANOSSELLOSLINEAAC1_Group");
            for (bool s = q.tax.Run({key, act}); s; s = q.tax.Next()) {
                pugi::xml_node n = g1.append_child("DECJURESCRIBANOSSELLOSLINEAAC1");
                q.tax.Write(n, 0, 8);
                AppendShare(n, "ActoInmuebleValorIND", q.tax.Int(6), q.tax.Int(7));
                q.tax.Write(n, 8, 9);
            }
            pugi::xml_node g2 = an.append_child("DECJURESCRIBANOSSELLOSLINEAAC2_Group");
            for (bool s = q.fee.Run({key, act}); s; s = q.fee.Next()) {
                pugi::xml_node n = g2.append_child("DECJURESCRIBANOSSELLOSLINEAAC2");
                q.fee.Write(n, 0, 9);
                AppendShare(n, "TasaInmuebleValorIND", q.fee.Int(6), q.fee.Int(7));
                AppendShare(n, "TasaInmuebleProRat", mot, q.fee.Int(8));
                q.fee.Write(n, 9, 10);
            }
        }
        q.decl.Write(dn, 42, q.decl.Count() - 1);
    }
    if (!doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "document baseline: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main() {
    SetMessageHandler([](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::Ok;
    });
    const fs::path dir = fs::temp_directory_path() / ("kodavi-bench-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    FixedClock clock(Date::fromYMDHMS(2026, 12, 12, 9, 5, 7));  // one Vn_time for every file
    SetRegional(RegionalSettings{});
    auto db = Database::Open((dir / "VN_DATA.MDB").string());
    Fill(*db);

    const std::string ours = (dir / "501_1.xml").string(), streamed = (dir / "streamed.xml").string(),
                      document = (dir / "document.xml").string();
    std::string version, paramDate;
    version_record::Execute(*db, version, paramDate);
    Selects selects(*db);
    // Three sides, each starting a round in turn; round 0 warms up.
    std::vector<double> writer, stream, dom;
    for (int run = 0; run <= kRuns; ++run) {
        for (int k = 0; k < 3; ++k) {
            const int side = (run + k) % 3;
            const auto t = Clk::now();
            if (side == 0) {
                int16_t written = 0, year = 0, month = 0;
                export_file::Execute(*db, ours, "999999", written, 1, year, month);
                if (written != 1) {
                    std::fprintf(stderr, "the writer wrote nothing\n");
                    return 1;
                }
            } else if (side == 1) {
                Streaming(selects, version, streamed);
            } else {
                Document(selects, version, document);
            }
            if (run > 0) (side == 0 ? writer : side == 1 ? stream : dom).push_back(Ms(t));
        }
        if (Contents(ours) != Contents(streamed)) {
            std::fprintf(stderr, "the writer's file and the streamed one differ (run %d)\n", run);
            return 1;
        }
    }
    std::error_code ec;
    const auto oursSize = fs::file_size(ours, ec), domSize = fs::file_size(document, ec);
    const double w = bench::Median(writer), s = bench::Median(stream), d = bench::Median(dom);
    std::printf("export of %d declarations x 5 acts, median of %d interleaved runs (files identical: %ju bytes)\n",
                kDeclarations, kRuns, static_cast<uintmax_t>(oursSize));
    std::printf("%-36s %10.1f ms\n%-36s %10.1f ms\n%-36s %10.1f ms (%ju bytes)\n", "writer", w,
                "streaming baseline", s, "pugixml document baseline", d, static_cast<uintmax_t>(domSize));
    bench::PrintRatio("export", "export time / streaming writer", w / s, kRuns, "<= 1.25");
    bench::PrintRatio("export", "writer / pugixml from joined selects", w / d, kRuns, "-");
    db.reset();
    fs::remove_all(dir, ec);
    return 0;
}
