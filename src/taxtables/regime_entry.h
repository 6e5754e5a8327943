// TREGIMENESSELLOS — the regime entry
#pragma once
// "Regímenes": adds, changes, shows or deletes one withholding regime (an id
// the database assigns, a description, a two-character code and a period in
// days). A regime that an agent's regime line uses cannot be deleted.
#include <cstdint>
#include <string>

#include "taxtables/tax_screens.h"

namespace kodavi {

class RegimeEntry : public taxtables::TaxEntryScreen {
public:
    static constexpr const char* kCode = "TREGIMENESSELLOS";
    RegimeEntry();
    const ViewDef& View() const override;

    // key: the regime's id (0 to add; after an add, the id assigned); mode:
    // "INS", "UPD", "DLT" or "DSP" (after a write, the mode given).
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA25";
    static constexpr const char* kDetail = "edtVNA156";
    static constexpr const char* kCodeBox = "edtVNA26";
    static constexpr const char* kDays = "edtVNA157";
    static constexpr const char* kMsgNoDetail = "Debe ingresar una descripción para el regímen";

protected:
    // The description may not be empty.
    bool Rule(int field) override;
    std::vector<DeleteCheck> DeleteChecks() const override;
};

}  // namespace kodavi
