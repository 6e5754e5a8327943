/*
 * Builds the agents list on the shared grid-list screen: each row comes from AGENTESSELLOS, and
 * the person's name is looked up in CONTRIBUYENTESSELLOS through a table kept open while the
 * screen is loaded. Buttons and menu entries lead to Add, Delete, Edit and ChangePassword. Each of
 * these reads the current row into rowAgent_ and rowActive_, checks what it must, opens another
 * screen with IsBusy set and, except for a password change, reloads. Allowed combines the login
 * with reference_, the agent passed to VNObjDsp, and with referenceTitular_, which StartSteps
 * reads from that agent's condition.
 */
#include "agents/agents_administrator.h"

#include "agents/agent_rules.h"
#include "agents/agent_lookup.h"
#include "agents/agent_entry.h"
#include "agents/new_agent_panel.h"
#include "agents/change_credentials_dialog.h"
#include "registries/person_lists.h"
#include "registries/registries_common.h"
#include "runtime/system/current_login.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_mode.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// Every refusal here is information only: one Ok button, and no answer is read.
void Inform(const std::string& text) { MsgBox(text, MsgButtons::Ok, MsgIcon::Information); }

}  // namespace

// Five grid columns. The fourth, captioned Nombre, is filled by the reader in OpenSource with the
// person's name. The id column is hidden but is still read by ReadRow as value 0.
AgentsAdministrator::AgentsAdministrator()
    : GridListScreen(kCode, ScreenKind::List, kGrid,
                     {{.field = "AgentessellosId", .type = FieldType::Currency, .size = 11,
                       .caption = "Agente Id", .picture = "##########0;-#########0",
                       .width = 2249, .visible = false},
                      {.field = "AgentesSellosNroInscripcion", .type = FieldType::Currency,
                       .size = 10, .caption = "Nro", .picture = "#########0;-########0",
                       .width = 1535},
                      {.field = "AgentesSellosRegNotarial", .type = FieldType::Int32, .size = 8,
                       .caption = "Reg Notarial", .picture = "#######0;-######0", .width = 2381},
                      {.field = "AgentesSellosNombre", .type = FieldType::Text, .size = 70,
                       .caption = "Nombre", .width = 6271},
                      {.field = "AgentesSellosActivo", .type = FieldType::Text, .size = 1,
                       .caption = "Activo", .width = 1667}}) {}

const ViewDef& AgentsAdministrator::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Administrador de Agentes";
        d.left = 45;
        d.top = 375;
        d.width = 12300;
        d.height = 5800;
        d.border = BorderStyle::FixedSingle;
        d.icon = "Imagenes\\Usuario.ico";
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        // Adds the shared list controls around the grid; the loop below renames, hides or shifts
        // the ones it finds by name.
        AddWorkListControls(d, kGrid, 120, 540, 12060, 4500);
        for (auto& c : d.controls) {
            if (c.name == "Btn_mas") {
                c.tooltip = "Agregar un nuevo escribano";
                c.caption = "+";
            }
            if (c.name == "Btn_menos") c.caption = "-";
            if (c.name == "Btn_edit") {
                c.tooltip = "Modificar datos escribano";
                c.caption = "E";
            }
            if (c.name == "lblActualizar") c.visible = false;
            // The hint sits on the dark form, white like the captions of
            // the other lists.
            if (c.name == "lblOrdenar") {
                c.foreColor = 0xFFFFFF;
                c.transparent = true;
            }
            // Every button moves 435 units left, which makes room for Btn_clave at 11805 on the
            // right.
            if (c.kind == ControlKind::Button) c.left -= 435;
        }
        d.controls.push_back({.name = "Btn_clave", .kind = ControlKind::Button, .caption = "C",
                              .left = 11805, .top = 105, .width = 375, .height = 375, .tabIndex = 4,
                              .image = "Imagenes\\btnCambiaClave.jpg",
                              .tooltip = "Cambia la clave de usuario"});
        ControlDef cancel{.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
                          .left = 10965, .top = 5340, .width = 1215, .height = 405, .tabIndex = 5,
                          .isCancel = true, .image = "Imagenes\\btnCerrar.jpg"};
        d.controls.push_back(cancel);
        return d;
    }();
    return v;
}

int16_t AgentsAdministrator::VNObjDsp(Money& agentId) {
    // Keeps the reference agent for Allowed; agentId itself is never written, so it comes back as
    // it was passed.
    return Envelope([&] { reference_ = agentId; });
}

void AgentsAdministrator::vn_Init_all() {
    reference_ = Money();
    // Cleared here so that no rights remain from a previous reference until ReadReference sets
    // them again.
    referenceTitular_ = false;
    BlankRowVariables();
}

void AgentsAdministrator::BlankRowVariables() {
    rowAgent_ = Money();
    rowActive_.clear();
}

void AgentsAdministrator::StartSteps() {
    // The three row actions are enabled on every start; Allowed decides on each click whether they
    // act.
    for (const char* b : {"Btn_clave", "Btn_edit", "Btn_menos"}) SetEnabled(b, true);
    ReadReference();
}

void AgentsAdministrator::ReadReference() {
    Database& db = Data();
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    // A >= seek lands on the next id when this one is absent, hence the equality check. Example:
    // with reference 7 and only agents 5 and 9, the seek lands on 9 and referenceTitular_ stays
    // false.
    agents->Seek(">=", {Value(reference_)});
    if (!agents->NoMatch() && agents->Get("AgentessellosId").toMoney() == reference_) {
        referenceTitular_ =
            agents->Get("AgentesSellosEstado").toMoney() == Money::fromInt(agent_rules::kTitular);
    } else {
        // No agent of that id: rights can only come from the login itself.
        referenceTitular_ = false;
    }
    db.Idle();
}

bool AgentsAdministrator::Allowed(const Money& rowAgent) const {
    // Zero is the id BlankRowVariables leaves when no row was read; nothing is allowed on it.
    if (rowAgent.isZero()) return false;
    if (CurrentLogin::IsAdministrator()) return true;
    // The reference agent's rights count only when it is the agent who
    // logged in: a list opened for someone else grants nothing.
    if (!CurrentLogin::IsAgent() || CurrentLogin::AgentId() != reference_) return false;
    // Example: an agent logged in as 7 with the list opened for 7 may always act on row 7, and on
    // row 9 only if agent 7 has condition 0.
    return rowAgent == reference_ || referenceTitular_;
}

std::unique_ptr<GridRowSource> AgentsAdministrator::OpenSource() {
    // Kept open in persons_ for the reader's seeks on each row, and closed in OnUnload after the
    // base unload.
    persons_ = Data().OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
    auto source = std::make_unique<TableRowSource>(
        Data(), "AGENTESSELLOS", "IAGENTESSELLOS",
        std::vector<std::string>{"AgentessellosId", "AgentesSellosNroInscripcion",
                                 "AgentesSellosRegNotarial", "AgentessellosId",
                                 "AgentesSellosActivo"});
    source->reader = [this](Recordset& agents, std::vector<Value>& row) {
        const Money id = agents.Get("AgentessellosId").toMoney();
        // An agent without a person row shows an empty name.
        persons_->Seek("=", {Value(id)});
        const std::string name =
            persons_->NoMatch() ? std::string() : persons_->Get("ContribuyentesSellosNombreRs").toText();
        row = {Value(id), Value(agents.Get("AgentesSellosNroInscripcion").toMoney()),
               Value(agents.Get("AgentesSellosRegNotarial").toInt()), Value(name),
               Value(agents.Get("AgentesSellosActivo").toText())};
    };
    return source;
}

void AgentsAdministrator::OnUnload() {
    GridListScreen::OnUnload();
    persons_.reset();
}

void AgentsAdministrator::ReadRow() {
    // Row values follow the grid columns: 0 is the id and 4 is the active flag.
    const std::vector<Value> row = CurrentRowValues();
    if (row.empty()) return;  // the last values stay (0 and empty after a reload)
    rowAgent_ = row[0].toMoney();
    rowActive_ = row[4].toText();
}

void AgentsAdministrator::ReadCurrentRow(const std::string& /*grid*/) { ReadRow(); }

void AgentsAdministrator::Reload() {
    RequestRefresh();
    RefreshList();
}

void AgentsAdministrator::Add() {
    Money person;
    IsBusy = true;
    ScreenInstance<PersonPrompt>().VNObjDsp(person);
    IsBusy = false;
    // Any value not above zero, including the 0 a prompt leaves when nothing is chosen, counts as
    // no person.
    if (!(person > Money())) {
        Inform(kMsgNoPerson);
        return;
    }
    int16_t found = 0;
    // found is 1 when the person is already an agent; any other value opens the new-agent panel in
    // insert mode.
    agent_lookup::Execute(Data(), person, found);
    if (found == 1) {
        Inform(kMsgAlreadyAgent);
    } else {
        std::string action(ModeCode(Mode::Insert));
        IsBusy = true;
        ScreenInstance<NewAgentPanel>().VNObjDsp(person, action);
        IsBusy = false;
    }
    // The list reloads even after the refusal.
    Reload();
}

void AgentsAdministrator::Delete() {
    ReadRow();
    // Trailing blanks are ignored, so a padded "S " also blocks. The active check comes before the
    // rights check, so even an administrator must deactivate the agent first.
    if (TrimTrailingBlanks(rowActive_) == "S") {
        Inform(kMsgActive);
        return;
    }
    if (!Allowed(rowAgent_)) {
        Inform(kMsgNoDelete);
        return;
    }
    // Copied because the called screen takes its arguments by reference.
    Money id = rowAgent_;
    ScreenMode mode = Mode::Delete;
    IsBusy = true;
    ScreenInstance<AgentEntry>().VNObjDsp(id, mode);
    IsBusy = false;
    Reload();
}

void AgentsAdministrator::Edit() {
    ReadRow();
    if (!Allowed(rowAgent_)) {
        Inform(kMsgNoEdit);
        return;
    }
    Money id = rowAgent_;
    ScreenMode mode = Mode::Update;
    IsBusy = true;
    ScreenInstance<AgentEntry>().VNObjDsp(id, mode);
    IsBusy = false;
    Reload();
}

void AgentsAdministrator::ChangePassword() {
    ReadRow();
    if (!Allowed(rowAgent_)) {
        Inform(kMsgNoPassword);
        return;
    }
    Money id = rowAgent_;
    IsBusy = true;
    ScreenInstance<ChangeCredentialsDialog>().VNObjDsp(id);
    // No reload, since the list shows no credentials.
    IsBusy = false;
}

void AgentsAdministrator::View_() {
    // Viewing needs no rights check: any row may be shown, even id zero when no row was read.
    ReadRow();
    Money id = rowAgent_;
    ScreenMode mode = Mode::Display;
    IsBusy = true;
    ScreenInstance<AgentEntry>().VNObjDsp(id, mode);
    IsBusy = false;
}

bool AgentsAdministrator::OnClick(const std::string& control) {
    if (control == "Btn_mas") Add();
    else if (control == "Btn_menos") Delete();
    else if (control == "Btn_edit") Edit();
    else if (control == "Btn_clave") ChangePassword();
    else return false;
    return true;
}

void AgentsAdministrator::VNDspMnu(const std::string& id) {
    // Menu entries run the same actions as the buttons, through RunHandler.
    if (id == "Agregar") RunHandler([this] { Add(); });
    else if (id == "Borrar") RunHandler([this] { Delete(); });
    else if (id == "Editar") RunHandler([this] { Edit(); });
    else if (id == "CambiaClave") RunHandler([this] { ChangePassword(); });
    else GridListScreen::VNDspMnu(id);
}

void AgentsAdministrator::OnGridClick(const std::string& grid, int /*row*/, int column) {
    if (grid != kGrid) return;
    // Column 1 opens the agent for display; column 3 only refreshes rowAgent_ and rowActive_.
    if (column == 1) View_();
    else if (column == 3) ReadRow();
}

// Enter and a double click only apply a reload that is wanted.
void AgentsAdministrator::Vn_Enter_exec() { RefreshList(); }
void AgentsAdministrator::OnDoubleClick(const std::string& control) {
    if (control == kGrid) RefreshList();
}

}  // namespace kodavi
