/*
 * Keeps the working tables of a declaration being prepared: acts in TMPIMPUESTOS, the per-act
 * property shares of the tax side (TMPINMUEBLESIMP) and the fee side (TMPINMUEBLESTAS), properties
 * in TMPINMUEBLES and parties in TMPCONTRATANTES. Shares refer to their act by act number, not by
 * row id. Each deletion of acts is therefore followed by NormalizeActNumbers, which renumbers the
 * acts 1 to n in row-id order and moves or drops the shares to match. Most changes run in one
 * transaction through InOneTransaction and report a database error as false. At save,
 * shares_key_assign stamps the declaration id on the shares before shares_transfer copies them
 * into the declaration's line tables.
 */
#include "acts/working_tables.h"

#include <map>
#include <utility>
#include <vector>

#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// Converts a Money that holds an act number or a row id to the integer the tables store, through
// Value.
int64_t Whole(Money m) { return Value(m).toInt(); }

// The two share tables, described once.
struct ShareTable {
    // table is the share table and id its row key. acto is the act number the share belongs to,
    // and part and cert are the property's partida and certificate, used to find the shares when a
    // property is deleted.
    const char* table;
    const char* id;
    const char* acto;
    const char* part;
    const char* cert;
};
constexpr ShareTable kTaxShares{"TMPINMUEBLESIMP", "tmpInmueblesImpId", "tmpInmueblesImpActo",
                                "tmpInmueblesImpPart", "tmpInmueblesImpCert"};
constexpr ShareTable kFeeShares{"TMPINMUEBLESTAS", "tmpInmueblesTasId", "tmpInmueblesTasActo",
                                "tmpInmueblesTasPart", "tmpInmueblesTasCert"};
// Listing both lets each loop apply the same statement to the tax side and to the fee side.
constexpr ShareTable kShareTables[] = {kTaxShares, kFeeShares};

// Names are spliced into the SQL text quoted, while values go as bound parameters.
std::string Q(const char* name) { return QuoteIdentifier(name); }

// Deletes the act rows with that number and every share row carrying it.
void DeleteActByNumber(Database& db, int64_t number) {
    // Every act row with that number goes, should more than one carry it.
    db.Execute("DELETE FROM TMPIMPUESTOS WHERE tmpImpuestosActoNro = ?", {Value(number)});
    for (const ShareTable& t : kShareTables)
        db.Execute("DELETE FROM " + Q(t.table) + " WHERE " + Q(t.acto) + " = ?", {Value(number)});
}

// Positions the cursor on the row whose key equals `key` (first key not
// below it, accepted only when equal) and locks it; false when there is none.
bool SeekAndLock(Recordset& rs, const char* keyField, const Value& key) {
    // The seek uses the recordset's current index; a larger key found first is rejected by the
    // equality test below.
    rs.Seek(">=", {key});
    if (rs.NoMatch() || !rs.HasCurrent()) return false;
    if (rs.Get(keyField).toInt() != key.toInt()) return false;
    lock_wait::EditRecord(rs);  // bounded: throws kLocked past the limit
    // Without edit mode the lock was not obtained, and the row is treated as not found.
    if (rs.editMode() != Recordset::EditMode::Edit) return false;
    // The edit buffer is dropped at once, and the caller then deletes or edits the row the cursor
    // stands on.
    rs.CancelUpdate();
    return true;
}

// Runs `body` in one transaction, committed only when the body returns
// true; a database error undoes it all, drops an edit it left pending on
// `pending` (when given), and reads as false.
template <class Body>
bool InOneTransaction(Database& db, Recordset* pending, Body&& body) {
    // Only DaoError is caught; any other exception leaves through the caller. A body returning
    // false leaves the scope before Commit.
    try {
        Transaction tx(db);
        if (!body()) return false;
        tx.Commit();
        return true;
    } catch (const DaoError&) {
        // Otherwise a pending AddNew or Edit would stay open on the recordset after the failure.
        if (pending && pending->editMode() != Recordset::EditMode::None) pending->CancelUpdate();
        return false;
    }
}

template <class Body>
bool InOneTransaction(Database& db, Body&& body) {
    return InOneTransaction(db, nullptr, std::forward<Body>(body));
}

}  // namespace

namespace working_tables {

// For example, acts with ids 3, 5 and 9 numbered 1, 3 and 4 after act 2 was deleted map 1 to 1, 3
// to 2 and 4 to 3. Rows 5 and 9 are renumbered, shares of act 3 become 2, shares of act 4 become
// 3, and shares still carrying 2 are deleted because no act has that number.
void NormalizeActNumbers(Database& db) {
    std::map<int64_t, int64_t> newNumber;                 // old act number -> position
    std::vector<std::pair<int64_t, int64_t>> actUpdates;  // row id, new number
    {
        auto q = db.Select(
            "SELECT tmpImpuestosId, tmpImpuestosActoNro FROM TMPIMPUESTOS "
            "ORDER BY tmpImpuestosId");
        int64_t position = 0;
        for (; !q->Eof(); q->MoveNext()) {
            ++position;
            const int64_t id = q->Get(0).toInt();
            const int64_t old = q->Get(1).toInt();
            // emplace keeps the first position for a repeated act number. Two acts sharing a
            // number get distinct numbers, but all their shares follow the first act.
            newNumber.emplace(old, position);
            if (old != position) actUpdates.emplace_back(id, position);
        }
    }
    if (actUpdates.empty()) {
        // The acts are numbered 1 ... n already: the shares keep their
        // numbers, and only those of no act go.
        const Value n(static_cast<int64_t>(newNumber.size()));
        for (const ShareTable& t : kShareTables)
            db.Execute("DELETE FROM " + Q(t.table) + " WHERE " + Q(t.acto) + " < 1 OR " + Q(t.acto) + " > ?",
                       {n});
        return;
    }
    // All act rows are renumbered before the shares. The shares are looked up by their old numbers
    // in the map, so they do not depend on this order.
    for (const auto& [id, number] : actUpdates)
        db.Execute("UPDATE TMPIMPUESTOS SET tmpImpuestosActoNro = ? WHERE tmpImpuestosId = ?",
                   {Value(number), Value(id)});

    for (const ShareTable& t : kShareTables) {
        // Moves are collected while the query is open and applied after its scope closes, so the
        // table is not changed under an open cursor.
        std::vector<std::pair<int64_t, int64_t>> moves;  // row id, new number (0: delete)
        {
            auto q = db.Select("SELECT " + Q(t.id) + ", " + Q(t.acto) + " FROM " + Q(t.table));
            for (; !q->Eof(); q->MoveNext()) {
                const int64_t id = q->Get(0).toInt();
                const int64_t old = q->Get(1).toInt();
                auto it = newNumber.find(old);
                // An old number with no act means delete; a number that stays the same needs no
                // statement.
                if (it == newNumber.end())
                    moves.emplace_back(id, 0);
                else if (it->second != old)
                    moves.emplace_back(id, it->second);
            }
        }
        for (const auto& [id, number] : moves) {
            if (number == 0)
                db.Execute("DELETE FROM " + Q(t.table) + " WHERE " + Q(t.id) + " = ?", {Value(id)});
            else
                db.Execute(
                    "UPDATE " + Q(t.table) + " SET " + Q(t.acto) + " = ? WHERE " + Q(t.id) + " = ?",
                    {Value(number), Value(id)});
        }
    }
}

// Runs no transaction of its own; working_tables_clear supplies one.
void EmptyAll(Database& db) {
    for (const char* table :
         {"TMPCONTRATANTES", "TMPIMPUESTOS", "TMPINMUEBLES", "TMPINMUEBLESIMP", "TMPINMUEBLESTAS"})
        db.Execute("DELETE FROM " + Q(table));
}

// Each table contributes its name, a colon, its rows in rowid order with each field ended by 0x1F
// and each row by 0x1E, and then a newline.
std::string ContentsText(Database& db) {
    std::string text;
    for (const char* table :
         {"TMPCONTRATANTES", "TMPINMUEBLES", "TMPIMPUESTOS", "TMPINMUEBLESIMP", "TMPINMUEBLESTAS"}) {
        text += table;
        text += ':';
        auto q = db.Select("SELECT * FROM " + Q(table) + " ORDER BY rowid");
        for (; !q->Eof(); q->MoveNext()) {
            for (int i = 0; i < q->FieldCount(); ++i) {
                text += q->Get(i).toText();
                text += '\x1f';
            }
            text += '\x1e';
        }
        text += '\n';
    }
    return text;
}

int ActCount(Database& db) {
    auto q = db.Select("SELECT COUNT(*) FROM TMPIMPUESTOS");
    // Returns 0 when the count query yields no row.
    return q->Eof() ? 0 : static_cast<int>(q->Get(0).toInt());
}

std::vector<PartyRole> PartyRoles(Database& db) {
    std::vector<PartyRole> roles;
    auto q = db.Select(
        "SELECT tmpContratantesCod, tmpContratantesCiId FROM TMPCONTRATANTES ORDER BY "
        "tmpContratantesId");
    for (; !q->Eof(); q->MoveNext())
        roles.push_back({q->Get(0).toMoney(), static_cast<int16_t>(q->Get(1).toInt())});
    return roles;
}

bool AllPartiesClosed(Database& db) {
    // Returns true on an empty table; any flag other than 1 makes it false.
    auto q = db.Select(
        "SELECT tmpContratantesCerrado FROM TMPCONTRATANTES ORDER BY tmpContratantesId");
    for (; !q->Eof(); q->MoveNext())
        if (q->Get(0).toInt() != 1) return false;
    return true;
}

ActSums SumActs(Database& db) {
    ActSums sums;
    auto q = db.Select(
        "SELECT tmpImpuestosTotalImpuesto, tmpImpuestosTotTasa, tmpImpuestosAlicInteres, "
        "tmpImpuestosTasaInteres FROM TMPIMPUESTOS ORDER BY tmpImpuestosId");
    for (; !q->Eof(); q->MoveNext()) {
        const Money tax = q->Get(0).toMoney();
        const Money fee = q->Get(1).toMoney();
        sums.tax += tax;
        sums.fee += fee;
        // A flag of 1 adds the amount to the interest-bearing sum as well: acts taxed 100 with
        // flag 1 and 50 with flag 0 give tax 150 and taxBearingInterest 100.
        if (q->Get(2).toInt() == 1) sums.taxBearingInterest += tax;
        if (q->Get(3).toInt() == 1) sums.feeBearingInterest += fee;
    }
    return sums;
}

bool AnyActSpeciallyValued(Database& db) {
    // The left joins keep acts that have no rate or fee row, and a missing row reads as no match.
    // The fee side counts only when the act has a non-zero fee id, and values are compared after
    // their trailing blanks are trimmed.
    auto q = db.Select(
        "SELECT COALESCE(a.AlicuotasSellosCompara, ''), COALESCE(f.TasasSellosCompara, ''), "
        "i.tmpImpuestosTasaId FROM TMPIMPUESTOS i "
        "LEFT JOIN ALICUOTASSELLOS a ON a.AlicuotasSellosId = i.tmpImpuestosActoId "
        "LEFT JOIN TASASSELLOS f ON f.TasasSellosId = i.tmpImpuestosTasaId");
    for (; !q->Eof(); q->MoveNext()) {
        if (TrimTrailingBlanks(q->Get(0).toText()) == "V") return true;
        if (q->Get(2).toInt() != 0 && TrimTrailingBlanks(q->Get(1).toText()) == "V") return true;
    }
    return false;
}

}  // namespace working_tables

// --- Acts and property shares ------------------------------------------------

namespace working_tables_clear {
bool Execute(Database& db) {
    return InOneTransaction(db, [&] {
        working_tables::EmptyAll(db);
        return true;
    });
}
}  // namespace working_tables_clear

namespace next_act_number {
void Execute(Database& db, Money& nextActNumber) {
    auto q = db.Select("SELECT COUNT(*) FROM TMPIMPUESTOS");
    // COUNT(*) yields a row even on an empty table, so the first act gets 1. count + 1 fits the 1
    // to n numbering that NormalizeActNumbers keeps.
    nextActNumber = Money::fromInt(q->Get(0).toInt() + 1);
}
}  // namespace next_act_number

namespace working_act_add {
bool Execute(Database& db, const WorkingAct& a) {
    // The table is opened on the ITMPIMPUESTOS index outside the transaction so that the catch can
    // drop a pending AddNew. The transaction is handled here rather than through InOneTransaction
    // because the error number decides the message.
    auto rs = db.OpenTable("TMPIMPUESTOS", "ITMPIMPUESTOS");
    try {
        Transaction tx(db);
        rs->AddNew();
        rs->Set("tmpImpuestosActoId", a.actoId);
        rs->Set("tmpImpuestosActoDetalle", a.actoDetalle);
        rs->Set("tmpImpuestosActoLineaId", a.actoLineaId);
        rs->Set("tmpImpuestosActoPorc", a.actoPorc);
        rs->Set("tmpImpuestosActoFijo", a.actoFijo);
        rs->Set("tmpImpuestosExActoId", a.exActoId);
        rs->Set("tmpImpuestosExActoDet", a.exActoDet);
        rs->Set("tmpImpuestosExActoValor", a.exActoValor);
        rs->Set("tmpImpuestosTasaId", a.tasaId);
        rs->Set("tmpImpuestosTasaDetalle", a.tasaDetalle);
        rs->Set("tmpImpuestosTasaLineaId", a.tasaLineaId);
        rs->Set("tmpImpuestosTasaPorc", a.tasaPorc);
        rs->Set("tmpImpuestosTasaFijo", a.tasaFijo);
        rs->Set("tmpImpuestosExTasaId", a.exTasaId);
        rs->Set("tmpImpuestosExTasaDet", a.exTasaDet);
        rs->Set("tmpImpuestosExTasaValor", a.exTasaValor);
        rs->Set("tmpImpuestosTotalImpuesto", a.totalImpuesto);
        rs->Set("tmpImpuestosTotTasa", a.totTasa);
        rs->Set("tmpImpuestosTotal", a.total);
        rs->Set("tmpImpuestosActoLey", a.actoLey);
        rs->Set("tmpImpuestosTasaLey", a.tasaLey);
        rs->Set("tmpImpuestosMOA", a.moa);
        rs->Set("tmpImpuestosMCA", a.mca);
        rs->Set("tmpImpuestosMIA", a.mia);
        rs->Set("tmpImpuestosInteresesA", a.interesesA);
        rs->Set("tmpImpuestosInteresesT", a.interesesT);
        rs->Set("tmpImpuestosMOT", a.mot);
        rs->Set("tmpImpuestosMCT", a.mct);
        rs->Set("tmpImpuestosMIT", a.mit);
        rs->Set("tmpImpuestosActoNro", Whole(a.actoNro));
        rs->Set("tmpimpuestosExActoPorc", a.exActoPorc);
        rs->Set("tmpImpuestosExTasaPorc", a.exTasaPorc);
        rs->Set("tmpImpuestosAlicInteres", a.alicInteres);
        rs->Set("tmpImpuestosTasaInteres", a.tasaInteres);
        rs->Set("tmpImpuestosDecJurId", a.decJurId);
        rs->Update();
        tx.Commit();
        return true;
    } catch (const DaoError& e) {
        if (rs->editMode() != Recordset::EditMode::None) rs->CancelUpdate();
        // Only a duplicate key is reported to the user; other database errors return false
        // silently.
        if (e.number() == daoerr::kDuplicateKey)
            MsgBox("Atención el registro ya esta incluido en la lista", MsgButtons::Ok,
                   MsgIcon::Information);
        return false;
    }
}
}  // namespace working_act_add

namespace working_act_delete {
// Only actRowId is used. A missing row returns false with nothing changed. Otherwise the act,
// every share carrying its number and the renumbering all commit together.
bool Execute(Database& db, Money /*decJurId*/, Money actRowId, int16_t /*actCode*/,
             int16_t /*feeCode*/) {
    auto rs = db.OpenTable("TMPIMPUESTOS", "ITMPIMPUESTOS");
    return InOneTransaction(db, [&] {
        if (!SeekAndLock(*rs, "tmpImpuestosId", Value(Whole(actRowId)))) return false;
        const int64_t number = rs->Get("tmpImpuestosActoNro").toInt();
        rs->Delete();
        for (const ShareTable& t : kShareTables)
            db.Execute("DELETE FROM " + Q(t.table) + " WHERE " + Q(t.acto) + " = ?",
                       {Value(number)});
        working_tables::NormalizeActNumbers(db);
        return true;
    });
}
}  // namespace working_act_delete

namespace working_acts_clear {
bool Execute(Database& db) {
    return InOneTransaction(db, [&] {
        // Properties and parties are kept.
        db.Execute("DELETE FROM TMPIMPUESTOS");
        db.Execute("DELETE FROM TMPINMUEBLESIMP");
        db.Execute("DELETE FROM TMPINMUEBLESTAS");
        return true;
    });
}
}  // namespace working_acts_clear

namespace working_share_add {
bool Execute(Database& db, const WorkingShare& s) {
    const std::string side = TrimTrailingBlanks(s.side);
    // The side is trimmed first; anything other than "I" (tax) or "T" (fee) returns false without
    // opening a table.
    if (side != "I" && side != "T") return false;
    const bool tax = side == "I";
    const std::string p = tax ? "tmpInmueblesImp" : "tmpInmueblesTas";
    auto rs = db.OpenTable(tax ? "TMPINMUEBLESIMP" : "TMPINMUEBLESTAS");
    return InOneTransaction(db, rs.get(), [&] {
        rs->AddNew();
        rs->Set(p + "Part", s.partida);
        rs->Set(p + "Cert", s.certificado);
        rs->Set(p + "Vesp", s.valuacion);
        rs->Set(p + "Pindiv", s.parteIndivisa);
        rs->Set(p + "Cod", s.code);
        // The same IMP column takes the tax amount on the tax side and the fee amount on the fee
        // side; only the fee side has the pro-rata column.
        rs->Set(p + "IMP", tax ? s.impuesto : s.tasa);
        rs->Set(p + "DecJur", s.decJurId);
        rs->Set(p + "Acto", Whole(s.actoNro));
        rs->Set(p + "CertLib", s.certLib);
        rs->Set(p + "NControl", s.nControl);
        if (!tax) rs->Set("tmpInmueblesTasProRat", s.porcTasa);
        rs->Update();
        return true;
    });
}
}  // namespace working_share_add

namespace working_shares_delete {
bool Execute(Database& db, const std::string& side, Money actNumber) {
    const std::string s = TrimTrailingBlanks(side);
    if (s != "I" && s != "T") return false;
    const ShareTable& t = s == "I" ? kTaxShares : kFeeShares;
    // Runs outside any transaction. A database error reads as false, and deleting nothing still
    // returns true.
    try {
        db.Execute("DELETE FROM " + Q(t.table) + " WHERE " + Q(t.acto) + " = ?",
                   {Value(Whole(actNumber))});
        return true;
    } catch (const DaoError&) {
        return false;
    }
}
}  // namespace working_shares_delete

namespace orphan_shares_delete {
int Execute(Database& db) {
    try {
        Transaction tx(db);
        int removed = 0;
        for (const ShareTable& t : kShareTables)
            removed += db.Execute("DELETE FROM " + Q(t.table) + " WHERE " + Q(t.acto) +
                                  " NOT IN (SELECT tmpImpuestosActoNro FROM TMPIMPUESTOS)");
        tx.Commit();
        return removed;
    } catch (const DaoError&) {
        return -1;
    }
}
}  // namespace orphan_shares_delete

// --- Property shares at save ---------------------------------------------------

namespace shares_key_assign {
bool Execute(Database& db, Money decJurId) {
    return InOneTransaction(db, [&] {
        // Every share row gets the declaration id, which shares_transfer copies as its first
        // column, so this runs first.
        db.Execute("UPDATE TMPINMUEBLESTAS SET tmpInmueblesTasDecJur = ?", {Value(decJurId)});
        db.Execute("UPDATE TMPINMUEBLESIMP SET tmpInmueblesImpDecJur = ?", {Value(decJurId)});
        return true;
    });
}
}  // namespace shares_key_assign

namespace shares_transfer {
namespace {

// Inserts one line; a line whose key is already stored is skipped.
void InsertSkippingDuplicate(Database& db, const std::string& sql, const std::vector<Value>& v) {
    try {
        db.Execute(sql, v);
    } catch (const DaoError& e) {
        // Other errors are rethrown so that the enclosing transaction is undone.
        if (e.number() != daoerr::kDuplicateKey) throw;
    }
}

// Copies each row of `select` by `insert`, the rows numbered from 1 right
// after their first two columns (the declaration and the act).
void CopyNumbered(Database& db, const std::string& select, const std::string& insert) {
    auto q = db.Select(select);
    int64_t line = 0;
    for (; !q->Eof(); q->MoveNext()) {
        ++line;
        std::vector<Value> v{q->Get(0), q->Get(1), Value(line)};
        // Columns from the third on follow the line number, so each SELECT list must match its
        // INSERT list in that order.
        for (int i = 2; i < q->FieldCount(); ++i) v.push_back(q->Get(i));
        InsertSkippingDuplicate(db, insert, v);
    }
}

}  // namespace

bool Execute(Database& db) {
    return InOneTransaction(db, [&] {
        // Tax-side shares go to AC1, and fee-side shares go to AC2 with the pro-rata as
        // TasaInmueblePorcP. Both copies commit or fail together.
        CopyNumbered(
            db,
            "SELECT tmpInmueblesImpDecJur, tmpInmueblesImpActo, tmpInmueblesImpPindiv, "
            "tmpInmueblesImpIMP, tmpInmueblesImpCod, tmpInmueblesImpPart, tmpInmueblesImpCert, "
            "tmpInmueblesImpVesp, tmpInmueblesImpCertLib, tmpInmueblesImpNControl "
            "FROM TMPINMUEBLESIMP ORDER BY tmpInmueblesImpId",
            "INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC1 (DecJurEscribanosSellosid, ActosId, "
            "ActoInmuebleID, ActoInmuebleParteIndivisa, ActoInmuebleMtoImponible, "
            "ActoInmuebleIdInm, ActoInmueblePartida, ActoInmuebleCertificado, "
            "ActoInmuebleValuacion, ActoInmuebleCertificadoLib, ActoInmuebleNControl) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        CopyNumbered(
            db,
            "SELECT tmpInmueblesTasDecJur, tmpInmueblesTasActo, tmpInmueblesTasPindiv, "
            "tmpInmueblesTasIMP, tmpInmueblesTasCod, tmpInmueblesTasPart, tmpInmueblesTasCert, "
            "tmpInmueblesTasVesp, tmpInmueblesTasProRat, tmpInmueblesTasCertLib, "
            "tmpInmueblesTasNControl FROM TMPINMUEBLESTAS ORDER BY tmpInmueblesTasId",
            "INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC2 (DecJurEscribanosSellosid, ActosId, "
            "TasaInmuebleId, TasaInmuebleParteIndivisa, TasaInmuebleMtoImponible, "
            "TasaInmuebleIdInm, TasaInmueblePartida, TasaInmuebleCertificado, "
            "TasaInmuebleValuacion, TasaInmueblePorcP, TasaInmuebleCertificadoLib, "
            "TasaInmuebleNControl) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        return true;
    });
}
}  // namespace shares_transfer

// --- Properties ------------------------------------------------------------------

namespace working_property_add {
bool Execute(Database& db, Money partida, Money certificado, Money certLib, Money valorEsp,
             Money nControl) {
    auto rs = db.OpenTable("TMPINMUEBLES", "ITMPINMUEBLES");
    try {
        // A partida with a given certificate may be listed only once. The check runs before the
        // transaction, and a refusal shows a message.
        auto q = db.Select(
            "SELECT COUNT(*) FROM TMPINMUEBLES WHERE tmpInmueblesPartida = ? AND "
            "tmpInmueblesCertificado = ?",
            {Value(partida), Value(certificado)});
        if (q->Get(0).toInt() > 0) {
            MsgBox("Atención la partida con ese nº de certificado ya esta incluida en la lista",
                   MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
        Transaction tx(db);
        rs->AddNew();
        rs->Set("tmpInmueblesPartida", partida);
        rs->Set("tmpInmueblesValorEsp", valorEsp);
        rs->Set("tmpInmueblesCertificado", certificado);
        rs->Set("tmpInmueblesCertLib", certLib);
        rs->Set("tmpInmueblesNControl", nControl);
        rs->Update();
        tx.Commit();
        return true;
    } catch (const DaoError&) {
        if (rs->editMode() != Recordset::EditMode::None) rs->CancelUpdate();
        return false;
    }
}
}  // namespace working_property_add

namespace working_property_delete {
bool Execute(Database& db, Money partida, Money certificado, int32_t propertyRowId) {
    auto rs = db.OpenTable("TMPINMUEBLES", "ITMPINMUEBLES");
    return InOneTransaction(db, [&] {
        std::vector<int64_t> acts;
        // Both share tables are searched, so an act can appear twice in acts; deleting it a second
        // time finds nothing.
        for (const ShareTable& t : kShareTables) {
            auto q = db.Select("SELECT DISTINCT " + Q(t.acto) + " FROM " + Q(t.table) + " WHERE " +
                                   Q(t.part) + " = ? AND " + Q(t.cert) + " = ?",
                               {Value(partida), Value(certificado)});
            for (; !q->Eof(); q->MoveNext()) acts.push_back(q->Get(0).toInt());
        }
        for (int64_t number : acts) DeleteActByNumber(db, number);
        // A property row that is not found is left alone, and the call still succeeds.
        if (SeekAndLock(*rs, "tmpInmueblesId", Value(static_cast<int64_t>(propertyRowId))))
            rs->Delete();
        // Closes the gaps that the deleted acts left in the numbering.
        working_tables::NormalizeActNumbers(db);
        return true;
    });
}
}  // namespace working_property_delete

// --- Parties ---------------------------------------------------------------------

namespace working_party_add {
bool Execute(Database& db, Money personId, const std::string& name, int16_t characterId,
             const std::string& characterDet, int16_t optional, int16_t counterpart,
             int16_t& closed) {
    auto rs = db.OpenTable("TMPCONTRATANTES", "ITMPCONTRATANTES");
    int16_t newClosed = closed;
    const bool added = InOneTransaction(db, rs.get(), [&] {
        // An optional character closes the new party at once. Otherwise the first party whose
        // counterpart is this character is marked closed, and so is the new party. When there is
        // none, the new party keeps the closed value passed in.
        if (optional != 0) {
            newClosed = 1;
        } else {
            // The first listed party that requires the new party's character,
            // even when it is closed already.
            auto q = db.Select(
                "SELECT tmpContratantesId FROM TMPCONTRATANTES WHERE "
                "tmpContratantesCiCont = ? ORDER BY tmpContratantesId LIMIT 1",
                {Value(static_cast<int64_t>(characterId))});
            if (!q->Eof()) {
                const Value partner = q->Get(0);
                // The query is released before the table is sought and edited.
                q.reset();
                if (SeekAndLock(*rs, "tmpContratantesId", partner)) {
                    rs->Edit();
                    rs->Set("tmpContratantesCerrado", 1);
                    rs->Update();
                }
                newClosed = 1;
            }
        }
        rs->AddNew();
        rs->Set("tmpContratantesCod", personId);
        rs->Set("tmpContratantesNom", name);
        rs->Set("tmpContratantesCiId", characterId);
        rs->Set("tmpContratantesCiDet", characterDet);
        rs->Set("tmpContratantesCiCont", counterpart);
        rs->Set("tmpContratantesCerrado", newClosed);
        rs->Set("tmpContratantesCiOpt", optional != 0 ? 1 : 0);
        rs->Update();
        return true;
    });
    // The caller's closed flag changes only when the row was committed.
    if (added) closed = newClosed;
    return added;
}
}  // namespace working_party_add

namespace working_party_delete {
bool Execute(Database& db, Money partyRowId) {
    auto rs = db.OpenTable("TMPCONTRATANTES", "ITMPCONTRATANTES");
    return InOneTransaction(db, [&] {
        // Other parties' closed flags are not touched here; working_parties_close recomputes them.
        if (!SeekAndLock(*rs, "tmpContratantesId", Value(Whole(partyRowId)))) return false;
        rs->Delete();
        return true;
    });
}
}  // namespace working_party_delete

namespace working_parties_close {
void Execute(Database& db, Money& count) {
    struct Party {
        int64_t id, character, counterpart, optional, closed;
    };
    std::vector<Party> parties;
    {
        auto q = db.Select(
            "SELECT tmpContratantesId, tmpContratantesCiId, tmpContratantesCiCont, "
            "tmpContratantesCiOpt, tmpContratantesCerrado FROM TMPCONTRATANTES "
            "ORDER BY tmpContratantesId");
        for (; !q->Eof(); q->MoveNext())
            parties.push_back({q->Get(0).toInt(), q->Get(1).toInt(), q->Get(2).toInt(),
                               q->Get(3).toInt(), q->Get(4).toInt()});
    }
    // The count covers every listed party and is taken before any flag is written.
    count = Money::fromInt(static_cast<int64_t>(parties.size()));
    try {
        Transaction tx(db);
        for (const Party& p : parties) {
            bool closedNow = false;
            for (const Party& other : parties) {
                // A party is closed when any party is optional, itself included, or when a
                // non-optional party has the character it names as its counterpart. A (character
                // 2, counterpart 3) and B (character 3, counterpart 2) both close, while A alone
                // stays open.
                if (other.optional == 1 ||
                    (other.optional == 0 && other.character == p.counterpart)) {
                    closedNow = true;
                    break;
                }
            }
            const int64_t flag = closedNow ? 1 : 0;
            // Only flags that change are written.
            if (flag != p.closed)
                db.Execute(
                    "UPDATE TMPCONTRATANTES SET tmpContratantesCerrado = ? WHERE "
                    "tmpContratantesId = ?",
                    {Value(flag), Value(p.id)});
        }
        tx.Commit();
    } catch (const DaoError&) {
        // The flags stay as they were; the count still holds every party.
    }
}
}  // namespace working_parties_close

}  // namespace kodavi
