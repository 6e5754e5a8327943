/*
 * Fills the version and the parameter date for display from the date of the last PARAMETROS row;
 * when there is no such date, both outputs stay untouched.
 */
#include "parameters/version_record.h"

#include "parameters/param_fields.h"
#include "parameters/parametros_record.h"

namespace kodavi::version_record {

void Execute(Database& db, std::string& version, std::string& paramDate) {
    auto date = parametros_record::ReadLast(db, "ParametrosParmFecha");
    if (!date) return;
    version = kProgramVersion;
    paramDate = param_fields::FormatDateShort(date->toDate());
}

}  // namespace kodavi::version_record
