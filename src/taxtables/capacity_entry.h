// TCARACTERINVESTIDO — the capacity entry
#pragma once
// "Caracter Investido": adds, changes, shows or deletes one invested
// character, the capacity in which a party acts in a deed: a code the user
// types, a description, the code of its counterpart capacity (picked with
// the capacity prompt CapacityPrompt or typed) and whether it is optional. A
// capacity that a party of a stored declaration still has cannot be deleted.
#include <cstdint>
#include <string>

#include "runtime/screens/lookup_combo.h"
#include "taxtables/tax_screens.h"

namespace kodavi {

class CapacityEntry : public taxtables::TaxEntryScreen {
public:
    static constexpr const char* kCode = "TCARACTERINVESTIDO";
    CapacityEntry();
    const ViewDef& View() const override;

    // code: the capacity's code (typed; it comes back as typed); mode:
    // "INS", "UPD", "DLT" or "DSP" (after a write, the mode given).
    int16_t VNObjDsp(int16_t& code, ScreenMode& mode);
    std::vector<std::string> OwnMenuEntries() const override { return {"Contraparte"}; }
    void VNDspMnu(const std::string& id) override;

    static constexpr const char* kCodeBox = "edtVNA51";
    static constexpr const char* kDetail = "edtVNA50";
    static constexpr const char* kCounterpart = "edtVNA318";
    static constexpr const char* kOptional = "cmbVNA319";
    static constexpr const char* kPrompt = "Btn_contraparte";
    static constexpr const char* kMsgOptionalRange = "Campo Caracter Investido Opcional fuera de rango";

protected:
    void StartSteps() override;
    // The optional flag is 1 or 0.
    bool Rule(int field) override;
    std::vector<DeleteCheck> DeleteChecks() const override;
    bool OnClick(const std::string& control) override;

private:
    // U11042: the counterpart from the capacity prompt; 0 when the prompt
    // is closed without a choice.
    void PickCounterpart();

    LookupCombo optional_;
};

}  // namespace kodavi
