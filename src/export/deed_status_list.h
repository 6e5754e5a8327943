// WESTADOS — the deed status list
#pragma once
// The read-only list "Estado de Escrituras": one agent's declarations that
// are pending (not sent) or presented (sent), loaded within a range of load
// dates, each opened in the deed panel for viewing by a click on its number.
#include <cstdint>
#include <string>

#include "runtime/values/date.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

class DeedStatusList : public GridListScreen {
public:
    static constexpr const char* kCode = "WESTADOS";
    static constexpr const char* kGrid = "ctrS3gs";
    static constexpr const char* kFrom = "edtVNVDesdeescr";
    static constexpr const char* kTo = "edtVNVHastaescr";
    static constexpr const char* kPresented = "chkVNVPresentadas";
    static constexpr const char* kPending = "chkVNVPendientes";
    static constexpr int kNumberColumn = 2;

    DeedStatusList();
    const ViewDef& View() const override;
    // agent: only its declarations (as responsible agent) are listed;
    // handed back unchanged.
    int16_t VNObjDsp(Money& agent);
    // Reloads when a filter changed since the last load.
    void Vn_Enter_exec() override;
    // "Fechas" filters, "VerRegistro" views the current row.
    void VNDspMnu(const std::string& id) override;

    Date FromDate() const { return from_; }
    Date ToDate() const { return to_; }
    bool Presented() const { return presented_ == 1; }

protected:
    BaseQuery BaseSelect() const override;
    std::vector<Value> QueryParameters() const override;
    void vn_Init_all() override;
    void StartSteps() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    bool SelectsTextOnFocus() const override { return true; }

private:
    // Defaults of the filters (U14V1M2).
    void SetDefaults();
    // Shows the four screen variables (DSV1M2).
    void ShowFilters();
    // Reads a date field into its variable; false when it is not a date.
    bool ReadDate(const std::string& control);
    // The filter action (U11V1M2).
    void Filter();
    // Switches the pair of state boxes (U15V1M2, U16V1M2).
    void SetState(bool presented);
    // Opens the current row's declaration in the deed panel (U13V1M2, U17V1M2).
    void ViewCurrent();

    Money agent_;
    Date from_;
    Date to_;
    int16_t presented_ = 0;
    int16_t pending_ = 1;
};

}  // namespace kodavi
