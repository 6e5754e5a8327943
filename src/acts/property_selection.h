// WSELECCIONAINMUEBLES — the properties and shares of an act "Selecciona Inmuebles"
#pragma once
// "Selecciona Inmuebles": which of the deed's properties an act (side "I")
// or a fee (side "T") applies to, with the undivided part of each. From the
// ticked properties it computes, for an act, the taxable base and the tax
// with the act minimum; for a fee, each property's part and fee with the fee
// minimum and their sum. On confirmation it replaces the act's share rows of
// that side and hands back three amounts; closed otherwise it writes nothing
// and hands back zeros.
#include <cstdint>
#include <string>

#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class PropertySelection : public GridListScreen {
public:
    static constexpr const char* kCode = "WSELECCIONAINMUEBLES";
    PropertySelection();
    const ViewDef& View() const override;

    // actNumber: the act's number (keys the share rows); code: the act or
    // fee code (kept); operationAmount: MOA or MOT; side "I" or "T";
    // rowCode: the code written into every share row; rate: per mille.
    // Out: taxableBase, amount (the act's tax, or the sum of the property
    // fees) and selectedSum (the sum of the ticked valuation shares); all 0
    // when the screen closes without a confirmation.
    int16_t VNObjDsp(Money actNumber, int16_t code, Money operationAmount, const std::string& side,
                     int16_t rowCode, Money rate, Money& taxableBase, Money& amount,
                     Money& selectedSum);

    void Vn_Enter_exec() override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Cancela"}; }
    void VNDspMnu(const std::string& id) override;

    static constexpr const char* kGrid = "ctrS5gs";
    // Grid columns.
    static constexpr int kColValuation = 4, kColShare = 6, kColProrated = 7, kColPercent = 8,
                         kColSelected = 9, kColFee = 10;

protected:
    BaseTable Base() const override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    void StartSteps() override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    bool OnGridEdit(const std::string& grid, int row, int column, const std::string& text) override;

private:
    bool Confirm();
    Money SelectedSum(int& count) const;  // U17V1X2
    void ReadMinimums();

    Money actNumber_, operationAmount_, rate_;
    int16_t code_ = 0, rowCode_ = 0;
    std::string side_;
    Money taxableBase_, amount_, selectedSum_;
    Money actMinimum_, feeMinimum_;
    bool confirmed_ = false;
    bool shareRefused_ = false;  // the last share written was out of bounds
};

}  // namespace kodavi
