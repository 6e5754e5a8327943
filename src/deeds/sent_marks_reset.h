// PBORRAEXPORT_MOD — every sent declaration back to pending
#pragma once
// Returns every declaration marked as sent, of every agent, to the pending
// state: the sent flag goes from 1 to 0 and the sending date becomes the
// empty date. The export tick, the rectification number, the totals and the
// observation stay as they are. It asks nothing and shows nothing.
#include "runtime/database/dao.h"

namespace kodavi::sent_marks_reset {

// All rows change together or none does: when the database refuses the
// write nothing has changed and the DaoError reaches the caller.
void Execute(Database& db);

}  // namespace kodavi::sent_marks_reset
