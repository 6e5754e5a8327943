// PACTUALIZAFECHAHORA_MOD — the imported parameters' date and version
#pragma once
// Stores the date and the version of an imported parameter file in every
// row of the parameters record (ParametrosParmFecha, ParametrosBuild). No
// row is added and no other field is written.
#include <string>

#include "runtime/values/date.h"
#include "runtime/database/dao.h"

namespace kodavi::param_stamp {

// The version text is cut to the width of ParametrosBuild, so that a longer
// version never keeps the date from being stored.
void Execute(Database& db, const Date& paramDate, const std::string& build);

}  // namespace kodavi::param_stamp
