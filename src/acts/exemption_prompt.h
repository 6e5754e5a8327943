// WVN00I0 — the exemption prompt
#pragma once
// "Exenciones Sellos": the exemption prompt. Lists every exemption in code
// order a page at a time, without a filter, and hands back the chosen
// code, or 0.
#include <cstdint>

#include "runtime/screens/grid_screen.h"

namespace kodavi {

class ExemptionPrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WVN00I0";
    ExemptionPrompt();
    const ViewDef& View() const override;
    // frAV5Exensi: out only: the chosen exemption, or 0.
    int16_t VNObjDsp(int16_t& frAV5Exensi);

    static constexpr const char* kGrid = "ctrS8gs";

protected:
    BaseTable Base() const override;
    std::optional<std::vector<Value>> StartKey() const override;
    void TakeRow(const std::vector<Value>& row) override;

private:
    int16_t result_ = 0;
};

}  // namespace kodavi
