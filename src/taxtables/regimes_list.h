// WREGIMENES — the regimes list
#pragma once
// "Regímenes": every withholding regime in id order, to look at. Nothing
// can be opened, added, changed or deleted from it.
#include <cstdint>

#include "taxtables/tax_screens.h"

namespace kodavi {

class RegimesList : public GridListScreen {
public:
    static constexpr const char* kCode = "WREGIMENES";
    RegimesList();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }
    // Carries out a reload only when one is pending.
    void Vn_Enter_exec() override { RefreshList(); }

protected:
    BaseTable Base() const override;
    void OnDoubleClick(const std::string& control) override;
};

}  // namespace kodavi
