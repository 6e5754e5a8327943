#pragma once
// The exit routine: what runs whenever the user leaves the program the
// ordinary way, while the database is still open.
#include <functional>
#include <string>
#include <vector>

#include "runtime/dao.h"

namespace kodavi::PPORTERO_MOD {

// Stamps today's date (at 00:00) into ParametrosFechaHora of every PARAMETROS
// row, all rows in one transaction, then starts the backup companion without
// waiting for it. A failure to start it is not reported. The main menu panel
// compares the stamped date with the clock at the next start.
void Execute(Database& db);

// Starts a program by absolute path with an argument list, without waiting;
// answers whether it started. Tests install their own.
using ProgramStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
// Installs a starter and returns the previous one (an empty one restores the
// default, which starts a detached process).
ProgramStarter SetProgramStarter(ProgramStarter starter);

// The backup companion's absolute path and its arguments for this database.
std::string BackupProgram();
std::vector<std::string> BackupArguments(const Database& db);

}  // namespace kodavi::PPORTERO_MOD
