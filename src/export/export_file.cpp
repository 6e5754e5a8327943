/*
 * Writes every declaration marked for export (DecJurEscribanosSellosMarca = 1) as an XML document.
 * A DATA header carries program, version, date, time and period. Then comes one element per
 * declaration, holding its own columns, values looked up from agents, persons, places, documents,
 * currencies, rates, fees and exemptions, and nested groups of properties, parties and acts; each
 * act holds its tax and fee share lines. Lookup wraps one prepared SQLite statement read by column
 * name. Run owns one Lookup per query, prepared once, and walks the declarations in id order,
 * rerunning child scans per declaration and key look-ups per row. Execute opens the writer, writes
 * the header and reports through written whether a file holding declarations was closed.
 */
#include "export/export_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "export/export_xml_writer.h"
#include "parameters/version_record.h"
#include "runtime/values/clock.h"
#include "runtime/values/regional.h"

namespace kodavi {

namespace {

// One prepared lookup or child scan of a run. Values of a row that does not
// exist (or of a scan that ended) are the empty value of their kind, so the
// elements built from them carry "0", the empty text or the empty date.
class Lookup {
public:
    // One runs a keyed look-up and caches its keys; Many is a scan read with Next and never
    // cached.
    enum class Rows { One, Many };  // a look-up by key, or a scan of several rows

    // Prepares the statement once and records, per result column, the field type its source column
    // has in the database's table definitions. Columns with no known origin (expressions, unknown
    // tables or fields) stay Text, which Amt and Int then read as whole numbers. Column names are
    // mapped to positions for Column. A statement that fails to prepare throws through
    // ThrowLastError.
    Lookup(Database& db, const char* sql, Rows rows = Rows::One) : db_(db), lookup_(rows == Rows::One) {
        int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &st_, nullptr);
        if (rc != SQLITE_OK) db.ThrowLastError(rc, sql);
        const int n = sqlite3_column_count(st_);
        types_.resize(n, FieldType::Text);
        for (int i = 0; i < n; ++i) {
            const char* table = sqlite3_column_table_name(st_, i);
            const char* origin = sqlite3_column_origin_name(st_, i);
            if (table && origin)
                if (const TableDef* def = db.tableDef(table))
                    if (const FieldDef* f = def->field(origin)) types_[i] = f->type;
            columns_.emplace(sqlite3_column_name(st_, i), i);
        }
    }
    ~Lookup() { sqlite3_finalize(st_); }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    // Runs it with the keys (already in their stored form) and moves to the
    // first row; false when there is none. A look-up asked again for the keys
    // it holds keeps its row (nothing writes during a run): declarations
    // share their agents, places, documents and rates.
    bool Run(std::initializer_list<int64_t> keys) {
        // A cached look-up returns its previous answer, row or no row, without touching the
        // statement. Otherwise the statement is reset, the keys are bound from placeholder 1 on,
        // and the first row is stepped to.
        if (lookup_ && keysValid_ && std::equal(keys.begin(), keys.end(), keys_.begin(), keys_.end()))
            return row_;
        sqlite3_reset(st_);
        int i = 1;
        for (int64_t k : keys) sqlite3_bind_int64(st_, i++, k);
        keys_.assign(keys.begin(), keys.end());
        keysValid_ = lookup_;
        return Step();
    }
    // Moves a scan to its next row and drops any cached keys, so the next Run starts the statement
    // again.
    bool Next() {
        keysValid_ = false;
        return Step();
    }
    bool HasRow() const { return row_; }

    // Currency columns hold the raw scaled integer and are taken as is, Double columns are
    // converted, and every other type is read as a whole number. Column is resolved before the row
    // check, so a misspelt column throws even when there is no row.
    Money Amt(const char* column) const {
        int i = Column(column);
        if (!row_) return Money();
        if (types_[i] == FieldType::Currency) return Money::fromRaw(sqlite3_column_int64(st_, i));
        if (types_[i] == FieldType::Double) return Money::fromDouble(sqlite3_column_double(st_, i));
        return Money::fromInt(sqlite3_column_int64(st_, i));
    }
    // A Currency column is divided by Money::kScale with integer division, dropping any fraction
    // toward zero.
    int64_t Int(const char* column) const {
        int i = Column(column);
        if (!row_) return 0;
        if (types_[i] == FieldType::Currency) return sqlite3_column_int64(st_, i) / Money::kScale;
        return sqlite3_column_int64(st_, i);
    }
    double Real(const char* column) const {
        int i = Column(column);
        return row_ ? sqlite3_column_double(st_, i) : 0.0;
    }
    // A SQL NULL, like a missing row, gives the empty date; any other value is read as a serial
    // number.
    Date DateOf(const char* column) const {
        int i = Column(column);
        if (!row_ || sqlite3_column_type(st_, i) == SQLITE_NULL) return Date::empty();
        return Date::fromSerial(sqlite3_column_double(st_, i));
    }
    // The view points into SQLite's row buffer and holds only until the statement steps, is reset
    // or is rerun with new keys; callers that need the text longer copy it.
    std::string_view Text(const char* column) const {
        int i = Column(column);
        if (!row_) return {};
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st_, i))) : std::string_view();
    }

private:
    // SQLITE_DONE ends a scan with row_ false; any other code clears the row and throws.
    bool Step() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return row_ = true;
        row_ = false;
        if (rc != SQLITE_DONE) db_.ThrowLastError(rc);
        return false;
    }
    // The position of a column. The writer names its columns by literals:
    // each literal is looked up by name once per run and then found by its
    // address, so reading a value costs no text comparison or copy.
    int Column(const char* name) const {
        // Open addressing keyed by the literal's address. The probe starts at Slot and moves one
        // slot at a time, wrapping with the mask, until it finds the same pointer or an empty
        // slot, which it fills from columns_. A name missing from the result throws DaoError
        // kItemNotFound. Two equal literals at different addresses simply take two slots.
        size_t slot = Slot(name);
        for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            if (slots_[slot].name == name) return slots_[slot].position;
            if (slots_[slot].name == nullptr) {
                auto it = columns_.find(name);
                if (it == columns_.end())
                    throw DaoError(daoerr::kItemNotFound, std::string("Columna inexistente: ") + name);
                slots_[slot] = {name, it->second};
                return it->second;
            }
        }
        auto it = columns_.find(name);  // more literals than slots: by name
        if (it == columns_.end()) throw DaoError(daoerr::kItemNotFound, std::string("Columna inexistente: ") + name);
        return it->second;
    }
    static size_t Slot(const char* name) {
        // Multiplies the address by a fixed constant and keeps the top eight bits of the 64-bit
        // product, which index the 256 slots.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 56) & (kSlots - 1);
    }

    // Must stay a power of two, because Column wraps and Slot masks with kSlots - 1.
    static constexpr size_t kSlots = 256;
    struct Known {
        const char* name = nullptr;
        int position = 0;
    };

    Database& db_;
    sqlite3_stmt* st_ = nullptr;
    bool row_ = false;
    std::vector<FieldType> types_;
    std::unordered_map<std::string, int> columns_;
    // mutable so the const readers can fill the cache.
    mutable std::array<Known, kSlots> slots_{};
    bool lookup_;
    bool keysValid_ = false;
    std::vector<int64_t> keys_;
};

// Stored forms of keys.
int64_t CurKey(Money m) { return m.raw(); }
// Whole-number keys of Currency columns are scaled to their raw stored form before binding.
int64_t CurKey(int64_t whole) { return Money::fromInt(whole).raw(); }

// Members are declared after db_ and w_ because their initialisers use db_, so every statement is
// prepared, in declaration order, when a Run is built.
class Run {
public:
    Run(Database& db, export_xml::Writer& w) : db_(db), w_(w) {}

    // Numbers and dates are formatted into one reused text.
    void Element(const char* name, Money v) {
        text_.clear();
        regional::AppendAmount(text_, v, regional_);
        w_.WriteElement(name, text_);
    }
    // to_chars into a stack buffer; 24 chars hold any int64 with its sign.
    void Element(const char* name, int64_t v) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        w_.WriteElement(name, std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
    }
    void Element(const char* name, Date v) {
        text_.clear();
        regional::AppendDate(text_, v, regional_);
        w_.WriteElement(name, text_);
    }
    void Element(const char* name, std::string_view v) { w_.WriteElement(name, v); }
    void Real(const char* name, double v) { w_.WriteElement(name, regional::RealText(v, regional_)); }

    // Own-row elements by form.
    void Amt(const Lookup& row, const char* f) { Element(f, row.Amt(f)); }
    void Int(const Lookup& row, const char* f) { Element(f, row.Int(f)); }
    void Dat(const Lookup& row, const char* f) { Element(f, row.DateOf(f)); }
    void Txt(const Lookup& row, const char* f) { Element(f, row.Text(f)); }

    bool Declarations();

private:
    void Declaration();
    void Properties(int64_t declId);
    void Parties(int64_t declId, int64_t agentLocCPost);
    void Acts(int64_t declId);

    Database& db_;
    export_xml::Writer& w_;
    // The regional settings, taken once when the Run is built and used for every amount, date and
    // real.
    const RegionalSettings& regional_ = Regional();
    std::string text_;
    // Every declaration marked for export, in id order, as a Many scan run with no keys.
    Lookup decls_{db_,
                  "SELECT * FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosMarca = 1 "
                  "ORDER BY DecJurEscribanosSellosid", Lookup::Rows::Many};
    Lookup agent_{db_, "SELECT * FROM AGENTESSELLOS WHERE AgentessellosId = ?"};
    Lookup person_{db_, "SELECT * FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?"};
    // A separate agent and person look-up for the foreign agent, so switching between the two
    // agents of a declaration does not undo either look-up's cache.
    Lookup foreignAgent_{db_, "SELECT * FROM AGENTESSELLOS WHERE AgentessellosId = ?"};
    Lookup foreignPerson_{db_, "SELECT * FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?"};
    // Separate from person_ so the parties' persons do not replace the responsible agent's row.
    Lookup partyPerson_{db_, "SELECT * FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?"};
    Lookup locality_{db_, "SELECT * FROM PROVINCIASLOCALIDADES WHERE ProCod = ? AND LocCod = ?"};
    Lookup street_{db_, "SELECT * FROM PROVINCIASLOCALIDADESCALLES WHERE ProCod = ? AND LocCod = ? AND CalCod = ?"};
    Lookup province_{db_, "SELECT * FROM PROVINCIAS WHERE ProCod = ?"};
    Lookup document_{db_, "SELECT * FROM DOCUMENTO WHERE DocCod = ?"};
    Lookup currency_{db_, "SELECT * FROM MONEDASELLOS WHERE MonedaId = ?"};
    Lookup capacity_{db_, "SELECT * FROM CARACTERINVESTIDO WHERE CaracterInvestidoId = ?"};
    Lookup exemption_{db_, "SELECT * FROM EXENSIONESSELLOS WHERE ExensionesSellosId = ?"};
    Lookup fee_{db_, "SELECT * FROM TASASSELLOS WHERE TasasSellosId = ?"};
    Lookup feeLine_{db_, "SELECT * FROM TASASSELLOSLINEA WHERE TasasSellosId = ? AND TasasSellosLineaId = ?"};
    Lookup rate_{db_, "SELECT * FROM ALICUOTASSELLOS WHERE AlicuotasSellosId = ?"};
    Lookup rateLine_{db_,
                     "SELECT * FROM ALICUOTASSELLOSLINEAACTOS WHERE AlicuotasSellosId = ? AND "
                     "AlicuotasSellosLineaId = ?"};
    Lookup properties_{db_,
                       "SELECT * FROM DECJURESCRIBANOSSELLOSINMUEBLE WHERE DecJurEscribanosSellosid = ? "
                       "ORDER BY InmueblesId", Lookup::Rows::Many};
    Lookup parties_{db_,
                    "SELECT * FROM DECJURESCRIBANOSSELLOSCONTRATA WHERE DecJurEscribanosSellosid = ? "
                    "ORDER BY DecJurEscribanosSellosContrId", Lookup::Rows::Many};
    Lookup acts_{db_,
                 "SELECT * FROM DECJURESCRIBANOSSELLOSLINEAACT WHERE DecJurEscribanosSellosid = ? "
                 "ORDER BY ActosId", Lookup::Rows::Many};
    Lookup taxShares_{db_,
                      "SELECT * FROM DECJURESCRIBANOSSELLOSLINEAAC1 WHERE DecJurEscribanosSellosid = ? AND "
                      "ActosId = ? ORDER BY ActoInmuebleID", Lookup::Rows::Many};
    Lookup feeShares_{db_,
                      "SELECT * FROM DECJURESCRIBANOSSELLOSLINEAAC2 WHERE DecJurEscribanosSellosid = ? AND "
                      "ActosId = ? ORDER BY TasaInmuebleId", Lookup::Rows::Many};
};

bool Run::Declarations() {
    bool any = false;
    // any turns true with the first declaration written and tells Execute whether the file holds
    // at least one.
    for (bool more = decls_.Run({}); more; more = decls_.Next()) {
        Declaration();
        any = true;
    }
    return any;
}

void Run::Declaration() {
    const Lookup& d = decls_;
    // Agent ids are Currency: the agent table is searched by their raw stored form, the person
    // table by their whole part.
    const Money responsible = d.Amt("StAgenteResponsableId");
    const Money foreign = d.Amt("StAgenteForaneoId");
    agent_.Run({CurKey(responsible)});
    person_.Run({responsible.raw() / Money::kScale});
    locality_.Run({person_.Int("ProCod"), person_.Int("LocCod")});
    // Taken now because Parties reruns locality_ with each party's province and locality,
    // replacing this row.
    const int64_t agentLocCPost = locality_.Int("LocCPost");
    foreignAgent_.Run({CurKey(foreign)});
    foreignPerson_.Run({foreign.raw() / Money::kScale});
    currency_.Run({d.Int("MonedaId")});

    w_.StartElement("DECJURESCRIBANOSSELLOS");
    // The agent's register: its notarial registry and its person's locality
    // (0 for a missing agent or person).
    const auto registry = static_cast<int32_t>(agent_.Int("AgentesSellosRegNotarial"));
    const auto locality = static_cast<int32_t>(person_.Int("LocCod"));
    // Locality 12 and registry 345 give 12 * 10000 + 345 = 120345; both are cut to 32 bits first
    // and the product is formed in 64 bits.
    const int64_t regNotarial = static_cast<int64_t>(locality) * 10000 + registry;

    Amt(d, "DecJurEscribanosSellosid");
    Element("RegistroNotarial", int64_t{0});
    Element("AgenteResponsableCodPosLoc", std::string_view());
    Int(d, "DecJurEscribanosSellosTramite");
    Int(d, "DecJurEscribanosSellosTipoTr");
    Dat(d, "DecJurEscribanosSellosFecha");
    Amt(d, "MonedaId");
    Element("MonedaDescripcion", currency_.Text("MonedaDescripcion"));
    Int(d, "MonedaCotizId");
    Amt(d, "MonedaCotizacion");
    Int(d, "DecJurEscribanosSellosAnio");
    Amt(d, "DecJurEscribanosSellosEscritur");
    Int(d, "DecJurEscribanosSellosRectific");
    Amt(d, "StAgenteResponsableId");
    Amt(d, "DecJurEscribanosSellosNroBolet");
    Dat(d, "DecJurEscribanosSellosFechaEsc");
    Dat(d, "DecJurEscribanosSellosFechaCer");
    Dat(d, "DecJurEscribanosSellosVencimie");
    Dat(d, "DecJurEscribanosSellosVtoPres");
    Real("DecJurEscribanosSellosChk", d.Real("DecJurEscribanosSellosChk"));
    Amt(d, "DecJurEscribanosSellosTFojasI");
    Amt(d, "DecJurEscribanosSellosTFojasT");
    Amt(d, "DecJurEscribanosSellosMulta");
    Element("StAgenteResponsableNom", person_.Text("ContribuyentesSellosNombreRs"));
    Element("StAgenteResponsableEstado", agent_.Amt("AgentesSellosEstado"));
    Element("StAgenteResponsableDocCod", person_.Int("DocCod"));
    // document_ is rerun later with the foreign person's document code, so each description is
    // written right after its own run.
    document_.Run({person_.Int("DocCod")});
    Element("StAgenteResponsableDocDes", document_.Text("Docdescripcion"));
    Element("StAgenteResponsableNroDoc", person_.Amt("ContribuyentesSellosNroDoc"));
    Element("StAgenteResponsableTel", agent_.Text("AgentesSellosTelefono"));
    Element("StAgenteResponsableDomicilio", person_.Text("ContribuyentesSellosDomicilio"));
    Element("StAgenteResponsableCUIT", person_.Amt("ContribuyentesSellosCUIT"));
    Element("StAgenteResponsableInsc", agent_.Amt("AgentesSellosNroInscripcion"));
    Amt(d, "StAgenteForaneoId");
    Element("StAgenteForaneoTelefono", foreignAgent_.Text("AgentesSellosTelefono"));
    Element("StAgenteForaneoRegNotarial", regNotarial);
    Element("StAgenteForaneoNroInscripcion", foreignAgent_.Amt("AgentesSellosNroInscripcion"));
    Element("StAgenteForaneoDocCod", foreignPerson_.Int("DocCod"));
    document_.Run({foreignPerson_.Int("DocCod")});
    Element("StAgenteForaneoDocDes", document_.Text("Docdescripcion"));
    Element("StAgenteForaneoDocNro", foreignPerson_.Amt("ContribuyentesSellosNroDoc"));
    Element("StAgenteForaneoCUIT", foreignPerson_.Amt("ContribuyentesSellosCUIT"));
    Element("StAgenteForaneoDomicilio", foreignPerson_.Text("ContribuyentesSellosDomicilio"));
    Element("StAgenteForaneoNombre", foreignPerson_.Text("ContribuyentesSellosNombreRs"));

    // The child groups are written after the agent elements and before the totals, inside this
    // declaration's element.
    const int64_t declId = d.Int("DecJurEscribanosSellosid");
    Properties(declId);
    Parties(declId, agentLocCPost);
    Acts(declId);

    Amt(d, "DecJurEscribanosSellosInteresA");
    Amt(d, "DecJurEscribanosSellosInteresT");
    Amt(d, "DecJurEscribanosSellosAdiciona");
    Amt(d, "DecJurEscribanosSellosACtaAlic");
    Txt(d, "DecJurEscribanosSellosDetPCtaA");
    Dat(d, "DecJurEscribanosSellosFecACtaA");
    Amt(d, "DecJurEscribanosSellosACtaTas");
    Txt(d, "DecJurEscribanosSellosDetPCtaT");
    Dat(d, "DecJurEscribanosSellosFecACtaT");
    Txt(d, "DecJurEscribanosSellosObservac");
    Amt(d, "DecJurEscribanosSellosTAF");
    Amt(d, "DecJurEscribanosSellosTAFi");
    // A derived value: TAF minus TAFi, so 1500.00 minus 400.00 gives 1100.00.
    Element("DecJurEscribanosSellosTAFn", d.Amt("DecJurEscribanosSellosTAF") - d.Amt("DecJurEscribanosSellosTAFi"));
    Amt(d, "DecJurEscribanosSellosTTF");
    Amt(d, "DecJurEscribanosSellosTTFi");
    Element("DecJurEscribanosSellosTTFn", d.Amt("DecJurEscribanosSellosTTF") - d.Amt("DecJurEscribanosSellosTTFi"));
    Amt(d, "DecJurEscribanosSellosCEF");
    Amt(d, "DecJurEscribanosSellosTGF");
    Amt(d, "DecJurEscribanosSellosADep");
    Int(d, "DecJurEscribanosSellosNroDec");
    Int(d, "DecJurEscribanosSellosMarca");
    Int(d, "DecJurEscribanosSellosEnviado");
    Dat(d, "DecJurEscribanosSellosFEnvio");
    Int(d, "DecJurEscribanosSellosVanInm");
    w_.EndElement();
}

void Run::Properties(int64_t declId) {
    w_.StartElement("DECJURESCRIBANOSSELLOSINMUEBLE_Group");
    // Child scans are keyed by the declaration id in its stored Currency form; a declaration with
    // no rows still gets an empty group element.
    for (bool more = properties_.Run({CurKey(declId)}); more; more = properties_.Next()) {
        const Lookup& p = properties_;
        w_.StartElement("DECJURESCRIBANOSSELLOSINMUEBLE");
        Int(p, "InmueblesId");
        Amt(p, "DecJurEscribanosSellosInmNCont");
        Amt(p, "DecJurEscribanosSellosPartida");
        Amt(p, "DecJurEscribanosSellosCertific");
        Amt(p, "DecJurEscribanosSellosCertLib");
        Amt(p, "DecJurEscribanosSellosVEsp");
        Amt(p, "DecJurEscribanosSellosMOP");
        w_.EndElement();
    }
    w_.EndElement();
}

void Run::Parties(int64_t declId, int64_t agentLocCPost) {
    w_.StartElement("DECJURESCRIBANOSSELLOSCONTRATA_Group");
    for (bool more = parties_.Run({CurKey(declId)}); more; more = parties_.Next()) {
        const Lookup& c = parties_;
        capacity_.Run({c.Int("CaracterInvestidoId")});
        const Lookup& p = partyPerson_;
        // The capacity, person, document and place look-ups all run before the element starts; a
        // party with no person row yields 0s and empty texts for every person field.
        partyPerson_.Run({c.Int("ContratantesId")});
        const int64_t pro = p.Int("ProCod"), loc = p.Int("LocCod");
        document_.Run({p.Int("DocCod")});
        province_.Run({pro});
        locality_.Run({pro, loc});
        // Streets are looked up within the party's province and locality.
        street_.Run({pro, loc, p.Int("CalCod")});
        w_.StartElement("DECJURESCRIBANOSSELLOSCONTRATA");
        Amt(c, "DecJurEscribanosSellosContrId");
        Amt(c, "ContratantesId");
        Element("ContratantesNombre", p.Text("ContribuyentesSellosNombreRs"));
        Element("ContratantesProvId", pro);
        Element("ContratantesCodProv", province_.Text("CodProv"));
        Element("ContratantesProvincia", province_.Text("ProDenominacion"));
        Element("ContratantesCodLoc", loc);
        // The authority's reader takes the agent's postal code for every party.
        Element("LocCPost", agentLocCPost);
        Element("ContratantesLocalidad", locality_.Text("LocDescripcion"));
        Element("ContratantesCodCalle", p.Int("CalCod"));
        Element("ContratantesCalle", street_.Text("CalDescripcion"));
        Element("ContratantesNroPuerta", p.Int("ContribuyentesSellosNroPuerta"));
        Element("ContratantesDepto", p.Text("ContribuyentesSellosDto"));
        Element("ContratantesPiso", p.Int("ContribuyentesSellosPiso"));
        Element("ContratantesDomicilio", p.Text("ContribuyentesSellosDomicilio"));
        Element("ContratantesTipoDtoId", p.Int("DocCod"));
        Element("ContratantesTipoDto", document_.Text("Docdescripcion"));
        Element("ContratantesNroDoc", p.Amt("ContribuyentesSellosNroDoc"));
        Element("ContratantesCUIT", p.Amt("ContribuyentesSellosCUIT"));
        Int(c, "CaracterInvestidoId");
        Element("CaracterInvestidoDet", capacity_.Text("CaracterInvestidoDet"));
        Element("CaracterInvestidoContraparte", capacity_.Int("CaracterInvestidoContraparte"));
        w_.EndElement();
    }
    w_.EndElement();
}

void Run::Acts(int64_t declId) {
    w_.StartElement("DECJURESCRIBANOSSELLOSLINEAACT_Group");
    for (bool more = acts_.Run({CurKey(declId)}); more; more = acts_.Next()) {
        const Lookup& a = acts_;
        exemption_.Run({a.Int("ExTasaId")});
        // exemption_ serves both exemptions of an act. The fee exemption's text is copied out here
        // because the next run with the rate exemption replaces the row the view points into.
        const std::string feeExemption(exemption_.Text("ExensionesSellosDetalle"));
        fee_.Run({a.Int("TasasSellosId")});
        feeLine_.Run({a.Int("TasasSellosId"), a.Int("TasasSellosLineaId")});
        exemption_.Run({a.Int("ExAlicuotaId")});
        rate_.Run({a.Int("AlicuotasSellosId")});
        rateLine_.Run({a.Int("AlicuotasSellosId"), a.Int("AlicuotasSellosLineaId")});
        w_.StartElement("DECJURESCRIBANOSSELLOSLINEAACT");
        Int(a, "ActosId");
        Amt(a, "DecJurEscribanosSellosMOA");
        Amt(a, "DecJurEscribanosSellosMCA");
        Amt(a, "DecJurEscribanosSellosMIA");
        Int(a, "AlicuotasSellosId");
        Element("AlicuotasSellosDetalle", rate_.Text("AlicuotasSellosDetalle"));
        Txt(a, "AlicuotasLey");
        Int(a, "AlicuotasSellosLineaId");
        Element("AlicuotasSellosLineaPorcentaje", rateLine_.Amt("AlicuotasSellosLineaPorcentaje"));
        Element("AlicuotasSellosLineaFijo", rateLine_.Amt("AlicuotasSellosLineaFijo"));
        Element("AlicuotasSellosCompara", rate_.Text("AlicuotasSellosCompara"));
        Amt(a, "SubTotalAlicuotas");
        Int(a, "ExAlicuotaId");
        Element("ExAlicuotaDetalle", exemption_.Text("ExensionesSellosDetalle"));
        Amt(a, "ExencionAlicValor");
        Int(a, "ExencionAlicPorc");
        Amt(a, "TotalAlicuotas");
        Int(a, "TasasSellosId");
        Element("TasasSellosDetalle", fee_.Text("TasasSellosDetalle"));
        Amt(a, "DecJurEscribanosSellosMOT");
        Amt(a, "DecJurEscribanosSellosMCT");
        Amt(a, "DecJurEscribanosSellosMIT");
        Txt(a, "TasasLey");
        Int(a, "TasasSellosLineaId");
        Element("TasasSellosLineaPorc", feeLine_.Amt("TasasSellosLineaPorc"));
        Element("TasasSellosLineaFijo", feeLine_.Amt("TasasSellosLineaFijo"));
        Element("TasasSellosCompara", fee_.Text("TasasSellosCompara"));
        Amt(a, "SubTotalTasas");
        Int(a, "ExTasaId");
        Element("ExTasaDetalle", std::string_view(feeExemption));
        Amt(a, "ExencionTasaValor");
        Int(a, "ExencionTasaPorc");
        Amt(a, "TotalTasas");
        Amt(a, "TotalInteresesA");
        Amt(a, "TotalInteresesT");
        Amt(a, "TotalActoTasa");
        Int(a, "DecJurEscribanosSellosAi");
        Int(a, "DecJurEscribanosSellosTi");

        // Share lines are scanned per act, keyed by the declaration and this act's id.
        const int64_t actId = a.Int("ActosId");
        w_.StartElement("DECJURESCRIBANOSSELLOSLINEAAC1_Group");
        for (bool s = taxShares_.Run({CurKey(declId), actId}); s; s = taxShares_.Next()) {
            const Lookup& t = taxShares_;
            w_.StartElement("DECJURESCRIBANOSSELLOSLINEAAC1");
            Amt(t, "ActoInmuebleNControl");
            Int(t, "ActoInmuebleID");
            Int(t, "ActoInmuebleIdInm");
            Amt(t, "ActoInmueblePartida");
            Amt(t, "ActoInmuebleCertificado");
            Amt(t, "ActoInmuebleCertificadoLib");
            Amt(t, "ActoInmuebleValuacion");
            Amt(t, "ActoInmuebleParteIndivisa");
            Element("ActoInmuebleValorIND",
                    export_file::ShareOf(t.Amt("ActoInmuebleValuacion"), t.Amt("ActoInmuebleParteIndivisa")));
            Amt(t, "ActoInmuebleMtoImponible");
            w_.EndElement();
        }
        w_.EndElement();
        w_.StartElement("DECJURESCRIBANOSSELLOSLINEAAC2_Group");
        for (bool s = feeShares_.Run({CurKey(declId), actId}); s; s = feeShares_.Next()) {
            const Lookup& t = feeShares_;
            w_.StartElement("DECJURESCRIBANOSSELLOSLINEAAC2");
            Amt(t, "TasaInmuebleNControl");
            Int(t, "TasaInmuebleId");
            Int(t, "TasaInmuebleIdInm");
            Amt(t, "TasaInmueblePartida");
            Amt(t, "TasaInmuebleCertificado");
            Amt(t, "TasaInmuebleCertificadoLib");
            Amt(t, "TasaInmuebleValuacion");
            Amt(t, "TasaInmuebleParteIndivisa");
            Amt(t, "TasaInmueblePorcP");
            Element("TasaInmuebleValorIND",
                    export_file::ShareOf(t.Amt("TasaInmuebleValuacion"), t.Amt("TasaInmuebleParteIndivisa")));
            // The fee share's prorated amount applies its percentage to the act's MOT amount
            // through ShareOf.
            Element("TasaInmuebleProRat", export_file::ShareOf(a.Amt("DecJurEscribanosSellosMOT"), t.Amt("TasaInmueblePorcP")));
            Amt(t, "TasaInmuebleMtoImponible");
            w_.EndElement();
        }
        w_.EndElement();
        // Closes the act element after its two share groups.
        w_.EndElement();
    }
    w_.EndElement();
}

}  // namespace

namespace notarial_registration {

// Fills registry from the agent's row and locality from its person's row; a missing row leaves
// that output as the caller set it.
void Execute(Database& db, Money agentId, int32_t& registry, int32_t& locality) {
    auto agent = db.Select("SELECT AgentesSellosRegNotarial FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                           {Value(agentId)});
    if (!agent->Eof()) registry = static_cast<int32_t>(agent->Get(0).toInt());
    auto person = db.Select("SELECT LocCod FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
                            {Value(agentId.raw() / Money::kScale)});
    if (!person->Eof()) locality = static_cast<int32_t>(person->Get(0).toInt());
}

}  // namespace notarial_registration

namespace export_file {

// Takes percent per cent of value. The raw product is divided by the scale with ties going to the
// even quotient, then divided by 100 in floating point and rounded back to the scale. For value
// 1000.00 and percent 25 the result is 250.00. The 128-bit product keeps two raw amounts from
// overflowing before the division.
Money ShareOf(Money value, Money percent) {
    const __int128 product = static_cast<__int128>(value.raw()) * percent.raw();
    __int128 q = product / Money::kScale;
    __int128 r = product % Money::kScale;
    if (r < 0) r = -r;
    // Half-even rounding: a remainder above half moves the quotient away from zero, and exactly
    // half does so only when the quotient is odd.
    if (2 * r > Money::kScale || (2 * r == Money::kScale && (q % 2 != 0)))
        q += product < 0 ? -1 : 1;
    const double quotient = static_cast<double>(q) / Money::kScale / 100.0;
    return Money::fromRaw(static_cast<int64_t>(std::nearbyint(quotient * Money::kScale)));
}

void Execute(Database& db, const std::string& path, const std::string& /*spare*/, int16_t& written,
             int16_t exportType, int16_t& year, int16_t& month) {
    // Cleared first so every early return, including a file that fails to open or close, reports
    // nothing written.
    written = 0;
    const Date now = Clock::now();
    const Date today = now.dateOnly();
    std::string version, paramDate;
    version_record::Execute(db, version, paramDate);
    // Only export type 3 carries the current year and month; every other type writes 0 for both,
    // and the caller gets the same values back.
    if (exportType == 3) {
        year = static_cast<int16_t>(today.year());
        month = static_cast<int16_t>(today.month());
    } else {
        year = 0;
        month = 0;
    }

    export_xml::Writer w;
    // A file that fails to open ends the export before any statement is prepared.
    if (!w.Open(path)) return;
    Run run(db, w);  // prepares every lookup; a database error leaves no file
    w.StartDocument();
    w.StartElement("DATA");
    // The header elements go through Run so dates and numbers get the same regional formatting as
    // the declarations.
    run.Element("Programa", std::string_view("8"));
    run.Element("Version", std::string_view(version));
    run.Element("Vn_date", today);
    run.Element("Vn_time", std::string_view(regional::TimeText(now)));
    run.Element("Anio", int64_t{year});
    run.Element("Mes", int64_t{month});
    w.StartElement("DECJURESCRIBANOSSELLOS_Group");
    const bool any = run.Declarations();
    w.EndElement();
    w.EndElement();
    // written becomes 1 only when the document closed successfully and held at least one marked
    // declaration.
    if (!w.Close()) return;
    written = any ? 1 : 0;
}

}  // namespace export_file

}  // namespace kodavi
