// WVN00N0 — the country prompt
#pragma once
// "Lista de Selección País": the countries from a code on, with a
// "PaiEstado" at or above the one typed, filtered by Like patterns over the
// five texts (exact case), handing back the code of the row chosen, or 0
// when closed without a choice.
#include <cstdint>
#include <string>

#include "registries/code_selection_list.h"

namespace kodavi {

class CountryPrompt : public CodeSelectionList {
public:
    static constexpr const char* kCode = "WVN00N0";
    CountryPrompt();
    const ViewDef& View() const override;
    // PaiCod: out only (the value passed in is not read).
    int16_t VNObjDsp(int16_t& PaiCod);

    static constexpr const char* kGrid = "ctrS20gs";
    static constexpr const char* kCodeFilter = "edtVNVCpaicod";
    static constexpr const char* kNameFilter = "edtVNVCpaidenominacion";
    static constexpr const char* kLowerFilter = "edtVNVCpaidenmin";
    static constexpr const char* kTwoFilter = "edtVNVCpai2char";
    static constexpr const char* kThreeFilter = "edtVNVCpai3char";
    static constexpr const char* kNationFilter = "edtVNVCpainacionalidad";
    static constexpr const char* kStateFilter = "edtVNVCpaiestado";

protected:
    BaseTable Base() const override;
    void OnChange(const std::string& control) override;
};

}  // namespace kodavi
