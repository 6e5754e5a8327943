// WCAMBIACLAVEAGENTE — the change of an agent's credentials
#pragma once
// "Cambia la clave de usuario": a new user name and password, typed twice,
// for one agent. The current password is not asked for; only the
// administrator, a holder notary or the agent itself may change it.
#include <cstdint>
#include <string>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class ChangeCredentialsDialog : public Screen {
public:
    static constexpr const char* kCode = "WCAMBIACLAVEAGENTE";
    ChangeCredentialsDialog();
    const ViewDef& View() const override;

    // agentId comes back unchanged.
    int16_t VNObjDsp(Money& agentId);

    void Vn_Enter_exec() override;  // U11V3X2
    void VNMoveMnu(int index) override;

    static constexpr const char* kUser = "edtVNVAgentessellosusr";
    static constexpr const char* kNew = "edtVNVAgentessellosclavenueva";
    static constexpr const char* kConfirm = "edtVNVAgentessellosclaveconf";

    static constexpr const char* kMsgMismatch =
        "Atención!, la clave nueva no ha sido confirmada correctamente, por favor intente "
        "ingresar ambas nuevamente";
    static constexpr const char* kMsgDone = "La clave ha sido cambiada correctamente";
    static constexpr const char* kMsgFailed = "La clave no se ha podido cambiar";
    static constexpr const char* kMsgNoRight =
        "Solo puede modificar su propia clave si no es escribano titular";

    // Whether the current login may change this agent's credentials: the
    // administrator, the agent itself, or a holder notary (condition 0).
    static bool MayChange(const Money& agentId);

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void Start() override;
    void OnLostFocus(const std::string& control) override;

private:
    void ReadAgent();
    void Display();
    void ReadField(const std::string& control);
    void Tell(std::string text);

    Money agent_;
    std::string user_, password_, confirm_;
};

}  // namespace kodavi
