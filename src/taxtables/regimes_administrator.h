// WTCREGIMENES — the regimes administrator
#pragma once
// "Administrador Regímenes": every withholding regime in id order. Agents
// only look at them (the display button); after an administrator login its
// add, delete and change buttons are enabled too.
// After every action the list is reloaded and shows its first row.
#include <cstdint>
#include <string>

#include "taxtables/tax_screens.h"

namespace kodavi {

class RegimesAdministrator : public taxtables::TaxWorkList {
public:
    static constexpr const char* kCode = "WTCREGIMENES";
    RegimesAdministrator();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }

    std::vector<std::string> OwnMenuEntries() const override {
        return {"insRegimen", "dltRegimen", "updRegimen", "dspRegimen"};
    }
    void VNDspMnu(const std::string& id) override;

    void AddRegime();      // U11V4N2
    void DeleteRegime();   // U12V4N2
    void EditRegime();     // U13V4N2
    void ShowRegime();     // U14V4N2

protected:
    BaseTable Base() const override;
    void StartSteps() override;
    void OpenEntry(Value& key, ScreenMode& mode) override;
    bool OnClick(const std::string& control) override;
};

}  // namespace kodavi
