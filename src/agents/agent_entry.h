// TAGENTESSELLOS — the agent entry
#pragma once
// "Agentes Sellos (Escribanos)": shows, changes or deletes one withholding
// agent. The user name, password and key are never shown: they are read
// with the row, take part in the check for changes by others and are
// written back as read. A confirm of a change writes the agent and moves to
// the agent's regime lines, which have no fields of their own: the
// navigation buttons walk them, Btn_select picks one through RegimeLinePrompt, and a
// confirm there adds the agent's regime-1 line when it is missing. A header
// field taking the focus again ends the opening. A deletion asks first,
// checks the declarations and slips that name the agent, asks again, and
// deletes the agent with its lines (its person stays).
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/values/money.h"
#include "runtime/screens/record_entry.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {

class AgentEntry : public RecordEntryScreen {
public:
    static constexpr const char* kCode = "TAGENTESSELLOS";
    AgentEntry();
    const ViewDef& View() const override;

    // agentId and mode ("DSP", "UPD", "DLT") come back unchanged.
    int16_t VNObjDsp(Money& agentId, ScreenMode& mode);

    void Vn_Enter_exec() override;
    // The regime lines are current (after a confirm of a change).
    bool AtLines() const { return lines_; }

    static constexpr const char* kId = "edtVNA24";
    static constexpr const char* kName = "edtVNA10";
    static constexpr const char* kPhone = "edtVNA479";
    static constexpr const char* kNumber = "edtVNA11";
    static constexpr const char* kRegister = "edtVNA483";
    static constexpr const char* kActive = "edtVNA13";
    static constexpr const char* kCondition = "cmbVNA291";

    static constexpr const char* kMsgAskDelete = "Desea eliminar el agente seleccionado?";

protected:
    void StartSteps() override;
    bool Rule(int field) override;
    void AfterWrite(Mode written) override;
    void OnShown() override;
    void OnGotFocus(const std::string& control) override;
    bool OnClick(const std::string& control) override;
    void OnChange(const std::string& control) override;
    // Enter confirms where the focus is, not as a click on "Confirmar": from
    // "Teléfono" the agent is written and the screen stays at its lines,
    // where a click would close it. Every field's rule runs in the confirm.
    bool EnterClicksConfirm() const override { return false; }

private:
    void EnterLines();
    void ConfirmLine();                 // the line's key check, process and write
    void StepLine(const std::string& button);
    void SelectLine();
    std::vector<int16_t> AgentLines();
    void DeleteAgent();

    LookupCombo conditions_;
    bool lines_ = false;
    int linePos_ = -1;
    int16_t regime_ = 1;
};

}  // namespace kodavi
