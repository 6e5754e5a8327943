/*
 * Looks up the declared width of ParametrosBuild in the parameters table, cuts the version text to
 * that width, and writes it with the date into every existing row.
 */
#include "parameters/param_stamp.h"

#include "parameters/param_fields.h"
#include "parameters/parametros_record.h"

namespace kodavi::param_stamp {

void Execute(Database& db, const Date& paramDate, const std::string& build) {
    int width = 0;
    if (const TableDef* def = db.tableDef(parametros_record::kTable))
        if (const FieldDef* f = def->field("ParametrosBuild")) width = f->size;
    parametros_record::SetInEveryRow(
        db, {{"ParametrosParmFecha", Value(paramDate)},
             {"ParametrosBuild", Value(param_fields::CutToChars(build, width))}});
}

}  // namespace kodavi::param_stamp
