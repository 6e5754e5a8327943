/*
 * Sets a new user name and password for one agent. ReadAgent fills the user name from
 * AGENTESSELLOS, and the two password boxes start empty and masked. Confirmar reads every box,
 * then checks in order that both passwords match, that the login may change this agent, that the
 * password is not blank and that no other agent has the name. Only then does agent_credentials
 * store them. Every message goes through MessageWindow, and only success closes the dialog.
 */
#include "agents/change_credentials_dialog.h"

#include "agents/agent_rules.h"
#include "agents/agent_credentials.h"
#include "registries/registries_common.h"
#include "runtime/system/current_login.h"
#include "runtime/database/program_state.h"
#include "runtime/values/trim.h"
#include "runtime/screens/message_window.h"

namespace kodavi {

using registries::Box;
using registries::ImageButton;
using registries::Label;

ChangeCredentialsDialog::ChangeCredentialsDialog() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& ChangeCredentialsDialog::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Cambia la clave de usuario";
        d.left = 45;
        d.top = 375;
        d.width = 5700;
        d.height = 2700;
        d.border = BorderStyle::None;
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        ControlDef enter = ImageButton("Btn_enter", "Imagenes\\btnConfirmar.jpg", 2900, 2160, 1215,
                                       405, 3, "Confirmar");
        enter.caption = "Confirmar";
        enter.isDefault = true;
        ControlDef cancel = ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", 4260, 2160, 1215,
                                        405, 4, "Cerrar");
        cancel.caption = "Cerrar";
        cancel.isCancel = true;
        d.controls = {
            Label("lblUsuario", "Usuario", 120, 270, 2000),
            Box(kUser, 2200, 240, 2300, 0, 15),
            {.name = "Line1", .kind = ControlKind::Line, .left = 120, .top = 720, .width = 5460,
             .height = 15},
            Label("lblNueva", "Nueva Contraseña", 120, 960, 2000),
            Box(kNew, 2200, 930, 3300, 1, 32),
            Label("lblConfirma", "Confirmar Contraseña", 120, 1380, 2000),
            Box(kConfirm, 2200, 1350, 3300, 2, 32),
            {.name = "Line2", .kind = ControlKind::Line, .left = 120, .top = 1890, .width = 5460,
             .height = 15},
            enter,
            cancel,
        };
        for (auto& c : d.controls)
            if (c.kind == ControlKind::Label) c.transparent = true;
        return d;
    }();
    return v;
}

int16_t ChangeCredentialsDialog::VNObjDsp(Money& agentId) {
    // Keeps the agent only; agentId is never written back.
    return Envelope([&] { agent_ = agentId; });
}

void ChangeCredentialsDialog::vn_Init_all() {
    agent_ = Money();
    user_.clear();
    password_.clear();
    confirm_.clear();
}

void ChangeCredentialsDialog::Start() {
    SetMasked(kNew, true);
    SetMasked(kConfirm, true);
    // Focus starts on the new password, because the user name is already filled.
    SetFocusTo({kNew});
    ReadAgent();
    Display();
}

void ChangeCredentialsDialog::ReadAgent() {
    Database& db = ProgramDatabase();
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    // A >= seek with an equality check: when no agent has this id, user_ keeps what it held, which
    // is empty after vn_Init_all.
    agents->Seek(">=", {Value(agent_)});
    if (!agents->NoMatch() && agents->Get("AgentessellosId").toMoney() == agent_)
        user_ = agents->Get("AgentesSellosUsr").toText();
    db.Idle();
}

void ChangeCredentialsDialog::Display() {
    SetText(kUser, TrimTrailingBlanks(user_));
    SetText(kNew, TrimTrailingBlanks(password_));
    SetText(kConfirm, TrimTrailingBlanks(confirm_));
}

void ChangeCredentialsDialog::ReadField(const std::string& control) {
    if (control == kUser) user_ = Text(kUser);
    else if (control == kNew) password_ = Text(kNew);
    else if (control == kConfirm) confirm_ = Text(kConfirm);
}

void ChangeCredentialsDialog::OnLostFocus(const std::string& control) {
    ReadField(control);
    if (!Loaded() || DoneEvent) return;
    // The field is read above in every case, but it is shown back without trailing blanks only
    // while the form is loaded and no event is done.
    if (control == kUser) SetText(kUser, TrimTrailingBlanks(user_));
    else if (control == kNew) SetText(kNew, TrimTrailingBlanks(password_));
    else if (control == kConfirm) SetText(kConfirm, TrimTrailingBlanks(confirm_));
}

void ChangeCredentialsDialog::VNMoveMnu(int index) {
    // Index 4 rereads the agent, which discards a typed user name; index 7 confirms; other indexes
    // do nothing.
    if (index == 4) {
        RunHandler([this] {
            ReadAgent();
            Display();
        });
    } else if (index == 7) {
        Screen::VNMoveMnu(index);  // as a click on "Confirmar"
    }
}

void ChangeCredentialsDialog::Tell(std::string text) {
    IsBusy = true;
    // Passed by value because the message window takes its text by reference.
    ScreenInstance<MessageWindow>().VNObjDsp(text);
    IsBusy = false;
}

bool ChangeCredentialsDialog::MayChange(const Money& agentId) {
    if (CurrentLogin::IsAdministrator()) return true;
    if (!CurrentLogin::IsAgent()) return false;
    const Money self = CurrentLogin::AgentId();
    if (self == agentId) return true;
    Database& db = ProgramDatabase();
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    agents->Seek("=", {Value(self)});
    db.Idle();
    // Rights come from the logged-in agent's own condition, not from the target's. A holder may
    // change any agent's credentials, and any other agent only its own. A login agent id missing
    // from the table grants nothing.
    return !agents->NoMatch() &&
           agents->Get("AgentesSellosEstado").toMoney() == Money::fromInt(agent_rules::kTitular);
}

void ChangeCredentialsDialog::Vn_Enter_exec() {
    for (const char* c : {kUser, kNew, kConfirm}) ReadField(c);
    // Compared without trailing blanks, so "abc " and "abc" match. This check comes before the
    // rights check, so a mismatch is reported even to a user without rights.
    if (TrimTrailingBlanks(confirm_) != TrimTrailingBlanks(password_)) {
        Tell(kMsgMismatch);
        SetFocusTo({kNew});
        Display();
        return;
    }
    if (!MayChange(agent_)) {
        Tell(kMsgNoRight);
        return;
    }
    // An agent who logs in needs a password, and a user name of its own.
    if (registries::Blank(password_)) {
        Tell(agent_rules::kMsgEmptyPassword);
        SetFocusTo({kNew});
        return;
    }
    Database& db = ProgramDatabase();
    // The agent itself is excluded, so keeping its current name is accepted.
    if (agent_rules::UserNameTaken(db, user_, agent_)) {
        Tell(agent_rules::kMsgUserTaken);
        SetFocusTo({kUser});
        return;
    }
    Money id = agent_;
    // Copies are passed because agent_credentials takes its arguments by reference.
    std::string password = password_, user = user_;
    if (!agent_credentials::Execute(db, id, password, user)) {
        Tell(kMsgFailed);
        return;
    }
    Tell(kMsgDone);
    // The dialog closes only after success; every refusal leaves it open with the typed values.
    CloseRequested = true;
}

}  // namespace kodavi
