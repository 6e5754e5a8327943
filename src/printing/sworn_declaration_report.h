// RDECLARACIONJURADA_NEW_MOD — the sworn declaration
#pragma once
// The sworn declaration of one stored declaration, "Declaracion Jurada_new":
// page frame, declaration header and parties, acts, the tax and fee
// liquidation tables, observations and totals as stored, and, when the
// declaration has property shares, the annex work sheet that computes each
// shared fee property by property. It goes to the report viewer.
//
// The deed panel calls it once the declaration is saved:
//
//   std::string version;
//   sworn_declaration_report::Execute(db, key, version);
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi::sworn_declaration_report {

// Prints the declaration whose DecJurEscribanosSellosid is `key` (not
// changed). `version` is first replaced by the program version and on
// return holds the program text ("Prog:1.5.5 - Parm:14/03/19"). With no
// declaration under the key the job ends with an empty document; when the
// document cannot be named nothing is printed. Nothing is shown to the user.
void Execute(Database& db, Money& key, std::string& version);

// Web filing due date of an "Otros Trámites" declaration: the 25th of the
// month after the certification date's.
Date PaymentDueDate(Date certification);
// 1 "Escritura", 2 "Escritura Foranea", 3 "Otros Tramites", 4 "Bis"; else "".
std::string ProcedureTypeText(int type);
// 0 "Titular" ... 5 "Gobierno"; else "".
std::string AgentConditionText(int64_t state);
// "<name> - Nro. Agente: <registration>" of the substitute agent, or "" when
// the key is 0 or no agent has it.
std::string SubstituteAgentText(Database& db, Money agentKey);
// Rows of the tax shares and of the fee shares stored under the declaration.
std::pair<int, int> CountShareRows(Database& db, Money key);

}  // namespace kodavi::sworn_declaration_report
