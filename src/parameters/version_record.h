// PVERSION_MOD — the version and date of the parameters
#pragma once
// The program's version and the date of the installed parameter tables,
// ready for display.
#include <string>

#include "runtime/database/dao.h"

namespace kodavi::version_record {

inline constexpr const char* kProgramVersion = "1.5.5";

// version := "1.5.5" and paramDate := ParametrosParmFecha of the last
// PARAMETROS row as "dd/mm/yy" (empty for the empty date). With no row both
// keep what the caller put in them.
void Execute(Database& db, std::string& version, std::string& paramDate);

}  // namespace kodavi::version_record
