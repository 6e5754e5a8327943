// WEXENCIONES — the exemptions list
#pragma once
// "Exenciones": every exemption in id order, added, deleted, changed and
// shown through the exemption entry. After an addition or a display the
// list comes back on the row that was current, after a deletion on the same
// line (the next exemption), after a change on its first row.
#include <cstdint>
#include <string>

#include "taxtables/tax_screens.h"

namespace kodavi {

class ExemptionsList : public taxtables::TaxWorkList {
public:
    static constexpr const char* kCode = "WEXENCIONES";
    ExemptionsList();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }

    std::vector<std::string> OwnMenuEntries() const override {
        return {"AgregaEx", "BorraEx", "EditaEx"};
    }
    void VNDspMnu(const std::string& id) override;

    void AddExemption();      // U11V2A2
    void DeleteExemption();   // U12V2A2
    void EditExemption();     // U13V2A2
    void ShowExemption();     // U15V2A2: a click on an "Id." cell

protected:
    BaseTable Base() const override;
    void OpenEntry(Value& key, ScreenMode& mode) override;
    bool OnClick(const std::string& control) override;
    void OnKeyCellClick() override { ShowExemption(); }
};

}  // namespace kodavi
