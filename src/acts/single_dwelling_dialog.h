// WCARGAVUNICA — the single-dwelling assistant
#pragma once
// "Pantalla Auxiliar - Actos de Vivienda Única": the stamp tax of the
// purchase of a single dwelling financed by a loan. Up to the exempt maximum
// each party pays on half of its base (buyer, seller, loan); above it the
// whole operation and the whole loan are taxed.
#include <cstdint>
#include <string>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class SingleDwellingDialog : public Screen {
public:
    static constexpr const char* kCode = "WCARGAVUNICA";
    SingleDwellingDialog();
    const ViewDef& View() const override;

    // operation: returned unchanged. saleRate, loanRate: fractions (0.03 =
    // 3 %); 0 stands for the default (0.03 and 0.01) and comes back as it.
    // total: the total tax. result: "F" when the user confirmed; empty after
    // the cancel button, Escape or the close box, when the caller must leave
    // its act as it was (total is then 0 after the cancel button and the last
    // computation's total otherwise).
    int16_t VNObjDsp(Money& operation, Money& saleRate, Money& loanRate, Money& total,
                     std::string& result);

    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;
    MenuStyle Menu() const override { return MenuStyle::None; }

    static constexpr const char* kOperation = "edtVNVOperacion";
    static constexpr const char* kLoan = "edtVNVMutuo";
    static constexpr const char* kExemptMax = "edtVNVExentoMax";
    static constexpr const char* kBuyer = "edtVNVComprador";
    static constexpr const char* kSeller = "edtVNVVendedor";
    static constexpr const char* kLoanTax = "edtVNVImpMutuo";
    static constexpr const char* kTotal = "edtVNVTotal";

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    void OnLostFocus(const std::string& control) override;

private:
    void HalfBases();
    void Compute();  // U19V4B2
    void ShowValues();
    void TakeLoan();

    Money operation_, saleRate_, loanRate_, loan_, exemptMax_;
    Money buyerBase_, sellerBase_, loanBase_;
    Money buyerTax_, sellerTax_, loanTax_, total_;
    std::string result_;
};

}  // namespace kodavi
