// RXMLEXPORTA_MOD, PREGNOTARIAL_MOD — the export file
#pragma once
// The export file: every declaration ticked for export (of any agent) with
// its properties, parties, acts and the property shares of each act, with
// the descriptive texts of the codes it uses, for the authority to read.
#include <cstdint>
#include <string>

#include "runtime/database/dao.h"

namespace kodavi::export_file {

// Writes the file at `path` (under a temporary name in the same folder,
// mode 0600, renamed into place when complete; an earlier file of that name
// is replaced). `spare` is not used. `written` answers 1 when at least one
// declaration went into the file, else 0 (also when the file could not be
// written: then nothing is left at `path`'s temporary name). With
// `exportType` 3 ("Otros Trámites") `year` and `month` become today's and go
// into the header; otherwise both become 0. Numbers and dates are written
// under the regional settings. A database error reaches the caller (the
// half-written temporary file is removed).
void Execute(Database& db, const std::string& path, const std::string& spare, int16_t& written,
             int16_t exportType, int16_t& year, int16_t& month);

// value × share / 100 of a property's share as the file carries it: the
// fixed-point product (kept to four decimals, halves to even) taken as a
// double, divided by 100 and brought back to four decimals, halves to even.
Money ShareOf(Money value, Money percent);

}  // namespace kodavi::export_file

namespace kodavi::notarial_registration {

// The two terms of the agent's register element: `registry` :=
// AgentesSellosRegNotarial of the agent (left as it is when there is no such
// agent) and `locality` := LocCod of the agent's person (left as it is when
// there is no such person).
void Execute(Database& db, Money agentId, int32_t& registry, int32_t& locality);

}  // namespace kodavi::notarial_registration
