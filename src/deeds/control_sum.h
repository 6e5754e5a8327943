// PSUMACONTROLDECLARACION_MOD — the control sum of a declaration
#pragma once
// The control sum that seals a declaration: the character sum of a control
// string built from its number, rectification and ten header amounts.
#include <optional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/values/money.h"

namespace kodavi::control_sum {

// The header values the control string is built from.
struct ControlValues {
    Money escritura;   // DecJurEscribanosSellosEscritur
    int rectific = 0;  // DecJurEscribanosSellosRectific
    Money taf;         // DecJurEscribanosSellosTAF
    Money cef;         // DecJurEscribanosSellosCEF
    Money actaAlic;    // DecJurEscribanosSellosACtaAlic
    Money tfojasI;     // DecJurEscribanosSellosTFojasI
    Money interesA;    // DecJurEscribanosSellosInteresA
    Money ttf;         // DecJurEscribanosSellosTTF
    Money actaTas;     // DecJurEscribanosSellosACtaTas
    Money tfojasT;     // DecJurEscribanosSellosTFojasT
    Money interesT;    // DecJurEscribanosSellosInteresT
    Money tgf;         // DecJurEscribanosSellosTGF
};

// The 14 components, each value × 100 as a whole number in its width.
std::string ControlString(const ControlValues& v);

// The stored declaration's values, or nullopt when no declaration has the key.
std::optional<ControlValues> ReadControlValues(Database& db, Money key);

// sum := the control sum of the stored declaration; 0 when it is not stored.
void Execute(Database& db, Money key, Money& sum);

}  // namespace kodavi::control_sum
