// TTIPOTRAMITE — the procedure type entry
#pragma once
// "Tipo Tramite": adds, changes, shows or deletes one procedure type (an id
// the database assigns and a description of up to 20 characters). No table
// refers to the procedure types, so any of them can be deleted.
#include <cstdint>
#include <string>

#include "taxtables/tax_screens.h"

namespace kodavi {

class ProcedureTypeEntry : public taxtables::TaxEntryScreen {
public:
    static constexpr const char* kCode = "TTIPOTRAMITE";
    ProcedureTypeEntry();
    const ViewDef& View() const override;

    // key: the procedure type's id (0 to add; after an add, the id
    // assigned); mode: "INS", "UPD", "DLT" or "DSP".
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA550";
    static constexpr const char* kDesc = "edtVNA551";
};

}  // namespace kodavi
