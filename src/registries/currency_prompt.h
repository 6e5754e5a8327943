// WSELMONEDA — the currency prompt
#pragma once
// "Selección Moneda": the currencies from an identifier on, in identifier
// order; hands back the identifier and the description of the row chosen,
// or 0 and an empty text when the prompt closes without a choice (whatever
// the caller passed in). It installs the default menu; the application's
// shortcut keys do nothing here.
#include <cstdint>
#include <string>

#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class CurrencyPrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WSELMONEDA";
    CurrencyPrompt();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::Default; }
    // Every menu command is a standard one.
    void VNDspMnu(const std::string& id) override;
    // Both out only: the chosen currency, or 0 and "".
    int16_t VNObjDsp(Money& MonedaId, std::string& MonedaDescripcion);

    static constexpr const char* kGrid = "ctrS9gs";
    static constexpr const char* kIdFilter = "edtVNVCmonedaid";
    static constexpr const char* kDesc = "edtVNVCmonedadescripcion";

protected:
    BaseTable Base() const override;
    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;

private:
    Money id_;
    std::string desc_;
};

}  // namespace kodavi
