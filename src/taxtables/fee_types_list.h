// WTASAS — the fee types list
#pragma once
// "Tasas": the fee types with codes below 900, each shown in the fee
// types screen FeeTypeEntry in display mode (Btn_ver, or a click on its
// "Detalle" cell).
#include <cstdint>

#include "taxtables/rate_type_lists.h"

namespace kodavi {

class FeeTypesList : public taxtables::RateTypesList {
public:
    static constexpr const char* kCode = "WTASAS";
    FeeTypesList();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }

    static constexpr const char* kGrid = "ctrS3gs";

protected:
    void OpenEntry(Value& key, ScreenMode& mode) override;
};

}  // namespace kodavi
