/*
 * Clears PROVINCIASLOCALIDADESCALLES before PROVINCIASLOCALIDADES in one Transaction, so the
 * streets go before the localities they are keyed under.
 */
#include "parameters/presetloccal_mod.h"

#include "parameters/param_section.h"

namespace kodavi::PRESETLOCCAL_MOD {

void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"PROVINCIASLOCALIDADESCALLES", "PROVINCIASLOCALIDADES"});
    t.Commit();
}

}  // namespace kodavi::PRESETLOCCAL_MOD
