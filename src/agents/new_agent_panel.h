// WAGENTES — the new agent panel
#pragma once
// "Agentes": turns a person already registered into a new withholding agent
// (agent number, condition, notarial register, and the user name and
// password of an agent who logs in). It writes nothing itself: the agent
// procedure stores the agent with its regime line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {

class NewAgentPanel : public Screen {
public:
    static constexpr const char* kCode = "WAGENTES";
    NewAgentPanel();
    const ViewDef& View() const override;

    // personId: the person to register ("INS" as action); it comes back 0
    // in every case, the action unchanged.
    int16_t VNObjDsp(Money& personId, std::string& action);

    void Vn_Enter_exec() override;  // the registration
    void VNMoveMnu(int index) override;

    static constexpr const char* kId = "edtVNVAgentessellosid";
    static constexpr const char* kName = "edtVNVAgentessellosnombre";
    static constexpr const char* kAddress = "edtVNVAgentessellosdomicilio";
    static constexpr const char* kCuit = "edtVNVAgentesselloscuit";
    static constexpr const char* kNumber = "edtVNVAgentessellosnroinscripcion";
    static constexpr const char* kActive = "cmbVNVAgentessellosactivo";
    static constexpr const char* kCondition = "cmbVNVAgentessellosestado";
    static constexpr const char* kRegime = "edtVNVRegimenessellosclave";
    static constexpr const char* kRegister = "edtVNVAgentessellosregnotarial";
    static constexpr const char* kUser = "edtVNVAgentessellosusr";
    static constexpr const char* kPassword = "edtVNVAgentessellosclave";
    static constexpr const char* kConfirm = "edtVNVConfirmaclave";

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;
    void OnUnload() override { personId_ = Money(); }

private:
    void StartLocks();
    std::vector<std::pair<const char*, std::string>> Texts() const;
    void Display();
    void ReadField(const std::string& control);
    void ConditionRule();  // U13V2S2
    void Register();       // U11V2S2

    LookupCombo activeList_, conditionList_;
    Money personId_, cuit_, number_, condition_;
    std::string action_, name_, address_, active_, regime_, user_, password_, confirm_;
    int32_t register_ = 0;
};

}  // namespace kodavi
