// WMONEDA — the currencies and rates panel
#pragma once
// "Monedas y Cotizaciones": the user picks a currency and sees the whole
// history of its rates, newest date first; a rate is added through
// "Agrega Cotización", changed or deleted through "Cotizaciones". Every
// action reloads the history from its first row. The new-currency and
// currency-prompt buttons are hidden when the window opens; their menu ids
// still reach them.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {

class CurrenciesPanel : public GridListScreen {
public:
    static constexpr const char* kCode = "WMONEDA";
    CurrenciesPanel();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override;
    void VNDspMnu(const std::string& id) override;
    // Reloads the history when a reload is pending.
    void Vn_Enter_exec() override;
    int16_t VNObjDsp() { return Envelope(); }

    // The currency whose history is shown (0: none chosen).
    Money SelectedCurrency() const { return selected_; }

    static constexpr const char* kGrid = "ctrS12gs";
    static constexpr const char* kCurrency = "dynVNVMonedaid";
    static constexpr const char* kToday = "edtVNVToday";
    static constexpr const char* kDesc = "edtVNVMonedadescripcion";

protected:
    BaseQuery BaseSelect() const override;
    std::vector<Value> QueryParameters() const override;
    void vn_Init_all() override;
    void StartSteps() override;
    void BeforeRefresh() override;
    bool OnClick(const std::string& control) override;

private:
    // The rate commands: add (U12V2N2), change (U14V2N2), delete (U13V2N2).
    void AddRate();
    void OpenRate(Mode mode);
    // The hidden commands: a new currency (U11V2N2), the prompt (U15V2N2).
    void NewCurrency();
    void PromptCurrency();
    // The currency chosen in the list (U17V2N2).
    void ChooseCurrency();
    // Reloads the history from its first row.
    void Reload();

    LookupCombo currencies_;
    Money selected_;
    std::string description_;
};

}  // namespace kodavi
