/*
 * Moves stamp-tax deed declarations between the stored tables and the TMP working tables the panel
 * edits; the stored tables are a header in DECJURESCRIBANOSSELLOS plus line tables under the same
 * key. Saving checks for refusals, then, in one transaction, removes any replaced declaration,
 * writes the header, renumbers acts, copies lines and runs the share and seal steps. An optional
 * test hook is called after each step. Loading empties the working tables and refills them from
 * the lines joined with catalogue tables. InsertPlan and RowInserter do the typed inserts in both
 * directions.
 */
#include "deeds/deed_store.h"

#include <sqlite3.h>

#include <initializer_list>
#include <vector>

#include "acts/working_tables.h"
#include "deeds/declaration_seal.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/utf8.h"

namespace kodavi {

namespace {

// One hook for the whole program, held in a function-local static; it stays empty until
// deed_store_testing::SetSaveHook gives it a target.
std::function<void(deed_store_testing::SavePoint)>& SaveHook() {
    static std::function<void(deed_store_testing::SavePoint)> hook;
    return hook;
}

// Does nothing while no hook is set. A hook that throws a std::exception inside deed_save::Execute
// is caught by the save's own catch before tx.Commit is reached, so a hook can stop a save at any
// SavePoint.
void Reached(deed_store_testing::SavePoint point) {
    if (SaveHook()) SaveHook()(point);
}

// Turns a Money key into the whole number the header table holds, through Value's integer
// conversion.
int64_t Whole(Money m) { return Value(m).toInt(); }

// Inserts rows into one table through one prepared statement, each value
// converted to its column's type; a text longer than its column keeps the
// characters that fit (the line tables hold some texts narrower than the
// working tables do).
// An INSERT of a fixed column list into a table of the schema, with the
// definitions of its columns; made once per place that inserts.
struct InsertPlan {
    // Fails early: an unknown table or column throws DaoError before any SQL exists. Columns keep
    // the given order, and fields[i] describes parameter i + 1. For example, columns {A, B} give
    // INSERT INTO T (A, B) VALUES (?, ?), with each name passed through QuoteIdentifier. Callers
    // hold plans as function-local statics, so this runs once per place; if it throws, the static
    // stays unbuilt and the next call tries again.
    InsertPlan(const std::string& table, const std::vector<std::string>& columns) {
        const TableDef* def = FindSchemaTable(table);
        if (!def) throw DaoError(daoerr::kTableNotFound, "No se encuentra la tabla " + table + ".");
        std::string cols, marks;
        for (const std::string& c : columns) {
            const FieldDef* f = def->field(c);
            if (!f) throw DaoError(daoerr::kItemNotFound, "Campo inexistente: " + c);
            fields.push_back(f);
            if (!cols.empty()) {
                cols += ", ";
                marks += ", ";
            }
            cols += QuoteIdentifier(c);
            marks += "?";
        }
        sql = "INSERT INTO " + QuoteIdentifier(table) + " (" + cols + ") VALUES (" + marks + ")";
    }
    std::string sql;
    std::vector<const FieldDef*> fields;
};

class RowInserter {
  public:
    // Keeps references to the plan's sql and fields, so the plan must outlive the inserter, which
    // the static plans do. The statement is prepared once here and reused for every row.
    RowInserter(Database& db, const InsertPlan& plan)
        : db_(db), sql_(plan.sql), fields_(plan.fields), st_(db.Prepare(plan.sql)) {}

    void Insert(std::initializer_list<Value> values) { Insert(values.begin(), values.size()); }
    void Insert(const std::vector<Value>& values) { Insert(values.data(), values.size()); }

  private:
    // Resets before binding so that a statement already stepped is ready again, and after stepping
    // so that it holds nothing between rows. Only the first min(count, columns) values are bound.
    // Any result other than SQLITE_DONE becomes an exception carrying the SQL.
    void Insert(const Value* values, size_t count) {
        sqlite3_reset(st_);
        for (size_t i = 0; i < count && i < fields_.size(); ++i)
            Bind(static_cast<int>(i + 1), *fields_[i], values[i]);
        const int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE) db_.ThrowLastError(rc, sql_);
    }

    // Chooses the binding by the column's schema type, not the value's. Currency binds the raw
    // scaled integer, Date binds the serial as a double, and every type not listed binds toInt.
    void Bind(int at, const FieldDef& f, const Value& v) {
        switch (f.type) {
            case FieldType::Currency:
                sqlite3_bind_int64(st_, at, v.toMoney().raw());
                return;
            case FieldType::Double:
                sqlite3_bind_double(st_, at, v.toDouble());
                return;
            case FieldType::Date:
                sqlite3_bind_double(st_, at, v.toDate().serial());
                return;
            case FieldType::Text: {
                // textIf avoids a copy when the value already holds text; any other value is
                // converted into converted.
                const std::string* held = v.textIf();
                std::string converted;
                if (!held) {
                    converted = v.toText();
                    held = &converted;
                }
                // Length counts UTF-8 characters, not bytes: with size 20, a 25-character text
                // keeps its first 20.
                if (f.size > 0 && utf8::Length(*held) > static_cast<size_t>(f.size)) {
                    converted = utf8::Cut(*held, f.size);
                    held = &converted;
                }
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because converted
                // is destroyed when Bind returns.
                sqlite3_bind_text(st_, at, held->data(), static_cast<int>(held->size()),
                                  SQLITE_TRANSIENT);
                return;
            }
            default:
                sqlite3_bind_int64(st_, at, v.toInt());
                return;
        }
    }

    Database& db_;
    const std::string& sql_;
    const std::vector<const FieldDef*>& fields_;
    sqlite3_stmt* st_ = nullptr;
};

// The same cut as in Bind, for values written through a Recordset; a table or field that
// db.tableDef does not know leaves the text whole.
std::string FitText(Database& db, const char* table, const char* field, const std::string& text) {
    const TableDef* def = db.tableDef(table);
    const FieldDef* f = def ? def->field(field) : nullptr;
    if (f && f->size > 0 && utf8::Length(text) > static_cast<size_t>(f->size))
        return utf8::Cut(text, f->size);
    return text;
}

// The table name is pasted into the SQL, so only literal names are passed here.
int64_t CountRows(Database& db, const char* table) {
    auto q = db.Select(std::string("SELECT COUNT(*) FROM ") + table);
    return q->Get(0).toInt();
}

// Positions the header cursor on the declaration with that key.
bool SeekHeader(Recordset& rs, int64_t key) {
    // Seek >= stops on the first key not below the wanted one, so the equality test is needed:
    // with keys 5 and 7 stored, seeking 6 lands on 7 and gives false.
    rs.Seek(">=", {Value(key)});
    if (rs.NoMatch() || !rs.HasCurrent()) return false;
    return rs.Get("DecJurEscribanosSellosid").toInt() == key;
}

// Locks the header row (bounded wait) and gives the edit back.
void LockHeader(Recordset& rs) {
    // Waits, within a bound, for the row lock; if the recordset is still not in Edit mode
    // afterwards, the caller is refused with kLocked. CancelUpdate leaves edit mode without
    // writing anything.
    lock_wait::EditRecord(rs);
    if (rs.editMode() != Recordset::EditMode::Edit)
        throw DaoError(daoerr::kLocked, "No se pudo reservar la declaración.");
    rs.CancelUpdate();
}

// Deletes the stored declaration with every line of it, including every
// share line stored under its key. Runs in the caller's transaction; throws
// when the database refuses. False when no declaration has the key.
bool DeleteStored(Database& db, int64_t key) {
    // Line rows are matched with the key as a Money value, the way InsertLines writes them, while
    // the header is sought with the plain integer. The five line tables are emptied before
    // rs->Delete removes the header row that the seek left current.
    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    if (!SeekHeader(*rs, key)) return false;
    LockHeader(*rs);
    const Value lineKey(Money::fromInt(key));
    for (const char* table : {"DECJURESCRIBANOSSELLOSCONTRATA", "DECJURESCRIBANOSSELLOSINMUEBLE",
                              "DECJURESCRIBANOSSELLOSLINEAAC1", "DECJURESCRIBANOSSELLOSLINEAAC2",
                              "DECJURESCRIBANOSSELLOSLINEAACT"})
        db.Execute(std::string("DELETE FROM ") + table + " WHERE DecJurEscribanosSellosid = ?",
                   {lineKey});
    rs->Delete();
    return true;
}

// The refusals that come before any write; empty when the save may go on.
std::string Refusal(Database& db, const DeclarationHeader& h) {
    // Both count checks run before returning, so with neither parties nor taxes, the taxes
    // message, set last, is the one shown. The header checks then run in order, and the first
    // failure wins.
    std::string message;
    if (CountRows(db, "TMPCONTRATANTES") < 1)
        message = "No ha ingresado suficientes Contratantes (Debe ingresar 1 como mínimo)";
    if (CountRows(db, "TMPIMPUESTOS") < 1) message = "No ha ingresado Impuestos";
    if (!message.empty()) return message;
    if (h.fecha.isEmpty()) return "Verifique ingreso de la fecha";
    if (h.anio == 0) return "Verifique ingreso del Año";
    if (h.fechaEsc.isEmpty()) return "Verifique ingreso de la fecha de escritura";
    if (h.monedaCotizacion.isZero()) return "Verifique ingreso de la Cotización (tiene valor cero)";
    if (h.escritura.isZero()) return "No ha ingresado número de escritura";
    return {};
}

// Texts are cut to their column widths with FitText, and Tramite always starts at 0. After Update,
// the bookmark from LastModified moves the recordset onto the new row so that its generated
// DecJurEscribanosSellosid can be read back; with no bookmark, the header counts as not saved.
int64_t InsertHeader(Database& db, const DeclarationHeader& h) {
    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    const char* t = "DECJURESCRIBANOSSELLOS";
    rs->AddNew();
    rs->Set("DecJurEscribanosSellosFecha", h.fecha);
    rs->Set("MonedaId", h.monedaId);
    rs->Set("MonedaCotizacion", h.monedaCotizacion);
    rs->Set("DecJurEscribanosSellosAnio", h.anio);
    rs->Set("DecJurEscribanosSellosEscritur", h.escritura);
    rs->Set("DecJurEscribanosSellosRectific", h.rectific);
    rs->Set("DecJurEscribanosSellosNroBolet", h.nroBoleta);
    rs->Set("DecJurEscribanosSellosFechaEsc", h.fechaEsc);
    rs->Set("DecJurEscribanosSellosVencimie", h.vencimiento);
    rs->Set("DecJurEscribanosSellosVtoPres", h.vtoPres);
    rs->Set("DecJurEscribanosSellosChk", h.chk);
    rs->Set("StAgenteResponsableId", h.agenteResponsable);
    rs->Set("DecJurEscribanosSellosInteresA", h.interesA);
    rs->Set("DecJurEscribanosSellosInteresT", h.interesT);
    rs->Set("DecJurEscribanosSellosAdiciona", h.adicional);
    rs->Set("DecJurEscribanosSellosACtaAlic", h.aCtaAlic);
    rs->Set("DecJurEscribanosSellosDetPCtaA",
            FitText(db, t, "DecJurEscribanosSellosDetPCtaA", h.detPCtaA));
    rs->Set("DecJurEscribanosSellosACtaTas", h.aCtaTas);
    rs->Set("DecJurEscribanosSellosDetPCtaT",
            FitText(db, t, "DecJurEscribanosSellosDetPCtaT", h.detPCtaT));
    rs->Set("DecJurEscribanosSellosObservac",
            FitText(db, t, "DecJurEscribanosSellosObservac", h.observacion));
    rs->Set("DecJurEscribanosSellosCEF", h.cef);
    rs->Set("DecJurEscribanosSellosTAF", h.taf);
    rs->Set("DecJurEscribanosSellosTAFi", h.tafi);
    rs->Set("DecJurEscribanosSellosTTF", h.ttf);
    rs->Set("DecJurEscribanosSellosTTFi", h.ttfi);
    rs->Set("DecJurEscribanosSellosTGF", h.tgf);
    rs->Set("DecJurEscribanosSellosADep", h.aDep);
    rs->Set("DecJurEscribanosSellosNroDec", h.nroDec);
    rs->Set("DecJurEscribanosSellosFecACtaA", h.fecACtaA);
    rs->Set("DecJurEscribanosSellosFecACtaT", h.fecACtaT);
    rs->Set("StAgenteForaneoId", h.agenteForaneo);
    rs->Set("DecJurEscribanosSellosTFojasI", h.tFojasI);
    rs->Set("DecJurEscribanosSellosTFojasT", h.tFojasT);
    rs->Set("DecJurEscribanosSellosVanInm", h.vanInm);
    rs->Set("DecJurEscribanosSellosTipoTr", h.tipoTr);
    rs->Set("DecJurEscribanosSellosFechaCer", h.fechaCer);
    rs->Set("DecJurEscribanosSellosTramite", 0);
    rs->Update();
    const auto written = rs->LastModified();
    if (!written) throw DaoError(daoerr::kGeneric, "La cabecera no se guardó.");
    rs->SetBookmark(*written);
    return rs->Get("DecJurEscribanosSellosid").toInt();
}

// Copies the properties, parties and acts of the working tables as the
// declaration's lines, numbered 1, 2 ... in working-table order.
void InsertLines(Database& db, int64_t key) {
    // Each table numbers its own rows from 1, and each plan is built once and reused by every
    // save. The properties' InmueblesId, the parties' ContrId and the acts' ActosId come from the
    // counter n, not from the working ids, so three working properties with ids 4, 9 and 12 are
    // stored as 1, 2 and 3.
    const Value lineKey(Money::fromInt(key));
    {
        static const InsertPlan plan(
            "DECJURESCRIBANOSSELLOSINMUEBLE",
            {"DecJurEscribanosSellosid", "InmueblesId", "DecJurEscribanosSellosPartida",
             "DecJurEscribanosSellosVEsp", "DecJurEscribanosSellosMOP",
             "DecJurEscribanosSellosCertific", "DecJurEscribanosSellosCertLib",
             "DecJurEscribanosSellosInmNCont"});
        RowInserter ins(db, plan);
        auto q = db.Select(
            "SELECT tmpInmueblesPartida, tmpInmueblesValorEsp, tmpInmueblesMOP, "
            "tmpInmueblesCertificado, tmpInmueblesCertLib, tmpInmueblesNControl "
            "FROM TMPINMUEBLES ORDER BY tmpInmueblesId");
        int64_t n = 0;
        for (; !q->Eof(); q->MoveNext())
            ins.Insert({lineKey, Value(++n), q->Get(0), q->Get(1), q->Get(2), q->Get(3), q->Get(4),
                        q->Get(5)});
    }
    {
        static const InsertPlan plan("DECJURESCRIBANOSSELLOSCONTRATA",
                                     {"DecJurEscribanosSellosid", "DecJurEscribanosSellosContrId",
                                      "ContratantesId", "CaracterInvestidoId"});
        RowInserter ins(db, plan);
        auto q = db.Select(
            "SELECT tmpContratantesCod, tmpContratantesCiId FROM TMPCONTRATANTES "
            "ORDER BY tmpContratantesId");
        int64_t n = 0;
        for (; !q->Eof(); q->MoveNext()) ins.Insert({lineKey, Value(++n), q->Get(0), q->Get(1)});
    }
    {
        static const InsertPlan plan("DECJURESCRIBANOSSELLOSLINEAACT",
                                     {"DecJurEscribanosSellosid",
                                      "ActosId",
                                      "AlicuotasSellosId",
                                      "AlicuotasSellosLineaId",
                                      "AlicuotasLey",
                                      "ExAlicuotaId",
                                      "ExencionAlicValor",
                                      "ExencionAlicPorc",
                                      "TotalAlicuotas",
                                      "TasasSellosId",
                                      "TasasSellosLineaId",
                                      "TasasLey",
                                      "ExTasaId",
                                      "ExencionTasaValor",
                                      "ExencionTasaPorc",
                                      "TotalTasas",
                                      "TotalActoTasa",
                                      "DecJurEscribanosSellosMOA",
                                      "DecJurEscribanosSellosMCA",
                                      "DecJurEscribanosSellosMIA",
                                      "DecJurEscribanosSellosMOT",
                                      "DecJurEscribanosSellosMCT",
                                      "DecJurEscribanosSellosMIT",
                                      "TotalInteresesA",
                                      "TotalInteresesT",
                                      "DecJurEscribanosSellosAi",
                                      "DecJurEscribanosSellosTi"});
        RowInserter ins(db, plan);
        auto q = db.Select(
            "SELECT tmpImpuestosActoId, tmpImpuestosActoLineaId, tmpImpuestosActoLey, "
            "tmpImpuestosExActoId, tmpImpuestosExActoValor, tmpimpuestosExActoPorc, "
            "tmpImpuestosTotalImpuesto, tmpImpuestosTasaId, tmpImpuestosTasaLineaId, "
            "tmpImpuestosTasaLey, tmpImpuestosExTasaId, tmpImpuestosExTasaValor, "
            "tmpImpuestosExTasaPorc, tmpImpuestosTotTasa, tmpImpuestosTotal, tmpImpuestosMOA, "
            "tmpImpuestosMCA, tmpImpuestosMIA, tmpImpuestosMOT, tmpImpuestosMCT, tmpImpuestosMIT, "
            "tmpImpuestosInteresesA, tmpImpuestosInteresesT, tmpImpuestosAlicInteres, "
            "tmpImpuestosTasaInteres FROM TMPIMPUESTOS ORDER BY tmpImpuestosId");
        int64_t n = 0;
        for (; !q->Eof(); q->MoveNext()) {
            // The row is built by position: the key and number come first, then the 25 query
            // columns in the plan's order from its third column on, so the SELECT list and the
            // plan must change together. Index 7 is ExencionAlicPorc and index 14 is
            // ExencionTasaPorc.
            std::vector<Value> v{lineKey, Value(++n)};
            for (int i = 0; i < q->FieldCount(); ++i) v.push_back(q->Get(i));
            // The exemption percentages are stored as whole numbers, a half
            // going to the even neighbour.
            v[7] = Value(v[7].toMoney().round(0, false));
            // By that rule, 12.5 is stored as 12 and 13.5 as 14.
            v[14] = Value(v[14].toMoney().round(0, false));
            ins.Insert(std::move(v));
        }
    }
}

}  // namespace

namespace deed_store_testing {
// Replaces any earlier hook; an empty function switches the hook off.
void SetSaveHook(std::function<void(SavePoint)> hook) { SaveHook() = std::move(hook); }
}  // namespace deed_store_testing

// --- Saving ----------------------------------------------------------------------

namespace deed_save {

// answer stays "F" until the commit succeeds; then it becomes "T" and key receives the new
// declaration's key. A refusal or a failure leaves key as it was. A DaoError while counting is
// reported like a refusal, with its description appended.
void Execute(Database& db, Money& key, const DeclarationHeader& h, std::string& answer,
             Money replaces) {
    using deed_store_testing::SavePoint;
    answer = "F";
    std::string refusal;
    try {
        refusal = Refusal(db, h);
    } catch (const DaoError& e) {
        refusal = "No se pudo guardar la declaración. " + e.description();
    }
    if (!refusal.empty()) {
        MsgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    try {
        Transaction tx(db);
        // The old declaration is removed in the same transaction in which the new one is written.
        // If no declaration has the replaced key, DeleteStored returns false and the save goes on
        // without it.
        if (!replaces.isZero()) {
            DeleteStored(db, Whole(replaces));
            Reached(SavePoint::OldDeleted);
        }
        // newKey is the id the database generated for the header just inserted; every line below
        // is stored under it.
        const int64_t newKey = InsertHeader(db, h);
        Reached(SavePoint::HeaderWritten);
        // Acts 1 ... n with their shares under the same numbers, so each
        // share line lands on its act line.
        working_tables::NormalizeActNumbers(db);
        InsertLines(db, newKey);
        Reached(SavePoint::LinesWritten);
        const Money newKeyMoney = Money::fromInt(newKey);
        // The share key assignment and transfer run only after the act lines exist, and the seal
        // only after the shares. A step that reports false is turned into an exception so that it
        // ends in the catch below.
        if (!shares_key_assign::Execute(db, newKeyMoney) || !shares_transfer::Execute(db))
            throw DaoError(daoerr::kGeneric, "No se pudieron guardar las partes de los inmuebles.");
        Reached(SavePoint::SharesWritten);
        if (!declaration_seal::Execute(db, newKeyMoney))
            throw DaoError(daoerr::kGeneric, "No se pudo guardar la suma de control.");
        Reached(SavePoint::BeforeCommit);
        tx.Commit();
        // key and answer change only after Commit returns; an exception from Commit skips both.
        key = newKeyMoney;
        answer = "T";
    } catch (const std::exception& e) {
        // Any std::exception thrown in the try, including one from a hook, ends here with a
        // message; the note about the earlier declaration is added only when one was being
        // replaced.
        std::string text = "No se pudo guardar la declaración.";
        if (!replaces.isZero()) text += " La declaración guardada antes queda sin cambios.";
        text += std::string("\n") + e.what();
        MsgBox(text, MsgButtons::Ok, MsgIcon::Information);
    }
    // Runs after both a success and a caught failure, but not after a refusal, which returned
    // earlier.
    db.Idle();
}

}  // namespace deed_save

// --- Loading -------------------------------------------------------------------

namespace deed_load {

namespace {

// COUNT(*) always yields one row, so Get(0) is read without checking Eof.
bool HeaderExists(Database& db, int64_t key) {
    auto q =
        db.Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                  {Value(key)});
    return q->Get(0).toInt() > 0;
}

// ContratantesId holds the person key as currency. Only exact multiples of 10000 join, and the
// quotient is the person's id, so 1230000 finds person 123. A party with no matching person or
// character keeps Null in those columns. Every loaded party gets Cerrado 1.
void LoadParties(Database& db, const Value& lineKey) {
    static const InsertPlan plan(
        "TMPCONTRATANTES",
        {"tmpContratantesCod", "tmpContratantesNom", "tmpContratantesCiId", "tmpContratantesCiDet",
         "tmpContratantesCiCont", "tmpContratantesCerrado", "tmpContratantesCiOpt"});
    RowInserter ins(db, plan);
    // Person keys are whole numbers held as currency in the line.
    auto q = db.Select(
        "SELECT c.ContratantesId, p.ContribuyentesSellosNombreRs, c.CaracterInvestidoId, "
        "ci.CaracterInvestidoDet, ci.CaracterInvestidoContraparte, ci.CaracterInvestidoOpcional "
        "FROM DECJURESCRIBANOSSELLOSCONTRATA c "
        "LEFT JOIN CONTRIBUYENTESSELLOS p ON c.ContratantesId % 10000 = 0 "
        "AND p.ContribuyentesSellosid = c.ContratantesId / 10000 "
        "LEFT JOIN CARACTERINVESTIDO ci ON ci.CaracterInvestidoId = c.CaracterInvestidoId "
        "WHERE c.DecJurEscribanosSellosid = ? ORDER BY c.DecJurEscribanosSellosContrId",
        {lineKey});
    for (; !q->Eof(); q->MoveNext())
        ins.Insert({q->Get(0), q->Get(1), q->Get(2), q->Get(3), q->Get(4), Value(1), q->Get(5)});
}

// Ordered by InmueblesId, which saving writes as 1, 2, and so on, so the properties come back in
// the order they were saved.
void LoadProperties(Database& db, const Value& lineKey) {
    static const InsertPlan plan(
        "TMPINMUEBLES", {"tmpInmueblesPartida", "tmpInmueblesValorEsp", "tmpInmueblesMOP",
                         "tmpInmueblesCertificado", "tmpInmueblesCertLib", "tmpInmueblesNControl"});
    RowInserter ins(db, plan);
    auto q = db.Select(
        "SELECT DecJurEscribanosSellosPartida, DecJurEscribanosSellosVEsp, "
        "DecJurEscribanosSellosMOP, DecJurEscribanosSellosCertific, DecJurEscribanosSellosCertLib, "
        "DecJurEscribanosSellosInmNCont FROM DECJURESCRIBANOSSELLOSINMUEBLE "
        "WHERE DecJurEscribanosSellosid = ? ORDER BY InmueblesId",
        {lineKey});
    for (; !q->Eof(); q->MoveNext())
        ins.Insert({q->Get(0), q->Get(1), q->Get(2), q->Get(3), q->Get(4), q->Get(5)});
}

// Both share tables write lineKey into their DecJur column and copy ActosId as the act; rows are
// ordered by act, then by the share's own id. The fee shares carry one extra column, with
// TasaInmueblePorcP going to tmpInmueblesTasProRat.
void LoadShares(Database& db, const Value& lineKey) {
    {
        static const InsertPlan plan(
            "TMPINMUEBLESIMP", {"tmpInmueblesImpPart", "tmpInmueblesImpCert", "tmpInmueblesImpVesp",
                                "tmpInmueblesImpPindiv", "tmpInmueblesImpCod", "tmpInmueblesImpIMP",
                                "tmpInmueblesImpDecJur", "tmpInmueblesImpActo",
                                "tmpInmueblesImpCertLib", "tmpInmueblesImpNControl"});
        RowInserter ins(db, plan);
        auto q = db.Select(
            "SELECT ActoInmueblePartida, ActoInmuebleCertificado, ActoInmuebleValuacion, "
            "ActoInmuebleParteIndivisa, ActoInmuebleIdInm, ActoInmuebleMtoImponible, ActosId, "
            "ActoInmuebleCertificadoLib, ActoInmuebleNControl FROM DECJURESCRIBANOSSELLOSLINEAAC1 "
            "WHERE DecJurEscribanosSellosid = ? ORDER BY ActosId, ActoInmuebleID",
            {lineKey});
        for (; !q->Eof(); q->MoveNext())
            ins.Insert({q->Get(0), q->Get(1), q->Get(2), q->Get(3), q->Get(4), q->Get(5), lineKey,
                        q->Get(6), q->Get(7), q->Get(8)});
    }
    {
        static const InsertPlan plan(
            "TMPINMUEBLESTAS",
            {"tmpInmueblesTasPart", "tmpInmueblesTasCert", "tmpInmueblesTasVesp",
             "tmpInmueblesTasPindiv", "tmpInmueblesTasCod", "tmpInmueblesTasIMP",
             "tmpInmueblesTasDecJur", "tmpInmueblesTasActo", "tmpInmueblesTasProRat",
             "tmpInmueblesTasCertLib", "tmpInmueblesTasNControl"});
        RowInserter ins(db, plan);
        auto q = db.Select(
            "SELECT TasaInmueblePartida, TasaInmuebleCertificado, TasaInmuebleValuacion, "
            "TasaInmuebleParteIndivisa, TasaInmuebleIdInm, TasaInmuebleMtoImponible, ActosId, "
            "TasaInmueblePorcP, TasaInmuebleCertificadoLib, TasaInmuebleNControl "
            "FROM DECJURESCRIBANOSSELLOSLINEAAC2 "
            "WHERE DecJurEscribanosSellosid = ? ORDER BY ActosId, TasaInmuebleId",
            {lineKey});
        for (; !q->Eof(); q->MoveNext())
            ins.Insert({q->Get(0), q->Get(1), q->Get(2), q->Get(3), q->Get(4), q->Get(5), lineKey,
                        q->Get(6), q->Get(7), q->Get(8), q->Get(9)});
    }
}

// The row is copied by position, so the 34 SELECT columns must stay in the plan's order; ActosId
// lands in tmpImpuestosActoNro. The descriptions, percentages and fixed amounts come from the
// catalogue joins and are Null when the catalogue row is missing. EXENSIONESSELLOS is joined
// twice, once for the act's exemption and once for the fee's.
void LoadActs(Database& db, const Value& lineKey) {
    static const InsertPlan plan(
        "TMPIMPUESTOS",
        {"tmpImpuestosActoNro",     "tmpImpuestosActoId",        "tmpImpuestosActoDetalle",
         "tmpImpuestosActoLineaId", "tmpImpuestosActoPorc",      "tmpImpuestosActoFijo",
         "tmpImpuestosExActoId",    "tmpImpuestosExActoDet",     "tmpImpuestosExActoValor",
         "tmpimpuestosExActoPorc",  "tmpImpuestosTotalImpuesto", "tmpImpuestosTasaId",
         "tmpImpuestosTasaDetalle", "tmpImpuestosTasaLineaId",   "tmpImpuestosTasaPorc",
         "tmpImpuestosTasaFijo",    "tmpImpuestosExTasaId",      "tmpImpuestosExTasaDet",
         "tmpImpuestosExTasaValor", "tmpImpuestosExTasaPorc",    "tmpImpuestosTotTasa",
         "tmpImpuestosTotal",       "tmpImpuestosActoLey",       "tmpImpuestosTasaLey",
         "tmpImpuestosMOA",         "tmpImpuestosMCA",           "tmpImpuestosMIA",
         "tmpImpuestosMOT",         "tmpImpuestosMCT",           "tmpImpuestosMIT",
         "tmpImpuestosAlicInteres", "tmpImpuestosTasaInteres",   "tmpImpuestosInteresesA",
         "tmpImpuestosInteresesT"});
    RowInserter ins(db, plan);
    auto q = db.Select(
        "SELECT l.ActosId, l.AlicuotasSellosId, a.AlicuotasSellosDetalle, "
        "l.AlicuotasSellosLineaId, "
        "al.AlicuotasSellosLineaPorcentaje, al.AlicuotasSellosLineaFijo, l.ExAlicuotaId, "
        "ea.ExensionesSellosDetalle, l.ExencionAlicValor, l.ExencionAlicPorc, l.TotalAlicuotas, "
        "l.TasasSellosId, t.TasasSellosDetalle, l.TasasSellosLineaId, tl.TasasSellosLineaPorc, "
        "tl.TasasSellosLineaFijo, l.ExTasaId, et.ExensionesSellosDetalle, l.ExencionTasaValor, "
        "l.ExencionTasaPorc, l.TotalTasas, l.TotalActoTasa, l.AlicuotasLey, l.TasasLey, "
        "l.DecJurEscribanosSellosMOA, l.DecJurEscribanosSellosMCA, l.DecJurEscribanosSellosMIA, "
        "l.DecJurEscribanosSellosMOT, l.DecJurEscribanosSellosMCT, l.DecJurEscribanosSellosMIT, "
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
        "WHERE l.DecJurEscribanosSellosid = ? ORDER BY l.ActosId",
        {lineKey});
    for (; !q->Eof(); q->MoveNext()) {
        std::vector<Value> v;
        v.reserve(q->FieldCount());
        for (int i = 0; i < q->FieldCount(); ++i) v.push_back(q->Get(i));
        ins.Insert(std::move(v));
    }
}

}  // namespace

// The working tables are emptied inside the transaction before anything is read, so a key with no
// header ends, after the commit, with empty working tables and NotStored. The key is rounded
// through Whole and rewrapped as Money to match how the lines store it. Renumbering runs only once
// the acts and their shares are all loaded.
LoadResult Execute(Database& db, Money key) {
    const int64_t whole = Whole(key);
    const Value lineKey(Money::fromInt(whole));
    try {
        Transaction tx(db);
        working_tables::EmptyAll(db);
        if (!HeaderExists(db, whole)) {
            tx.Commit();
            return LoadResult::NotStored;
        }
        LoadParties(db, lineKey);
        LoadProperties(db, lineKey);
        LoadShares(db, lineKey);
        LoadActs(db, lineKey);
        // Stored act lines are numbered 1 ... n; should an older file hold
        // gaps, the working acts and their shares are numbered afresh.
        working_tables::NormalizeActNumbers(db);
        tx.Commit();
        db.Idle();
        return LoadResult::Loaded;
    } catch (const std::exception& e) {
        // Nothing half-loaded may be edited and saved over the stored one.
        working_tables_clear::Execute(db);
        MsgBox(std::string("No se pudo leer la declaración.\n") + e.what(), MsgButtons::Ok,
               MsgIcon::Information);
        return LoadResult::Failed;
    }
}

}  // namespace deed_load

// --- Header ----------------------------------------------------------------------

namespace deed_header {

// out is filled only when the row exists: the header is built in a local and moved at the end, so
// a false result leaves out untouched. Currency and person keys held as currency join through
// division by 10000, as in LoadParties, while AGENTESSELLOS is joined on the raw
// StAgenteResponsableId.
bool Execute(Database& db, Money key, LoadedHeader& out) {
    auto q = db.Select(
        "SELECT d.*, m.MonedaDescripcion AS xMonedaDescripcion, "
        "pf.ContribuyentesSellosNombreRs AS xForaneoNombre, pf.ContribuyentesSellosCUIT AS "
        "xForaneoCuit, "
        "pr.ContribuyentesSellosNombreRs AS xRespNombre, pr.ContribuyentesSellosCUIT AS xRespCuit, "
        "a.AgentesSellosNroInscripcion AS xRespInscripcion "
        "FROM DECJURESCRIBANOSSELLOS d "
        "LEFT JOIN MONEDASELLOS m ON d.MonedaId % 10000 = 0 AND m.MonedaId = d.MonedaId / 10000 "
        "LEFT JOIN CONTRIBUYENTESSELLOS pf ON d.StAgenteForaneoId % 10000 = 0 "
        "AND pf.ContribuyentesSellosid = d.StAgenteForaneoId / 10000 "
        "LEFT JOIN CONTRIBUYENTESSELLOS pr ON d.StAgenteResponsableId % 10000 = 0 "
        "AND pr.ContribuyentesSellosid = d.StAgenteResponsableId / 10000 "
        "LEFT JOIN AGENTESSELLOS a ON a.AgentessellosId = d.StAgenteResponsableId "
        "WHERE d.DecJurEscribanosSellosid = ?",
        {Value(Whole(key))});
    if (q->Eof()) return false;
    auto get = [&](const char* c) { return q->Get(c); };
    LoadedHeader h;
    h.fecha = get("DecJurEscribanosSellosFecha").toDate();
    h.monedaId = get("MonedaId").toMoney();
    h.monedaCotizacion = get("MonedaCotizacion").toMoney();
    h.anio = static_cast<int16_t>(get("DecJurEscribanosSellosAnio").toInt());
    h.escritura = get("DecJurEscribanosSellosEscritur").toMoney();
    h.rectific = static_cast<int16_t>(get("DecJurEscribanosSellosRectific").toInt());
    h.nroBoleta = get("DecJurEscribanosSellosNroBolet").toMoney();
    h.fechaEsc = get("DecJurEscribanosSellosFechaEsc").toDate();
    h.vencimiento = get("DecJurEscribanosSellosVencimie").toDate();
    h.vtoPres = get("DecJurEscribanosSellosVtoPres").toDate();
    h.chk = get("DecJurEscribanosSellosChk").toDouble();
    h.agenteResponsable = get("StAgenteResponsableId").toMoney();
    h.interesA = get("DecJurEscribanosSellosInteresA").toMoney();
    h.interesT = get("DecJurEscribanosSellosInteresT").toMoney();
    h.adicional = get("DecJurEscribanosSellosAdiciona").toMoney();
    h.aCtaAlic = get("DecJurEscribanosSellosACtaAlic").toMoney();
    h.detPCtaA = get("DecJurEscribanosSellosDetPCtaA").toText();
    h.aCtaTas = get("DecJurEscribanosSellosACtaTas").toMoney();
    h.detPCtaT = get("DecJurEscribanosSellosDetPCtaT").toText();
    h.observacion = get("DecJurEscribanosSellosObservac").toText();
    h.cef = get("DecJurEscribanosSellosCEF").toMoney();
    h.taf = get("DecJurEscribanosSellosTAF").toMoney();
    h.tafi = get("DecJurEscribanosSellosTAFi").toMoney();
    h.ttf = get("DecJurEscribanosSellosTTF").toMoney();
    h.ttfi = get("DecJurEscribanosSellosTTFi").toMoney();
    h.tgf = get("DecJurEscribanosSellosTGF").toMoney();
    h.aDep = get("DecJurEscribanosSellosADep").toMoney();
    h.nroDec = static_cast<int16_t>(get("DecJurEscribanosSellosNroDec").toInt());
    h.fecACtaA = get("DecJurEscribanosSellosFecACtaA").toDate();
    h.fecACtaT = get("DecJurEscribanosSellosFecACtaT").toDate();
    h.agenteForaneo = get("StAgenteForaneoId").toMoney();
    h.tFojasI = get("DecJurEscribanosSellosTFojasI").toMoney();
    h.tFojasT = get("DecJurEscribanosSellosTFojasT").toMoney();
    h.vanInm = static_cast<int16_t>(get("DecJurEscribanosSellosVanInm").toInt());
    h.tipoTr = static_cast<int16_t>(get("DecJurEscribanosSellosTipoTr").toInt());
    h.fechaCer = get("DecJurEscribanosSellosFechaCer").toDate();
    // MonedaCotizId passes through an integer before becoming Money, so it always holds a whole
    // number.
    h.monedaCotizId = Money::fromInt(get("MonedaCotizId").toInt());
    // Joined values are missing (Null) when the row they come from is.
    h.monedaDescripcion =
        get("xMonedaDescripcion").isNull() ? "" : get("xMonedaDescripcion").toText();
    h.foraneoNombre = get("xForaneoNombre").isNull() ? "" : get("xForaneoNombre").toText();
    h.foraneoCuit = get("xForaneoCuit").toMoney();
    h.responsableNombre = get("xRespNombre").isNull() ? "" : get("xRespNombre").toText();
    h.responsableCuit = get("xRespCuit").toMoney();
    h.responsableInscripcion = get("xRespInscripcion").toMoney();
    out = std::move(h);
    return true;
}

}  // namespace deed_header

// --- Search, deletion, annulment --------------------------------------------------

namespace deed_duplicates {

// procedureType is bound twice because the SQL uses it in two places. The foreign-agent condition
// applies only to type 2: for type 1, ? <> 2 is true and foreignAgent is ignored. answer becomes
// "T" when any stored declaration matches on registration number, type, deed number and year.
void Execute(Database& db, Money responsibleNumber, Money foreignAgent, Money deedNumber,
             int16_t year, int16_t procedureType, std::string& answer) {
    answer = "F";
    // An agent missing from AGENTESSELLOS counts with registration number 0.
    // Foreign agents are registered without a number (every one has 0): a
    // foreign deed is told apart by its foreign agent itself.
    auto q = db.Select(
        "SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS d "
        "LEFT JOIN AGENTESSELLOS r ON r.AgentessellosId = d.StAgenteResponsableId "
        "WHERE COALESCE(r.AgentesSellosNroInscripcion, 0) = ? AND d.DecJurEscribanosSellosTipoTr = "
        "? "
        "AND d.DecJurEscribanosSellosEscritur = ? AND d.DecJurEscribanosSellosAnio = ? "
        "AND (? <> 2 OR d.StAgenteForaneoId = ?)",
        {Value(responsibleNumber), Value(static_cast<int64_t>(procedureType)), Value(deedNumber),
         Value(static_cast<int64_t>(year)), Value(static_cast<int64_t>(procedureType)),
         Value(foreignAgent)});
    if (q->Get(0).toInt() > 0) answer = "T";
}

}  // namespace deed_duplicates

namespace deed_delete {

// Returns false both when no declaration has the key and when a DaoError is thrown, as when the
// header lock is not obtained; the transaction is not committed in either case. Other exceptions
// pass on to the caller.
bool Execute(Database& db, Money key) {
    try {
        Transaction tx(db);
        if (!DeleteStored(db, Whole(key))) return false;
        tx.Commit();
        db.Idle();
        return true;
    } catch (const DaoError&) {
        return false;
    }
}

}  // namespace deed_delete

namespace deed_annul {

// The lock is taken before the transaction starts, and a failed lock gives false without throwing.
// Annulment overwrites the observation with a fixed marker and zeroes three totals, keeping the
// row and its lines. On a DaoError, any pending edit is cancelled so the recordset is not left in
// edit mode.
bool Execute(Database& db, Money key) {
    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    try {
        if (!SeekHeader(*rs, Whole(key))) return false;
        lock_wait::EditRecord(*rs);
        if (rs->editMode() != Recordset::EditMode::Edit) return false;
        Transaction tx(db);
        rs->Set("DecJurEscribanosSellosObservac", std::string("--- NO PASO ---"));
        rs->Set("DecJurEscribanosSellosTGF", Money());
        rs->Set("DecJurEscribanosSellosADep", Money());
        rs->Set("DecJurEscribanosSellosCEF", Money());
        rs->Update();
        tx.Commit();
        db.Idle();
        return true;
    } catch (const DaoError&) {
        if (rs->editMode() != Recordset::EditMode::None) rs->CancelUpdate();
        return false;
    }
}

}  // namespace deed_annul

namespace deed_sent_state {

// Integer division by Money::kScale drops any fractional part of the key. No row gives nullopt;
// otherwise both columns are narrowed to int16_t.
std::optional<SentState> Execute(Database& db, Money key) {
    // The key is an AutoNumber: it is compared as the whole number it holds.
    auto q = db.Select(
        "SELECT DecJurEscribanosSellosEnviado, DecJurEscribanosSellosTramite FROM "
        "DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
        {Value(static_cast<long long>(key.raw() / Money::kScale))});
    if (q->Eof()) return std::nullopt;
    return SentState{static_cast<int16_t>(q->Get(0).toInt()),
                     static_cast<int16_t>(q->Get(1).toInt())};
}

}  // namespace deed_sent_state

}  // namespace kodavi
