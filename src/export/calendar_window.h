// WCALENDAR — the calendar window
#pragma once
// "Calendario": one month as a grid of day buttons (Sunday to Saturday, up
// to 37 cells); a click on a day picks it. Esc or the close box give back
// the date passed in.
#include <array>
#include <cstdint>
#include <string>

#include "runtime/values/date.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class CalendarWindow : public Screen {
public:
    static constexpr const char* kCode = "WCALENDAR";
    static constexpr int kCells = 37;

    CalendarWindow();
    const ViewDef& View() const override;
    // frAV21Dfecpa: on entry the date to show, on return the picked date (the
    // date part of the one passed in when nothing was picked).
    int16_t VNObjDsp(Date& frAV21Dfecpa);

    // The cell button of a cell (1 to 37), and the date each cell holds.
    static std::string CellButton(int n) { return "Btn_dia" + std::to_string(n); }
    Date CellDate(int n) const { return cells_[static_cast<size_t>(n - 1)]; }
    Date ShownMonth() const { return shown_; }

    void NextMonth();      // U13V3Z2
    void PreviousMonth();  // U12V3Z2
    void TodaysMonth();    // U11V3Z2
    void PickCell(int n);  // U14V3Z2 ... U48V3Z2, U56V3Z2, U57V3Z2
    void Vn_Enter_exec() override;
    void VNDspMnu(const std::string& id) override;

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;

private:
    void BuildGrid();  // U50V3Z2
    void ReadTodayField();

    Date result_;
    Date shown_;
    Date todayField_;
    std::array<Date, kCells> cells_{};
};

}  // namespace kodavi
