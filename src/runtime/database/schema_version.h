#pragma once
// The version of the schema of schema_tables.cpp, kept in the database's
// user_version. Raise it whenever a table, field or index is added or
// changed. It lives apart from schema.h, which nearly every source includes,
// so that raising it rebuilds only the code that writes or checks it.
namespace kodavi {

inline constexpr int kSchemaVersion = 1;

}  // namespace kodavi
