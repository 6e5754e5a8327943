/*
 * Adds one row to COTIZACIONES for each Cotizacion record of the section cotizaciones, and never
 * empties the table first. The currency and the date are held from their fields until CotIngreso,
 * the amount, arrives and writes the row. A record that lacks CodMone or FechaCotiz therefore
 * reuses the previous record's value.
 */
#include "parameters/exchange_rates_section.h"

#include <cmath>

#include "parameters/param_fields.h"
#include "parameters/param_section.h"

namespace kodavi::exchange_rates_section {

using namespace param_fields;

bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc) {
    if (!param_section::HasSection(*doc, "cotizaciones")) return false;
    param_section::RowAdder rates(db, "COTIZACIONES");
    Money currency;
    Date date;
    param_section::Walk(doc, "cotizaciones", "Cotizacion", [&](std::string_view name, std::string_view value) {
        if (name == "CodMone") {
            // The currency code is kept as a Money value built from the field's leading number.
            currency = Money::fromDouble(LeadingNumber(value));
        } else if (name == "FechaCotiz") {
            date = ParseDate(value);
        } else if (name == "CotIngreso") {
            rates.Begin();
            rates.Set("MonedaId", currency);
            rates.Set("CotizacionesFecha", date);
            // The amount in the file is written times 1000, so "12500" is stored as 12.5.
            rates.Set("CotizacionesImporte", AmountX1000(value));
            rates.Add();
        }
    });
    return true;
}

void Execute(Database& db, std::string& path) { param_section::RunOnFile(db, path, Read); }

}  // namespace kodavi::exchange_rates_section
