// PPORTERO_MOD — the exit routine
#pragma once
// The exit routine: what runs whenever the user leaves the program the
// ordinary way, while the database is still open.
#include "runtime/database/dao.h"

namespace kodavi::exit_routine {

// Stamps today's date (at 00:00) into ParametrosFechaHora of every PARAMETROS
// row, all rows in one transaction (the windows are let run between rows),
// then starts the backup companion on the database without waiting for it;
// the companion copies through the engine's online backup, so its copy is
// consistent although the program still has the database open. A failure to start it is not reported. The main menu
// panel compares the stamped date with the clock at the next start.
void Execute(Database& db);

}  // namespace kodavi::exit_routine
