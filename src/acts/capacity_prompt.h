// WVN0060 — the capacity prompt
#pragma once
// "Caracter Investido": the capacity prompt. Lists the invested characters
// with a code of 0 or more in code order, filtered by a text typed over the
// description ("%" any text, "_" one character, as well as "*", "?", "#" and
// lists in brackets), and hands back the code of the row chosen, or 0 when
// the prompt is closed without a choice (the value passed in is not read).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acts/tax_prompt_support.h"

namespace kodavi {

class CapacityPrompt : public CodePrompt {
public:
    static constexpr const char* kCode = "WVN0060";
    CapacityPrompt();
    const ViewDef& View() const override;
    // frAV5Caracter: out only: the chosen code, or 0.
    int16_t VNObjDsp(int16_t& frAV5Caracter);

    static constexpr const char* kFilter = "edtVNVCcaracterinvestidodet";
    static constexpr const char* kGrid = "ctrS5gs";

protected:
    BaseTable Base() const override;
    // Reading starts at code 0.
    std::optional<std::vector<Value>> StartKey() const override;
    void OnChange(const std::string& control) override;

};

}  // namespace kodavi
