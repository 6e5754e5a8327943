// vn_stdfu_mod — the grids' temporary database
#pragma once
// The temporary database that holds the grids' work tables: one per program
// run, created on first use in a private folder of its own and deleted at the
// end of the program.
#include "runtime/database/dao.h"

namespace kodavi::temp_database {

// 1: returns the temporary database, creating it on first use: a new private
//    folder (mkdtemp) under TEMP, else TMP, else /tmp, and in it a file of five
//    digits, "_vn" and ".MDB", created exclusively. When it cannot be created,
//    " Error no. ", the error number, a blank and the reason are shown, and
//    DaoError is thrown.
// 0: closes it and deletes the file and the folder it created; a file put in
//    their place by someone else, or anything else in the folder, stays.
//    Returns nullptr. Does nothing when it is not open.
Database* TempDatabase(int mode);

}  // namespace kodavi::temp_database
