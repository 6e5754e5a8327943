/*
 * The login window: on its first activation it checks the program lock, puts the version in the
 * caption, imports any parameter archive left in the program folder and, when the persons table is
 * empty, shows a welcome message and opens the holder registration. It then checks what was typed,
 * first against the administrator credential and then against every agent with that user name, and
 * opens the main menu panel for whoever matches. Checks that end the window set CloseRequested,
 * which Start and OnActivate consult. From Start until unload the window counts itself among the
 * open screens.
 */
#include "agents/login_window.h"

#include <vector>

#include "runtime/system/admin_credential.h"
#include "agents/agent_rules.h"
#include "agents/active_agent.h"
#include "agents/parameters_admin_password.h"
#include "runtime/system/program_lock.h"
#include "agents/main_menu_panel.h"
#include "parameters/version_record.h"
#include "parameters/param_import_panel.h"
#include "runtime/system/current_login.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/database/program_files.h"
#include "runtime/values/password_hash.h"
#include "runtime/values/trim.h"
#include "runtime/screens/message_window.h"

namespace kodavi {

namespace {

// These names are the same as the user and password boxes of the holder registration.
constexpr const char* kUser = "edtVNVAgentessellosusr";
constexpr const char* kPassword = "edtVNVAgentessellosclave";

}  // namespace

LoginWindow::LoginWindow() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& LoginWindow::View() const {
    // The static local builds the view once, on the first call, and every later call returns the
    // same definition.
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Kodavi";
        v.width = 5370;
        v.height = 2625;
        v.border = BorderStyle::None;
        v.controlBox = false;
        v.background = "imagenes\\Maestros.jpg";
        v.backColor = Rgb(31, 105, 146);
        v.controls = {
            {.name = "Rect10", .kind = ControlKind::Frame, .left = 0, .top = 0, .width = 5370,
             .height = 2625, .transparent = true},
            {.name = "lblUsuario", .kind = ControlKind::Label, .caption = "Usuario", .left = 600,
             .top = 690, .width = 1200, .height = 255, .transparent = true, .bold = true,
             .foreColor = Rgb(255, 255, 255)},
            {.name = kUser, .kind = ControlKind::TextBox, .left = 1860, .top = 630, .width = 2700,
             .height = 315, .tabIndex = 0, .maxLength = 15, .multiline = true,
             .selectOnFocus = true, .font = "Courier New", .fontSize = 9},
            {.name = "lblClave", .kind = ControlKind::Label, .caption = "Contraseña", .left = 600,
             .top = 1140, .width = 1200, .height = 255, .transparent = true, .bold = true,
             .foreColor = Rgb(255, 255, 255)},
            {.name = kPassword, .kind = ControlKind::TextBox, .left = 1860, .top = 1080,
             .width = 2700, .height = 315, .tabIndex = 1, .maxLength = 32,
             .selectOnFocus = true, .font = "Courier New", .fontSize = 9},
            {.name = "Btn_enter", .kind = ControlKind::Button, .caption = "Aceptar", .left = 1860,
             .top = 1710, .width = 1245, .height = 375, .tabIndex = 2, .isDefault = true,
             .image = "Imagenes\\btnAceptar.jpg", .tooltip = "Aceptar"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar", .left = 3315,
             .top = 1710, .width = 1245, .height = 375, .tabIndex = 3, .isCancel = true,
             .image = "Imagenes\\btnCerrar.jpg", .tooltip = "Cerrar"},
            {.name = "Btn_nuevo", .kind = ControlKind::Button, .caption = "Nuevo", .left = 405,
             .top = 1710, .width = 1245, .height = 375, .tabIndex = 4,
             .image = "Imagenes\\btnNuevo.jpg", .visible = false},
        };
        return v;
    }();
    return view;
}

std::string LoginWindow::MissingUserMessage(const std::string& user) {
    return "no existe existe el usuario, " + user + " intente de nuevo por favor";
}

std::string LoginWindow::WelcomeText() {
    return std::string("¡¡B i e n v e n i d o!!") + '\n' +
           "Se está ejecutando el sistema por primera vez" + '\n' +
           "Se debe ingresar el escribano titular como primer usuario" + '\n' +
           "También debe importar los parámetros actualizados";
}

// The call returns without waiting for the window to close, which is why Start counts the window
// itself.
int16_t LoginWindow::VNObjDsp() { return ShowWithoutWaiting(); }

void LoginWindow::vn_Init_all() {
    user_.clear();
    password_.clear();
    version_.clear();
    paramDate_.clear();
}

// Start raises the count at most once per unload, through counted_; the count is skipped when the
// shell gives no addObjectRef.
void LoginWindow::Start() {
    // The login window and the main menu panel keep the program alive: each
    // counts itself among the open screens although nobody waits for it.
    counted_ = true;
    if (Shell().addObjectRef) Shell().addObjectRef(+1);
    FirstActivationChecks();
    // When the lock check requests closing, the boxes are not refilled.
    if (CloseRequested) return;
    Refresh();
}

void LoginWindow::OnUnload() {
    // counted_ pairs this decrement with the single increment in Start, so a second unload does
    // not lower the count again.
    if (counted_) {
        counted_ = false;
        if (Shell().addObjectRef) Shell().addObjectRef(-1);
    }
}

// Returns whether the lock is held. An empty failure text is shown as kMsgSecondCopy with an
// information icon; any other failure text is shown as it is, with a critical icon.
bool LoginWindow::TakeProgramLock() {
    std::string failure;
    if (program_lock::Acquire(Program().DataFolder, &failure)) return true;
    if (failure.empty()) {
        MsgBox(kMsgSecondCopy, MsgButtons::Ok, MsgIcon::Information);
    } else {
        MsgBox(failure, MsgButtons::Ok, MsgIcon::Critical);
    }
    return false;
}

void LoginWindow::FirstActivationChecks() {
    // The start-up has taken the lock already; this holds when the window is
    // opened some other way.
    if (!program_lock::Acquire(Program().DataFolder)) {
        SetVisible(kUser, true);
        SetVisible(kPassword, true);
        TakeProgramLock();
        CloseRequested = true;
        return;
    }

    Database& db = ProgramDatabase();
    version_record::Execute(db, version_, paramDate_);
    SetCaption(Caption() + " - Versión: " + version_);
    SetVisible("Btn_nuevo", false);

    // The archive is imported before the first-run test reads the persons table.
    ImportLeftArchive();

    auto persons = db.OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
    // A table that is at its end as soon as it opens has no persons, which means a first run. The
    // table is released before other screens open.
    const bool firstRun = persons->Eof();
    persons.reset();
    if (firstRun) {
        // IsBusy stays set while the welcome message and the registration are shown.
        IsBusy = true;
        std::string welcome = WelcomeText();
        ScreenInstance<MessageWindow>().VNObjDsp(welcome);
        std::vector<Value> args{Money()};  // the person registered; not used here
        OpenScreen("WINSUSUARIO", args);
        IsBusy = false;
    }

    // The password box is masked only after all the checks, including the first-run registration.
    SetMasked(kPassword, true);
    ShowFields();
}

void LoginWindow::ImportLeftArchive() {
    const std::string archive = Program().ProgramFolder + kArchiveName;
    if (!program_files::FileExists(archive)) return;
    ProcessPendingEvents();
    // IsBusy stays set while the import panel is shown.
    IsBusy = true;
    std::string name = archive;
    ScreenInstance<ParamImportPanel>().VNObjDsp(name);
    IsBusy = false;
    // A failed deletion is not reported: the archive is offered again at the
    // next start.
    program_files::DeleteFile(archive);
}

void LoginWindow::ShowFields() {
    SetText(kUser, TrimTrailingBlanks(user_));
    SetText(kPassword, TrimTrailingBlanks(password_));
}

void LoginWindow::Refresh() { ShowFields(); }

void LoginWindow::OnLostFocus(const std::string& control) {
    if (control == kUser) {
        // The member keeps the text exactly as typed, trailing blanks included; only the box shows
        // it trimmed.
        user_ = Text(kUser);
        SetText(kUser, TrimTrailingBlanks(user_));
    } else if (control == kPassword) {
        password_ = Text(kPassword);
        SetText(kPassword, TrimTrailingBlanks(password_));
    }
}

void LoginWindow::OnActivate() {
    Host().SetStatusText(1, "");
    CloseIfRequested();
}

void LoginWindow::VNMoveMnu(int index) {
    // Menu entry 4 refreshes the boxes, and every other entry goes to the base screen.
    if (index == 4) {
        RunHandler([this] { Refresh(); });
        return;
    }
    Screen::VNMoveMnu(index);
}

void LoginWindow::Vn_Enter_exec() { CheckCredentials(); }

// Returns true only when the key was handled here.
bool LoginWindow::OnKeyDown(int keyCode, int shift) {
    // Ctrl+Enter breaks the line in the user box; a plain Enter and Escape
    // go to the default and cancel buttons.
    if (keyCode == keys::Enter && (shift & keys::CtrlMask) != 0 && FocusedControl() == kUser) {
        TypeInto(kUser, Text(kUser) + "\n");
        return true;
    }
    return false;
}

bool LoginWindow::OnClick(const std::string& control) {
    if (control != "Btn_enter") return false;
    // The box being left stores what was typed before the check reads it.
    SetFocusTo({"Btn_enter"});
    Vn_Enter_exec();
    return true;
}

// Every message shown through Tell also empties the password, both the member and the box.
void LoginWindow::Tell(const std::string& text) {
    MsgBox(text, MsgButtons::Ok, MsgIcon::Information);
    password_.clear();
    SetText(kPassword, "");
}

void LoginWindow::OpenPanel(Money agentId) {
    IsBusy = true;
    ScreenInstance<MainMenuPanel>().VNObjDsp(agentId);
    IsBusy = false;
}

// The boxes are read again here, so the check does not depend on OnLostFocus having run. The
// empty-entry message needs both boxes blank; a user name with no password goes on to the checks.
void LoginWindow::CheckCredentials() {
    user_ = Text(kUser);
    password_ = Text(kPassword);

    if (TrimTrailingBlanks(user_).empty() && TrimTrailingBlanks(password_).empty()) {
        Tell(kMsgEmpty);
        user_.clear();
        SetText(kUser, "");
        SetFocusTo({kUser});
        return;
    }

    Database& db = ProgramDatabase();
    // The administrator credential is tried before the agents table is read, so an agent with the
    // same user name is never reached.
    if (admin_credential::Matches(user_, password_)) {
        // The stored active agent stays as the last agent login left it.
        parameters_admin_password::Execute(db);
        CurrentLogin::SetAdministrator();
        if (admin_credential::IsDefaultPassword(password_))
            MsgBox(kMsgDefaultAdminPassword, MsgButtons::Ok, MsgIcon::Exclamation);
        OpenPanel(Money());
        CloseRequested = true;
        return;
    }

    // Matching agents are collected first, and the table is closed and the database left idle
    // before any password check or screen runs.
    struct Candidate {
        Money id;
        std::string hash, key;
        bool foreign = false;
    };
    std::vector<Candidate> candidates;
    {
        const std::string wanted = TrimBlanks(user_);
        auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
        for (; !agents->Eof(); agents->MoveNext()) {
            // Both sides are trimmed, so a stored "ana   " matches a typed " ana".
            if (TrimBlanks(agents->Get("AgentesSellosUsr").toText()) != wanted) continue;
            candidates.push_back({agents->Get("AgentessellosId").toMoney(),
                                  agents->Get("AgentesSellosClave").toText(),
                                  agents->Get("AgentesSellosKey").toText(),
                                  agents->Get("AgentesSellosEstado").toMoney() ==
                                      Money::fromInt(agent_rules::kForeign)});
        }
        db.Idle();
    }

    // Every agent of that user name is tried with what was typed, although
    // each refusal clears the password box.
    const std::string typed = password_;
    for (const Candidate& agent : candidates) {
        // An agent without a stored password cannot log in at all: an empty
        // password is no password. Nor can a foreign agent, whatever
        // credentials it kept from a condition it had before.
        if (!agent.foreign && !TrimBlanks(agent.hash).empty() &&
            password_hash::Verify(typed, agent.key, agent.hash)) {
            Money id = agent.id;
            // The matching agent is stored as the active agent before the panel opens.
            active_agent::Execute(db, id);
            CurrentLogin::SetAgent(agent.id);
            OpenPanel(agent.id);
            CloseRequested = true;
            return;
        }
        SetVisible(kUser, true);
        SetVisible(kPassword, true);
        Tell(kMsgWrongPassword);
        SetFocusTo({kPassword});
    }

    // When all candidates are refused, the user name stays in its box and only the password has to
    // be typed again.
    if (!candidates.empty()) {
        SetVisible(kUser, true);
        SetVisible(kPassword, true);
        return;
    }
    // No agent had that name: the message names the user, then the user box is emptied and
    // receives the focus.
    Tell(MissingUserMessage(user_));
    user_.clear();
    SetText(kUser, "");
    SetFocusTo({kUser});
    SetVisible(kUser, true);
    SetVisible(kPassword, true);
}

}  // namespace kodavi
