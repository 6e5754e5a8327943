// WTCCARACTERINV — the capacities administrator
#pragma once
// "Administrador Caracter Investido": every invested character in code
// order, to look at: its add, delete and edit buttons stay disabled and a
// row cannot be opened from it.
#include <cstdint>
#include <memory>
#include <string>

#include "taxtables/tax_screens.h"

namespace kodavi {

class CapacitiesAdministrator : public GridListScreen {
public:
    static constexpr const char* kCode = "WTCCARACTERINV";
    CapacitiesAdministrator();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }
    int ReservedMenuEntries() const override { return 3; }
    // Carries out a reload only when one is pending.
    void Vn_Enter_exec() override { RefreshList(); }
    // The text the "Opcional" column shows for a flag.
    static std::string FlagText(int64_t flag);

protected:
    BaseTable Base() const override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    void StartSteps() override;
    void OnDoubleClick(const std::string& control) override;
};

}  // namespace kodavi
