// PRESET_MOD, PBORRAESCFULL_MOD — emptying the deed store
#pragma once
// Emptying the deed store: every declaration (optionally with every agent and
// person), or one agent with the declarations it is responsible for. Each
// runs in one transaction: it happens whole or not at all.
#include <functional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi {

namespace declarations_reset {

// Deletes every declaration with its parties, properties, acts and share
// lines, and sets ParametrosSecPres to 0 in every PARAMETROS row (the export
// numbering starts again). With clean 1 it also deletes every agent with its
// regime lines and every person, so that the next start is a first run.
// Everything else (reference tables, currencies, the parameters record but
// for the sequence number, the working and slip tables) stays. result is
// "si" when done; "no" when the database refused, and then nothing changed.
// Checks no password and shows nothing: the caller does.
void Execute(Database& db, int16_t clean, std::string& result);

}  // namespace declarations_reset

namespace agent_full_delete {

inline constexpr const char* kMsgDone = "El agente y todos sus datos han sido eliminados con éxito";
inline constexpr const char* kMsgMissing = "El agente seleccionado no existe";
inline constexpr const char* kMsgFailed =
    "No se pudo eliminar el agente: no se borró ninguno de sus datos";

// Deletes the agent with its regime lines and every declaration whose
// responsible agent it is, and says so. An agent that does not exist is
// reported and nothing is deleted. Declarations where it is only the
// foreign agent, its person row and the active agent of the parameters
// record stay.
void Execute(Database& db, Money agent);

}  // namespace agent_full_delete

// The steps of the menu command "Eliminar Agente": the warning (YesNoDialog),
// the agent's number (InputDialog, its leading digits) and, for a number other
// than 0, the deletion.
namespace agent_deletion {
inline constexpr const char* kAskContinue =
    "Esta a punto de eliminar un agente y toda la información relacionada, desea continuar";
inline constexpr const char* kAskNumber = "Por favor ingrese el numero de agente que desea borrar";
// The value of the leading digits of the trimmed text; 0 without any.
Money LeadingNumber(const std::string& text);
void AskAndDelete(Database& db);
}  // namespace agent_deletion

namespace maintenance_testing {
// Points of a deletion at which tests stop it (throwing to see it rolled
// back, or killing the process).
enum class Point { DetailsDeleted, HeadersDeleted, BeforeCommit };
void SetHook(std::function<void(Point)> hook);  // empty: none
}  // namespace maintenance_testing

}  // namespace kodavi
