// vn_stdfu_mod — the grids' temporary database
#pragma once
// The temporary database that holds the grids' work tables: one per program
// run, created on first use in a private folder of its own and deleted at the
// end of the program.
#include <string>
#include <vector>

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

// At start: removes the private folders of killed runs ("kodavi-" and six
// letters or digits, owned by this user, whose lock no living run holds, a
// folder without a lock counting as free, holding nothing but "NNNNN_vn.MDB"
// files and their journals) from every folder the temporary database may
// use (TEMP, TMP, /tmp). Each run holds its folder's lock while it lives.
void RemoveAbandonedFolders();

}  // namespace kodavi::temp_database

namespace kodavi::temp_database_testing {
// Tests: the clean-up looks only in these folders (empty: as the program);
// returns the folders set before.
std::vector<std::string> CleanOnlyIn(std::vector<std::string> folders);
}  // namespace kodavi::temp_database_testing
