// TEXENCIONESSELLOS — the exemption entry
#pragma once
// "ADM Exenciónes": adds, changes, shows or deletes one exemption (an id the
// database assigns and a description). An exemption that an act of a stored
// declaration applies to its fee or to its tax cannot be deleted.
#include <cstdint>
#include <string>

#include "taxtables/tax_screens.h"

namespace kodavi {

class ExemptionEntry : public taxtables::TaxEntryScreen {
public:
    static constexpr const char* kCode = "TEXENCIONESSELLOS";
    ExemptionEntry();
    const ViewDef& View() const override;

    // key: the exemption's id (0 to add; after an add, the id assigned);
    // mode: "INS", "UPD", "DLT" or "DSP" (after a write, the mode given).
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA127";
    static constexpr const char* kDetail = "edtVNA126";

protected:
    // Acts refer to an exemption for their fee (tested first) and for their
    // tax; either way the same refusal.
    std::vector<DeleteCheck> DeleteChecks() const override;
};

}  // namespace kodavi
