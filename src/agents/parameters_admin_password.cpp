/*
 * Stores the administrator's password hash in every parameters row inside one transaction, and
 * adds a single row with ParametrosId 0 when the table has none.
 */
#include "agents/parameters_admin_password.h"

#include "agents/parameters_rows.h"
#include "runtime/system/admin_credential.h"

namespace kodavi::parameters_admin_password {

void Execute(Database& db) {
    const std::string hash = admin_credential::PasswordHash();
    try {
        Transaction tx(db);
        // Zero means the table is empty; a table whose rows were all refused still returns a count
        // above zero and gets no new row.
        if (SetInEveryParametersRow(db, "ParametrosPwdAdmin", hash) == 0) {
            auto rs = db.OpenTable("PARAMETROS", "IPARAMETROS");
            rs->AddNew();
            rs->Set("ParametrosId", 0);
            rs->Set("ParametrosPwdAdmin", hash);
            rs->Update();
        }
        tx.Commit();
    } catch (const DaoError&) {
        // Rolled back: the rows keep what they held.
    }
    db.Idle();
}

}  // namespace kodavi::parameters_admin_password
