// TTASASSELLOS — the fee type entry
#pragma once
// "Tasas Sellos": one fee type of the stamp tax (a code the caller gives, a
// description and a one-character compare code typed as it is) with its
// dated lines in the grid "Historico". The header is written when the focus
// first enters the grid and each line is written on its own as it is left;
// going back to a header field closes the window. The fee types list opens
// it to display only.
#include <cstdint>
#include <string>

#include "taxtables/dated_lines.h"

namespace kodavi {

class FeeTypeEntry : public taxtables::DatedLinesScreen {
public:
    static constexpr const char* kCode = "TTASASSELLOS";
    FeeTypeEntry();
    const ViewDef& View() const override;

    // key: the fee type's code (never typed here); mode: "INS", "UPD",
    // "DLT" or "DSP". Both come back when the window closes.
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA91";
    static constexpr const char* kDetail = "edtVNA114";
    static constexpr const char* kCompare = "edtVNA315";
    static constexpr const char* kGrid = "ctrS18gs";
    static constexpr const char* kMsgInterestRange = "Campo Deduce Interes fuera de rango";

protected:
    std::vector<DeleteCheck> DeleteChecks() const override;
    void OnChange(const std::string& control) override;
};

}  // namespace kodavi
