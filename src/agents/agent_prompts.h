// WSELECCIONAGENTES, WVN01U1 — the agent and regime-line prompts
#pragma once
// The selection prompts over agent data: the agents with their person's CUIT
// and name (all of them, or the foreign notaries only), and the regime lines
// of one agent.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"

namespace kodavi {

// "Seleccionar Agentes". Filter 1 lists the foreign notaries (condition 4);
// any other value every agent with an id above 0.
class AgentPrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WSELECCIONAGENTES";
    AgentPrompt();
    const ViewDef& View() const override;

    // agentId: the confirmed agent, 0 on a cancel or without a current row.
    int16_t VNObjDsp(int16_t filter, Money& agentId);

protected:
    void vn_Init_all() override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    void TakeRow(const std::vector<Value>& row) override;
    void OnUnload() override;

private:
    int16_t filter_ = 0;
    Money result_;
    std::unique_ptr<Recordset> persons_;
    Money state_;  // the condition of the agent being read
};

// "Lista de Selección Linea": the regime lines of one agent from the regime
// filter up. A changed filter reloads the list on entering the grid, on
// Btn_enter1 or F5.
class RegimeLinePrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WVN01U1";
    RegimeLinePrompt();
    const ViewDef& View() const override;

    // regimeId: the confirmed line's regime, 0 on a cancel or without a row.
    int16_t VNObjDsp(Money agentId, int16_t& regimeId);

    static constexpr const char* kFilter = "edtVNVCregimenessellosid";

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void StartSteps() override;
    BaseTable Base() const override;
    std::optional<std::vector<Value>> StartKey() const override;
    bool Condition(const std::vector<Value>& row) const override;
    void ShowRowVariables() override;
    void TakeRow(const std::vector<Value>& row) override;
    void OnLostFocus(const std::string& control) override;
    bool OnClick(const std::string& control) override;

public:
    void Vn_Enter_exec() override;

private:
    void ReadFilter();

    Money agent_;
    int16_t filter_ = 0;
    int16_t result_ = 0;
    bool toFirstRow_ = false;
};

}  // namespace kodavi
