// TMONEDASELLOS — the currency entry
#pragma once
// "Tipos de Moneda": adds, changes, deletes or shows one currency (a key the
// database assigns and a description typed in capitals). A currency that
// has exchange rates, or that a declaration uses, cannot be deleted.
#include <cstdint>
#include <string>

#include "runtime/values/money.h"
#include "runtime/screens/record_entry.h"

namespace kodavi {

class CurrencyEntry : public RecordEntryScreen {
public:
    static constexpr const char* kCode = "TMONEDASELLOS";
    CurrencyEntry();
    const ViewDef& View() const override;
    // MonedaId: the currency (0 to add; after an add, the key the database
    // gave it); mode: "INS", "UPD", "DLT" or "DSP", handed back as opened.
    int16_t VNObjDsp(Money& MonedaId, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA65";
    static constexpr const char* kDesc = "edtVNA108";

protected:
    std::vector<DeleteCheck> DeleteChecks() const override;
    void OnChange(const std::string& control) override;
};

}  // namespace kodavi
