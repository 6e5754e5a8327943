#pragma once
// The row rules of the one-row parameters record PARAMETROS, for every
// object that reads or writes it:
// - readers take the value of the last row in key order (a few take the
//   first: the record editor, the system-date check, the import's version
//   check); with no row there is no value and the caller keeps its own;
// - writers give every row the same value and never add a row.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/database/dao.h"

namespace kodavi::parametros_record {

inline constexpr const char* kTable = "PARAMETROS";

bool HasRow(Database& db);

// The field of the last (first) row in key order; nullopt with no row.
std::optional<Value> ReadLast(Database& db, std::string_view field);
std::optional<Value> ReadFirst(Database& db, std::string_view field);

// Sets the fields in every row, in key order, in one transaction (a
// savepoint inside the caller's). Each row is put in edit mode with the
// lock wait of lock_wait::EditRecord. A row whose update the database
// refuses keeps its previous values and the walk goes on; a failure of the
// database itself is thrown. Returns the number of rows written.
int SetInEveryRow(Database& db, const std::vector<std::pair<std::string, Value>>& fields);

}  // namespace kodavi::parametros_record
