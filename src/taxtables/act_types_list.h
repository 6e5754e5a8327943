// WIMPUESTOS — the act types list
#pragma once
// "Impuestos": the act types with codes below 900, each shown in the act
// types screen ActTypeEntry in display mode (Btn_ver, or a click on its
// "Detalle" cell).
#include <cstdint>

#include "taxtables/rate_type_lists.h"

namespace kodavi {

class ActTypesList : public taxtables::RateTypesList {
public:
    static constexpr const char* kCode = "WIMPUESTOS";
    ActTypesList();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }

    static constexpr const char* kGrid = "ctrS4gs";

protected:
    void OpenEntry(Value& key, ScreenMode& mode) override;
};

}  // namespace kodavi
