#include "parameters/localities_reset.h"

#include "parameters/param_section.h"

namespace kodavi::localities_reset {

// Deletes the streets first and then the localities, since the streets hang from the locality
// numbers. The transaction is committed only if both deletions succeed.
void Execute(Database& db) {
    Transaction t(db);
    param_section::EmptyTables(db, {"PROVINCIASLOCALIDADESCALLES", "PROVINCIASLOCALIDADES"});
    t.Commit();
}

}  // namespace kodavi::localities_reset
