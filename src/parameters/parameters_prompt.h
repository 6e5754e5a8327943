// WVN00O0 — the parameters selection list
#pragma once
// The selection list "Selection List Parametros": picks one row of the
// parameters record and hands its key back (0 when nothing is chosen). Every
// filter is a lower bound that starts at 0.
#include <cstdint>

#include "runtime/screens/grid_screen.h"

namespace kodavi {

class ParametersPrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WVN00O0";
    static constexpr const char* kGrid = "ctrS20gs";

    ParametersPrompt();
    const ViewDef& View() const override;
    // key: the chosen ParametrosId, 0 after Cerrar or Escape (what it held
    // before is never read).
    int16_t VNObjDsp(int16_t& key);

protected:
    BaseTable Base() const override;
    void vn_Init_all() override { key_ = 0; }
    void StartSteps() override;
    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;

private:
    int16_t key_ = 0;
};

}  // namespace kodavi
