#pragma once
// "Administrador Caracter Investido": every invested character in code
// order, to look at: its add, delete and edit buttons stay disabled and a
// row cannot be opened from it.
#include <cstdint>

#include "taxtables/tax_screens.h"

namespace kodavi {

class WTCCARACTERINV : public GridListScreen {
public:
    WTCCARACTERINV();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }
    int ReservedMenuEntries() const override { return 3; }
    // Carries out a reload only when one is pending.
    void Vn_Enter_exec() override { RefreshList(); }

protected:
    BaseTable Base() const override;
    void UP() override;
    void OnDoubleClick(const std::string& control) override;
};

}  // namespace kodavi
