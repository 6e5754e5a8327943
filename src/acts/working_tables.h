// PTMPELIMINA_MOD, PCUENTAACTOS_MOD, PTMPAGREGAIMPUESTO_MOD, PTMPBORRAIMPUESTO_MOD, PBORRAACTOSTODOS_MOD, PAGREGAINMUEBLES_MOD, PBORRATEMPORALES_MOD, PBORRAPARTESSINACTO_MOD, PASIGNADJINM_MOD, PTRANSINMUEBLES_MOD, PTMPAGREGAINMUEBLES_MOD, PTMPBORRAINMUEBLE_MOD, PTMPAGREGACONTRATANTE_MOD, PTMPBORRACONTRATANTE_MOD, PCONTRATANTESVAL_MOD — the working tables of the declaration being edited
#pragma once
// The working tables of the declaration being edited: its parties
// (TMPCONTRATANTES), properties (TMPINMUEBLES), acts (TMPIMPUESTOS) and the
// shares of each property in an act's tax (TMPINMUEBLESIMP) and fee
// (TMPINMUEBLESTAS). Only one declaration is edited at a time; the deed panel
// and the deed store change these tables through the procedures below only.
//
// Act numbers. The acts are always numbered 1 ... n in the order of
// tmpImpuestosId, and every share row carries the number of an existing act:
// deleting an act (directly or through one of its properties) renumbers the
// remaining acts and moves their share rows along, so the next act gets
// n + 1 and the saved share lines land on the right act line.
//
// Every procedure that writes more than one row does it in one transaction
// (a savepoint inside the caller's): it writes everything or nothing. Row
// locks of another program are waited for within the data layer's bounded
// limit. None of them lets the windows process events.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi {

// The values of one computed act, as the act panel hands them back, in the
// order of working_act_add's inputs.
struct WorkingAct {
    int16_t actoId = 0;       // tmpImpuestosActoId: act code
    std::string actoDetalle;  // tmpImpuestosActoDetalle
    int16_t actoLineaId = 0;  // tmpImpuestosActoLineaId: rate line applied
    Money actoPorc;           // tmpImpuestosActoPorc: per mille
    Money actoFijo;           // tmpImpuestosActoFijo
    int16_t exActoId = 0;     // tmpImpuestosExActoId
    std::string exActoDet;    // tmpImpuestosExActoDet
    Money exActoValor;        // tmpImpuestosExActoValor
    int16_t tasaId = 0;       // tmpImpuestosTasaId: fee code
    std::string tasaDetalle;  // tmpImpuestosTasaDetalle
    int16_t tasaLineaId = 0;  // tmpImpuestosTasaLineaId
    Money tasaPorc;           // tmpImpuestosTasaPorc
    Money tasaFijo;           // tmpImpuestosTasaFijo
    int16_t exTasaId = 0;     // tmpImpuestosExTasaId
    std::string exTasaDet;    // tmpImpuestosExTasaDet
    Money exTasaValor;        // tmpImpuestosExTasaValor
    Money totalImpuesto;      // tmpImpuestosTotalImpuesto: tax of the act
    Money totTasa;            // tmpImpuestosTotTasa: fee of the act
    Money total;              // tmpImpuestosTotal
    std::string actoLey;      // tmpImpuestosActoLey
    std::string tasaLey;      // tmpImpuestosTasaLey
    Money moa, mca, mia;      // tmpImpuestosMOA, MCA, MIA
    Money interesesA;         // tmpImpuestosInteresesA
    Money interesesT;         // tmpImpuestosInteresesT
    Money mot, mct, mit;      // tmpImpuestosMOT, MCT, MIT
    Money actoNro;            // tmpImpuestosActoNro (stored as a whole number)
    Money exActoPorc;         // tmpimpuestosExActoPorc
    Money exTasaPorc;         // tmpImpuestosExTasaPorc
    int16_t alicInteres = 0;  // tmpImpuestosAlicInteres: the tax bears interest
    int16_t tasaInteres = 0;  // tmpImpuestosTasaInteres: the fee bears interest
    Money decJurId;           // tmpImpuestosDecJurId
};

// One share of one property in an act, as the share grid hands it over.
struct WorkingShare {
    std::string side;  // "I" tax side (TMPINMUEBLESIMP), "T" fee side (TMPINMUEBLESTAS)
    int16_t code = 0;  // act code on side "I", the act's fee code on side "T"
    Money partida;
    Money certificado;
    Money valuacion;  // special valuation
    Money parteIndivisa;
    Money decJurId;
    Money actoNro;   // the act's number
    Money porcTasa;  // the property's percentage of the fee (side "T")
    Money certLib;   // debt report number
    Money nControl;  // its control number
    Money impuesto;  // side "I": the act's tax over the chosen properties
    Money tasa;      // side "T": the property's part of the fee
};

// --- Acts and property shares ------------------------------------------------

namespace working_tables_clear {
// Empties the five working tables. Returns false (tables unchanged) when the
// database refused.
bool Execute(Database& db);
}  // namespace working_tables_clear

namespace next_act_number {
// nextActNumber := the number of acts + 1.
void Execute(Database& db, Money& nextActNumber);
}  // namespace next_act_number

namespace working_act_add {
// Appends one act. A duplicate key shows "Atención el registro ya esta
// incluido en la lista"; any other failure adds nothing and shows nothing.
// Returns true when the act was added.
bool Execute(Database& db, const WorkingAct& act);
}  // namespace working_act_add

namespace working_act_delete {
// Deletes the act whose row key is actRowId with its share rows on both
// sides, and renumbers the acts after it. The declaration key, act code and
// fee code are accepted for the caller's convenience and play no part.
// Returns false when no act has the key or the database refused (then
// nothing changed).
bool Execute(Database& db, Money decJurId, Money actRowId, int16_t actCode, int16_t feeCode);
}  // namespace working_act_delete

namespace working_acts_clear {
// Deletes every act and every share row; parties and properties stay.
bool Execute(Database& db);
}  // namespace working_acts_clear

namespace working_share_add {
// Appends one share row on side "I" or "T" (trailing blanks ignored); any
// other side does nothing. Returns true when a row was added.
bool Execute(Database& db, const WorkingShare& share);
}  // namespace working_share_add

namespace working_shares_delete {
// Deletes the share rows of one act on side "I" or "T"; any other side does
// nothing.
bool Execute(Database& db, const std::string& side, Money actNumber);
}  // namespace working_shares_delete

namespace orphan_shares_delete {
// Deletes every share row, on both sides, whose act number belongs to no
// act: the shares that the share grid wrote for an act whose act panel was
// then cancelled. The act panel calls it whenever it closes without adding
// its act. Returns the number of rows removed, or -1 when the database
// refused (nothing removed).
int Execute(Database& db);
}  // namespace orphan_shares_delete

// --- Property shares at save ---------------------------------------------------

namespace shares_key_assign {
// Writes the declaration key into every share row of both sides.
bool Execute(Database& db, Money decJurId);
}  // namespace shares_key_assign

namespace shares_transfer {
// Copies every share row into DECJURESCRIBANOSSELLOSLINEAAC1 (tax side) and
// DECJURESCRIBANOSSELLOSLINEAAC2 (fee side), numbering the lines 1, 2 ... per
// side over all rows. A line whose key is already stored is skipped; any
// other refusal copies nothing and returns false.
bool Execute(Database& db);
}  // namespace shares_transfer

// --- Properties ------------------------------------------------------------------

namespace working_property_add {
// Adds a property unless one with the same partida and certificate is
// listed ("Atención la partida con ese nº de certificado ya esta incluida en
// la lista"). Returns true when it was added.
bool Execute(Database& db, Money partida, Money certificado, Money certLib, Money valorEsp,
             Money nControl);
}  // namespace working_property_add

namespace working_property_delete {
// Removes the property with every act that has a share on it (either side)
// and every share row of those acts, whatever property it is for; the
// remaining acts are renumbered. The property row is found by its key; the
// shares by partida and certificate.
bool Execute(Database& db, Money partida, Money certificado, int32_t propertyRowId);
}  // namespace working_property_delete

// --- Parties ---------------------------------------------------------------------

namespace working_party_add {
// Pairs the new party with the first listed party whose counterpart is the
// new party's character (both get closed), or closes it at once when its
// character is optional, then appends it. `closed` goes in and comes back.
// Returns true when the party was added (nothing changes otherwise).
bool Execute(Database& db, Money personId, const std::string& name, int16_t characterId,
             const std::string& characterDet, int16_t optional, int16_t counterpart,
             int16_t& closed);
}  // namespace working_party_add

namespace working_party_delete {
// Deletes the party row with that key; the other parties' flags stay.
bool Execute(Database& db, Money partyRowId);
}  // namespace working_party_delete

namespace working_parties_close {
// Sets the closed flag of every party (closed when an optional party is
// listed, or a non-optional party with its counterpart character) and
// returns the number of parties in `count`.
void Execute(Database& db, Money& count);
}  // namespace working_parties_close

namespace working_tables {

// Numbers the acts 1 ... n in tmpImpuestosId order, moves their share rows
// along and deletes share rows whose act number belongs to no act. Runs in
// the caller's transaction; throws DaoError when the database refuses.
void NormalizeActNumbers(Database& db);

// Deletes every row of the five tables (caller's transaction; throws).
void EmptyAll(Database& db);

// The number of acts.
int ActCount(Database& db);

// Every row of the five tables as text, table by table in row order: two
// calls give the same text exactly when nothing in them changed between.
std::string ContentsText(Database& db);

// Each party's person and invested character, in the parties' key order.
struct PartyRole {
    Money person;       // tmpContratantesCod
    int16_t capacity;   // tmpContratantesCiId
};
std::vector<PartyRole> PartyRoles(Database& db);

// Whether every party is closed (tmpContratantesCerrado 1); true with none.
bool AllPartiesClosed(Database& db);

// The acts' tax and fee, in all and over the acts whose tax (fee) bears
// interest (tmpImpuestosAlicInteres / tmpImpuestosTasaInteres equal to 1).
struct ActSums {
    Money tax, taxBearingInterest;
    Money fee, feeBearingInterest;
};
ActSums SumActs(Database& db);

// Whether an act carries a special valuation: the compare mode of its act
// code (ALICUOTASSELLOS) or of its fee code (TASASSELLOS, when it has a fee)
// is "V", right-trimmed, as the act panel reads it.
bool AnyActSpeciallyValued(Database& db);

}  // namespace working_tables

}  // namespace kodavi
