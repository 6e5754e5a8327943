// WVN00R0 — the fee prompt
#pragma once
// "Selection List Tasas Sellos": the fee prompt. Lists the fees below code
// 900 a page at a time, filtered by a text over the description taken when
// the filter is left, and hands back the chosen code, or 0.
#include <cstdint>

#include "acts/tax_prompt_support.h"

namespace kodavi {

class FeePrompt : public CodePrompt {
public:
    static constexpr const char* kCode = "WVN00R0";
    // Codes from here up carry the year's figures (900: the minimum fee),
    // never an act's fee.
    static constexpr int kFirstReservedCode = 900;
    FeePrompt();
    const ViewDef& View() const override;
    // frAV5Tasas: out only: the chosen fee code, or 0.
    int16_t VNObjDsp(int16_t& frAV5Tasas);

    static constexpr const char* kFilter = "edtVNVCtasassellosdetalle";
    static constexpr const char* kGrid = "ctrS9gs";

protected:
    BaseTable Base() const override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    bool Condition(const std::vector<Value>& row) const override;

};

}  // namespace kodavi
