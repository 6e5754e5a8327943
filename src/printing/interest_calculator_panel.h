// WCALCINT — the interest calculator panel
#pragma once
// The interest calculator panel: the interest for late payment on an amount
// between two dates, beside the monthly interest rates of a period. It shows
// itself and returns at once, leaving its caller enabled.
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/values/date.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class InterestCalculatorPanel : public GridListScreen {
public:
    static constexpr const char* kCode = "WCALCINT";
    InterestCalculatorPanel();
    const ViewDef& View() const override;
    int16_t VNObjDsp();

    // Confirmar (U11V012): the interest on the amount between the dates.
    void Vn_Enter_exec() override;
    void VNDspMnu(const std::string& id) override;

    static constexpr const char* kStart = "edtVNVFechainicial";
    static constexpr const char* kEnd = "edtVNVFechafinal";
    static constexpr const char* kAmount = "edtVNVImporte";
    static constexpr const char* kInterest = "edtVNVInterescalculado";
    static constexpr const char* kGrid = "grdVN";

protected:
    void vn_Init_all() override;
    void StartSteps() override;
    BaseTable Base() const override;
    bool Condition(const std::vector<Value>& row) const override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;

private:
    void Filter();
    void Display();
    // Reads the field the user is in, as leaving it would.
    void StoreCurrent();
    bool ReadDate(const std::string& control, Date& value);

    Date start_, end_;
    Money amount_, interest_;
    int firstYear_ = 0, firstMonth_ = 0, lastYear_ = 0, lastMonth_ = 0;
};

}  // namespace kodavi
