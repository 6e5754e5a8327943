// WVN0030 — the act prompt
#pragma once
// "Impuestos": the act prompt. Lists the act codes that the declaration's
// procedure type admits (type 3, "Otros Trámites": 201 to 899; every other
// type: below 200), all in one pass, filtered at every keystroke by a text
// over the description, and hands back the chosen code, or 0.
#include <cstdint>

#include "acts/tax_prompt_support.h"

namespace kodavi {

class ActPrompt : public CodePrompt {
public:
    static constexpr const char* kCode = "WVN0030";
    ActPrompt();
    const ViewDef& View() const override;
    // frAV5Alicuo: out only (the chosen code, or 0); frAV8TipoTr: the
    // declaration's procedure type.
    int16_t VNObjDsp(int16_t& frAV5Alicuo, int16_t frAV8TipoTr);

    // Whether an act code is one that a declaration of that procedure type
    // takes: 201 to 899 for type 3, 1 to 199 for the others.
    static bool CodeAllowed(int code, int procedureType);

    static constexpr const char* kFilter = "edtVNVCalicuotassellosdetalle";
    static constexpr const char* kGrid = "ctrS11gs";

protected:
    BaseTable Base() const override;
    bool Condition(const std::vector<Value>& row) const override;

private:
    int16_t procedureType_ = 0;
};

}  // namespace kodavi
