// PESCRITURASAGREGA_MOD, PESCRITURASASIGNATEMPORAL_MOD, PESCRITURASASIGNACABECERA_MOD, PESCRITURASBUSCAR_MOD, PESCRITURASBORRA_MOD, PESCRITURASANULAR_MOD — the deed store
#pragma once
// The deed store: saves the declaration held in the working tables as a
// stored sworn declaration (header, parties, properties, acts, the property
// shares of the acts and the control sum), loads a stored one back into the
// working tables, reads its header, looks for duplicates, deletes and annuls.
//
// A sworn declaration is a legal filing: a save either stores all of it or
// nothing, and the declaration it replaces stays exactly as it was unless the
// new one is stored whole.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi {

// The header values the deed panel holds, in the order of the save's
// parameters 2 to 37.
struct DeclarationHeader {
    Date fecha;               // DecJurEscribanosSellosFecha: date of the declaration
    Money monedaId;           // MonedaId
    Money monedaCotizacion;   // MonedaCotizacion: exchange rate
    int16_t anio = 0;         // DecJurEscribanosSellosAnio
    Money escritura;          // DecJurEscribanosSellosEscritur: deed number
    int16_t rectific = 0;     // DecJurEscribanosSellosRectific
    Money nroBoleta;          // DecJurEscribanosSellosNroBolet
    Date fechaEsc;            // DecJurEscribanosSellosFechaEsc: deed date
    Date vencimiento;         // DecJurEscribanosSellosVencimie: due date of payment
    Date vtoPres;             // DecJurEscribanosSellosVtoPres: due date of filing
    double chk = 0;           // DecJurEscribanosSellosChk (the save replaces it)
    Money agenteResponsable;  // StAgenteResponsableId
    Money interesA;           // DecJurEscribanosSellosInteresA
    Money interesT;           // DecJurEscribanosSellosInteresT
    Money adicional;          // DecJurEscribanosSellosAdiciona
    Money aCtaAlic;           // DecJurEscribanosSellosACtaAlic
    std::string detPCtaA;     // DecJurEscribanosSellosDetPCtaA
    Money aCtaTas;            // DecJurEscribanosSellosACtaTas
    std::string detPCtaT;     // DecJurEscribanosSellosDetPCtaT
    std::string observacion;  // DecJurEscribanosSellosObservac
    Money cef;                // DecJurEscribanosSellosCEF: college contribution
    Money taf;                // DecJurEscribanosSellosTAF: total tax
    Money tafi;               // DecJurEscribanosSellosTAFi
    Money ttf;                // DecJurEscribanosSellosTTF: total fee
    Money ttfi;               // DecJurEscribanosSellosTTFi
    Money tgf;                // DecJurEscribanosSellosTGF: grand total
    Money aDep;               // DecJurEscribanosSellosADep: amount to deposit
    int16_t nroDec = 0;       // DecJurEscribanosSellosNroDec
    Date fecACtaA;            // DecJurEscribanosSellosFecACtaA
    Date fecACtaT;            // DecJurEscribanosSellosFecACtaT
    Money agenteForaneo;      // StAgenteForaneoId
    Money tFojasI;            // DecJurEscribanosSellosTFojasI
    Money tFojasT;            // DecJurEscribanosSellosTFojasT
    int16_t vanInm = 0;       // DecJurEscribanosSellosVanInm: special-valuation flag
    int16_t tipoTr = 0;       // DecJurEscribanosSellosTipoTr: procedure type
    Date fechaCer;            // DecJurEscribanosSellosFechaCer: certification date
};

// A stored header with the values looked up for it.
struct LoadedHeader : DeclarationHeader {
    std::string monedaDescripcion;  // MonedaDescripcion of the currency
    Money monedaCotizId;            // MonedaCotizId
    std::string foraneoNombre;      // the foreign agent's person: name
    Money foraneoCuit;              //   and CUIT
    std::string responsableNombre;  // the responsible agent's person: name
    Money responsableCuit;          //   and CUIT
    Money responsableInscripcion;   // AgentesSellosNroInscripcion of the responsible agent
};

namespace deed_save {

// Saves the declaration of the working tables with the header `h`, all in
// one transaction: when `replaces` is not 0 the stored declaration with that
// key is deleted with all its lines first; then the header, the properties,
// the parties and the acts (lines numbered 1, 2 ... in working-table order),
// the declaration key in the working share rows and their copy into the
// share lines, and the control sum.
//
// answer "T": stored; key holds the new key (the declaration replaced, if
// any, is gone). answer "F": refused or failed, with its message shown
// ("No ha ingresado Impuestos", "Verifique ingreso de la fecha" ... or "No
// se pudo guardar la declaración ..."); nothing changed in the database and
// key keeps what the caller passed.
void Execute(Database& db, Money& key, const DeclarationHeader& h, std::string& answer,
             Money replaces = Money());

}  // namespace deed_save

namespace deed_load {

enum class LoadResult {
    Loaded,     // the working tables hold the declaration
    NotStored,  // no declaration has the key: the working tables are empty
    Failed,     // the database refused; reported, the working tables are empty
};

// Empties the working tables and fills them from the stored declaration:
// parties (closed), properties, acts numbered by their stored line number
// with their own interest, and the property shares of each act, together
// with the texts, rates and fixed amounts looked up in the reference tables.
// All in one transaction. A failure shows "No se pudo leer la declaración
// ..." and the declaration must not be opened for modification.
LoadResult Execute(Database& db, Money key);

}  // namespace deed_load

namespace deed_header {

// Reads the stored header with that key into `out`, with the currency's
// description and the agents' names, CUITs and registration number. Returns
// false (out untouched) when no declaration has the key. The export marks
// (Marca, Enviado, FEnvio), Multa and Tramite are not handed back.
bool Execute(Database& db, Money key, LoadedHeader& out);

}  // namespace deed_header

namespace deed_sent_state {

// The export mark (DecJurEscribanosSellosEnviado) and the procedure flag
// (DecJurEscribanosSellosTramite) of the stored declaration with that key;
// nullopt when there is none.
struct SentState {
    int16_t sent = 0;
    int16_t tramite = 0;
};
std::optional<SentState> Execute(Database& db, Money key);

}  // namespace deed_sent_state

namespace deed_duplicates {

// answer "T" when a stored declaration has that deed number, year and
// procedure type, and a responsible agent with that registration number
// (for type 2 also that foreign agent, `foreignAgent` being its id); else
// "F".
void Execute(Database& db, Money responsibleNumber, Money foreignAgent, Money deedNumber,
             int16_t year, int16_t procedureType, std::string& answer);

}  // namespace deed_duplicates

namespace deed_delete {

// Deletes the declaration with all its parties, properties, acts and every
// share line stored under its key, in one transaction. Returns true when it
// was deleted; false when no declaration has the key or the database
// refused (then nothing is deleted).
bool Execute(Database& db, Money key);

}  // namespace deed_delete

namespace deed_annul {

// Annuls the declaration: observation "--- NO PASO ---", grand total, amount
// to deposit and college contribution 0; everything else stays. Returns
// false when no declaration has the key or the row could not be written.
bool Execute(Database& db, Money key);

}  // namespace deed_annul

namespace deed_store_testing {

// Points of a save at which tests stop it (throwing to see it rolled back,
// or killing the process).
enum class SavePoint { OldDeleted, HeaderWritten, LinesWritten, SharesWritten, BeforeCommit };
void SetSaveHook(std::function<void(SavePoint)> hook);  // empty: none

}  // namespace deed_store_testing

}  // namespace kodavi
