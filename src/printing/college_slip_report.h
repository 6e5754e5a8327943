// RBOLETAESC_MOD — the college contribution slip
#pragma once
// The notaries' college contribution slip, "BoletaEsc": four identical
// copies of the slip row of BOLETAESCRIBANOS on one A4 page (two columns,
// two rows). The slip panel writes the row and then prints it.
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::college_slip_report {

// The provincial notaries' law as the slip and its panel cite it.
inline constexpr const char* kLawShort = "LEY 4843";
inline constexpr const char* kLawLong = "Ley Provincial Nº 4843 Orgánica del Notariado";

// Prints every slip row, one page each; with no row the job ends without a
// page. The two amounts are the inciso F and inciso G contributions.
void Execute(Database& db, Money& incisoF, Money& incisoG);

}  // namespace kodavi::college_slip_report
