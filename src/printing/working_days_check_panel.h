// WEVALFECHAS — the working-days check panel
#pragma once
// The working-days check panel "Eval Fechas": the date a number of working
// days after (or before) a start date, as the calendar gives it. It shows
// itself and returns at once, leaving its caller enabled.
#include <cstdint>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class WorkingDaysCheckPanel : public Screen {
public:
    static constexpr const char* kCode = "WEVALFECHAS";
    WorkingDaysCheckPanel();
    const ViewDef& View() const override;
    int16_t VNObjDsp();
    // Confirmar: the result date for the start date and the number of days.
    void Vn_Enter_exec() override;

    static constexpr const char* kStart = "edtVNVFechainicial";
    static constexpr const char* kDays = "edtVNVDiaslaborables";
    static constexpr const char* kResult = "edtVNVFechacotizacion";

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;

private:
    void Display();
    bool ReadDate(const std::string& control, Date& value);
    Date start_, result_;
    Money days_;
};

}  // namespace kodavi
