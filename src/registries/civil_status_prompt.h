// WVN00H0 — the civil status prompt
#pragma once
// "Lista de Selección Estado Civil": the civil states from a code on,
// filtered by a Like pattern over the description (exact case), handing
// back the code of the row chosen, or 0 when closed without a choice.
#include <cstdint>
#include <string>

#include "registries/code_selection_list.h"

namespace kodavi {

class CivilStatusPrompt : public CodeSelectionList {
public:
    static constexpr const char* kCode = "WVN00H0";
    CivilStatusPrompt();
    const ViewDef& View() const override;
    // EstCod: out only (the value passed in is not read).
    int16_t VNObjDsp(int16_t& EstCod);

    static constexpr const char* kGrid = "ctrS10gs";
    static constexpr const char* kCodeFilter = "edtVNVCestcod";
    static constexpr const char* kDescFilter = "edtVNVCestdesc";

protected:
    BaseTable Base() const override;
};

}  // namespace kodavi
