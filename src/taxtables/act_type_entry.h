// TALICUOTASSELLOS — the act type entry
#pragma once
// "ADM Impuestos": one act type of the stamp tax (a code the caller gives,
// a description, whether the act carries a fee, and how its value is
// compared) with its dated rate lines in the grid "Historico". The header
// is written when the focus first enters the grid and each line is written
// on its own as it is left; going back to a header field closes the window.
// The act types list opens it to display only.
#include <cstdint>
#include <string>

#include "runtime/screens/lookup_combo.h"
#include "taxtables/dated_lines.h"

namespace kodavi {

class ActTypeEntry : public taxtables::DatedLinesScreen {
public:
    static constexpr const char* kCode = "TALICUOTASSELLOS";
    ActTypeEntry();
    const ViewDef& View() const override;

    // key: the act type's code (never typed here); mode: "INS", "UPD",
    // "DLT" or "DSP". Both come back when the window closes.
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA32";
    static constexpr const char* kDetail = "edtVNA27";
    static constexpr const char* kWithFee = "chkVNA478";
    static constexpr const char* kCompare = "cmbVNA313";
    static constexpr const char* kGrid = "ctrS13gs";
    static constexpr const char* kMsgInterestRange = "Campo Calcula Interes fuera de rango";

    const LookupCombo& CompareLookup() const { return compare_; }

protected:
    void vn_Init_all() override;
    // The compare codes V, N and C, then the grid's interest lookup.
    void StartSteps() override;
    // A stored compare code the list does not offer, or a stored fee flag
    // other than 0 or 1, is kept unless the user chose another value.
    bool Rule(int field) override;
    std::vector<DeleteCheck> DeleteChecks() const override;
    bool OnClick(const std::string& control) override;

private:
    LookupCombo compare_;
    bool flagClicked_ = false;
};

}  // namespace kodavi
