/*
 * Registers a person already in CONTRIBUYENTESSELLOS as an agent. VNObjDsp passes the person id
 * and action in and back out through Envelope. Start fills the two lists, locks the person's
 * fields, loads the person's name, CUIT and address, and proposes the notarial register of the
 * last titular agent. Typed values reach the members when a field loses focus and are shown again,
 * formatted, through Texts. Accept (the button, menu index 7, or Enter) rereads the agent fields
 * and calls Register, which validates them, calls agent_registration and closes the panel on
 * success.
 */
#include "agents/new_agent_panel.h"

#include "agents/agent_rules.h"
#include "agents/agent_registration.h"
#include "registries/person_checks.h"
#include "registries/registries_common.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

using registries::Box;
using registries::ComboBox;
using registries::DigitsOf;
using registries::ImageButton;
using registries::Label;
using registries::NumberBox;

namespace {

// These pictures serve both the input boxes and the formatting in Texts, so what is shown matches
// what is typed.
constexpr const char* kIdPicture = "##########0;-#########0";
constexpr const char* kCuitPicture = "00-00000000-0;-0-00000000-0";
constexpr const char* kNumberPicture = "#########0;-########0";
constexpr const char* kRegisterPicture = "#######0;-######0";

void Inform(const std::string& text) { MsgBox(text, MsgButtons::Ok, MsgIcon::Information); }

// Used both for this panel's condition and for the Estado column of stored agents in Register.
bool IsForeign(const Money& condition) { return condition == Money::fromInt(agent_rules::kForeign); }

}  // namespace

NewAgentPanel::NewAgentPanel() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& NewAgentPanel::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Agentes";
        d.left = 45;
        d.top = 375;
        d.width = 7005;
        d.height = 6240;
        d.border = BorderStyle::FixedSingle;
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        auto bold = [](ControlDef c) {
            c.bold = true;
            return c;
        };
        // Aceptar is the default button and Cancelar the cancel button, placed side by side along
        // the foot of the panel.
        ControlDef accept = ImageButton("Btn_aceptar", "Imagenes\\btnAceptar.jpg", 4300, 5700, 1215,
                                        405, 12, "Aceptar");
        accept.caption = "Aceptar";
        accept.isDefault = true;
        ControlDef cancel = ImageButton("vnBtn13", "Imagenes\\btnCancelar.jpg", 5640, 5700, 1215,
                                        405, 13, "Cancelar");
        cancel.caption = "Cancelar";
        cancel.isCancel = true;
        d.controls = {
            bold(Label("lblPersonales", "Datos Personales:", 120, 120, 3000)),
            bold(Label("lblId", "Agente ID:", 120, 480, 1700)),
            NumberBox(kId, 1900, 450, 1500, -1, 11, InputType::Currency, 11, kIdPicture),
            bold(Label("lblNombre", "Nombre *", 120, 900, 1700)),
            Box(kName, 1900, 870, 4900, -1, 70),
            bold(Label("lblDomicilio", "Domicilio *", 120, 1320, 1700)),
            Box(kAddress, 1900, 1290, 4900, -1, 70),
            bold(Label("lblCuit", "CUIT *", 120, 1740, 1700)),
            NumberBox(kCuit, 1900, 1710, 1700, -1, 13, InputType::Text, 0, kCuitPicture),
            bold(Label("lblEscribano", "Datos Escribano:", 120, 2220, 3000)),
            bold(Label("lblNro", "Nº Agente ", 120, 2580, 1700)),
            NumberBox(kNumber, 1900, 2550, 1400, 4, 10, InputType::Currency, 10, kNumberPicture),
            bold(Label("lblActivo", "Activo", 3600, 2580, 1000)),
            ComboBox(kActive, 4700, 2550, 2100, 5),
            bold(Label("lblCondicion", "Condición ", 120, 3000, 1700)),
            ComboBox(kCondition, 1900, 2970, 2100, 6),
            bold(Label("lblRegimen", "Regímen ", 4200, 3000, 1000)),
            Box(kRegime, 5300, 2970, 500, -1, 2),
            bold(Label("lblRegnotarial", "Reg. Notarial *", 120, 3420, 1700)),
            NumberBox(kRegister, 1900, 3390, 1100, 8, 8, InputType::Long, 8, kRegisterPicture),
            bold(Label("lblIngreso", "Datos Ingreso al sistema:", 120, 3900, 3500)),
            bold(Label("lblUsuario", "Nombre Usuario ", 120, 4260, 1700)),
            Box(kUser, 1900, 4230, 2200, 9, 15),
            bold(Label("lblClave", "Contraseña ", 120, 4680, 1700)),
            Box(kPassword, 1900, 4650, 3500, 10, 32),
            bold(Label("lblConfirma", "Confirmar Contraseña ", 120, 5100, 2200)),
            Box(kConfirm, 2400, 5070, 3500, 11, 32),
            accept,
            cancel,
        };
        // Labels are made transparent after the list is built, so none of the helpers has to set
        // it.
        for (auto& c : d.controls)
            if (c.kind == ControlKind::Label) c.transparent = true;
        return d;
    }();
    return v;
}

int16_t NewAgentPanel::VNObjDsp(Money& personId, std::string& action) {
    // The first lambda copies the caller's id and action into the members. The second writes the
    // members back into the caller's references.
    return Envelope(
        [&] {
            personId_ = personId;
            action_ = action;
        },
        [&] {
            personId = personId_;
            action = action_;
        });
}

void NewAgentPanel::vn_Init_all() {
    personId_ = cuit_ = number_ = condition_ = Money();
    action_.clear();
    name_.clear();
    address_.clear();
    active_.clear();
    regime_.clear();
    user_.clear();
    password_.clear();
    confirm_.clear();
    register_ = 0;
}

// The person's id, name, address and CUIT come from the person record and cannot be edited, nor
// can the active state and regime. These locks are set again by the refresh menu entry (index 4).
void NewAgentPanel::StartLocks() {
    for (const char* c : {kId, kActive, kAddress, kCuit, kName, kRegime}) SetLocked(c, true);
}

void NewAgentPanel::Start() {
    activeList_.SourceControl(*this, kActive);
    activeList_.Clear();
    activeList_.AddItem(Value("S"), "Activo");
    activeList_.AddItem(Value("N"), "Inactivo");
    conditionList_.SourceControl(*this, kCondition);
    conditionList_.Clear();
    // Conditions are the integers 0 to 5, each shown with its name from kConditionNames.
    for (int i = 0; i < 6; ++i) conditionList_.AddItem(Value(i), agent_rules::kConditionNames[i]);
    StartLocks();
    SetMasked(kPassword, true);
    SetMasked(kConfirm, true);

    Database& db = ProgramDatabase();
    // personId_ is set only on an exact hit after the ">=" seek. For example, asking for 120 when
    // the next id is 125 leaves the id at 0 and the person's fields blank.
    const Money wanted = personId_;
    personId_ = Money();
    {
        auto persons = db.OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
        persons->Seek(">=", {Value(wanted)});
        if (!persons->NoMatch() && persons->Get("ContribuyentesSellosid").toMoney() == wanted) {
            personId_ = wanted;
            name_ = persons->Get("ContribuyentesSellosNombreRs").toText();
            cuit_ = persons->Get("ContribuyentesSellosCUIT").toMoney();
            address_ = persons->Get("ContribuyentesSellosDomicilio").toText();
        }
    }
    active_ = "N";
    regime_ = "ES";
    register_ = 0;
    // The register of the last titular (in id order) that has one.
    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    // The whole table is scanned and the last titular with a non-zero register wins. For example,
    // titulars with registers 12, 0 and 30 in id order propose 30.
    for (; !agents->Eof(); agents->MoveNext()) {
        const int32_t reg = static_cast<int32_t>(agents->Get("AgentesSellosRegNotarial").toInt());
        if (agents->Get("AgentesSellosEstado").toMoney() == Money::fromInt(agent_rules::kTitular) &&
            reg != 0)
            register_ = reg;
    }
    db.Idle();
    Display();
}

// The single mapping from members to shown text. Display applies all of it; OnLostFocus applies
// only the entry of the field left.
std::vector<std::pair<const char*, std::string>> NewAgentPanel::Texts() const {
    return {
        {kId, field_text::FormatNumber(personId_, kIdPicture)},
        {kName, TrimTrailingBlanks(name_)},
        {kAddress, person_checks::Upper(TrimTrailingBlanks(address_))},
        {kCuit, field_text::FormatNumber(cuit_, kCuitPicture)},
        {kNumber, field_text::FormatNumber(number_, kNumberPicture)},
        {kRegime, regime_},
        {kRegister, field_text::FormatNumber(static_cast<double>(register_), kRegisterPicture)},
        {kUser, TrimTrailingBlanks(user_)},
        {kPassword, TrimTrailingBlanks(password_)},
        {kConfirm, TrimTrailingBlanks(confirm_)},
    };
}

void NewAgentPanel::Display() {
    for (const auto& [control, text] : Texts()) SetText(control, text);
    activeList_.SetIdx(Value(active_));
    conditionList_.SetIdx(Value(condition_));
}

// The address is upper-cased as it is typed, rewritten only when it differs to avoid a second
// change. The combos ignore changes raised by SetIdx, which set InSet.
void NewAgentPanel::OnChange(const std::string& control) {
    if (control == kAddress) {
        const std::string upper = person_checks::Upper(Text(kAddress));
        if (upper != Text(kAddress)) SetText(kAddress, upper);
    } else if (control == kActive && !activeList_.InSet) {
        active_ = activeList_.Value().toText();
    } else if (control == kCondition && !conditionList_.InSet) {
        condition_ = conditionList_.Value().toMoney();
    }
}

void NewAgentPanel::ReadField(const std::string& control) {
    const std::string c = control;
    const std::string t = Text(c);
    // The CUIT keeps only its digits before parsing, so 20-12345678-9 becomes 20123456789.
    if (c == kId) personId_ = form_helpers::ValCurrency(t, 11, 0);
    else if (c == kCuit) cuit_ = form_helpers::ValCurrency(DigitsOf(t), 11, 0);
    else if (c == kNumber) number_ = form_helpers::ValCurrency(t, 10, 0);
    else if (c == kRegister) register_ = form_helpers::ValLong(t, 8);
    else if (c == kUser) user_ = t;
    else if (c == kPassword) password_ = t;
    else if (c == kConfirm) confirm_ = t;
    else if (c == kName) name_ = t;
    else if (c == kAddress) address_ = t;
}

void NewAgentPanel::OnLostFocus(const std::string& control) {
    if (!HasControl(control)) return;
    ReadField(control);
    // Leaving the condition list applies the foreign rule. This happens before the loaded check,
    // so it runs even when the field is not redisplayed.
    if (control == kCondition) ConditionRule();
    if (!Loaded() || DoneEvent) return;
    // Only the field left is shown again: the others keep what is typed.
    for (const auto& [c, text] : Texts())
        if (control == c) SetText(c, text);
}

// Foreign agents never log in: their number and credentials are hidden.
void NewAgentPanel::ConditionRule() {
    const bool foreign = IsForeign(condition_);
    for (const char* c : {kNumber, kRegister, kUser, kPassword, kConfirm}) SetVisible(c, !foreign);
    // Any change of condition resets the agent to inactive. The active list is locked only for a
    // foreign agent.
    active_ = "N";
    SetLocked(kActive, foreign);
    activeList_.SetIdx(Value(active_));
}

bool NewAgentPanel::OnClick(const std::string& control) {
    if (control == "Btn_aceptar") {
        Vn_Enter_exec();
        return true;
    }
    if (control == "vnBtn13") {
        CloseRequested = true;
        return true;
    }
    return false;
}

void NewAgentPanel::VNMoveMnu(int index) {
    // Only indexes 7 and 4 do anything; every other index is ignored.
    if (index == 7) {
        Screen::VNMoveMnu(index);  // as a click on "Aceptar"
    } else if (index == 4) {
        RunHandler([this] {
            StartLocks();
            Display();
        });
    }
}

void NewAgentPanel::Vn_Enter_exec() {
    // The agent fields are reread so the members match the boxes even if the last field typed
    // never lost focus. The locked person fields are not reread.
    for (const char* c : {kNumber, kRegister, kUser, kPassword, kConfirm}) ReadField(c);
    Register();
}

// Checks run in this order: duplicate agent number, CUIT, then, for non-foreign agents only,
// number, user name, name taken, password and confirmation, and finally the register for everyone.
// Each refusal redisplays the members before its message.
void NewAgentPanel::Register() {
    Database& db = ProgramDatabase();
    const bool foreign = IsForeign(condition_);
    auto refuse = [this](const std::string& text) {
        Display();
        Inform(text);
    };

    // Every non-foreign agent with the number gets its message.
    int matches = 0;
    {
        auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
        std::vector<bool> hits;
        for (; !agents->Eof(); agents->MoveNext())
            if (agents->Get("AgentesSellosNroInscripcion").toMoney() == number_ &&
                !IsForeign(agents->Get("AgentesSellosEstado").toMoney()))
                ++matches;
        db.Idle();
    }
    // Any match stops the registration before the other checks run.
    if (matches > 0) {
        for (int i = 0; i < matches; ++i) refuse("Ese Número de Agente ya existe");
        return;
    }
    if (cuit_.isZero()) return refuse("Debe ingresar el número CUIT");
    if (!foreign) {
        if (number_.isZero()) return refuse("Debe ingresar el número de agente para poder darlo de alta");
        if (registries::Blank(user_)) return refuse("Debe ingresar un nombre de usuario");
        if (agent_rules::UserNameTaken(db, user_, personId_)) return refuse(agent_rules::kMsgUserTaken);
        if (registries::Blank(password_)) return refuse(agent_rules::kMsgEmptyPassword);
        if (TrimTrailingBlanks(password_) != TrimTrailingBlanks(confirm_))
            return refuse("La clave ingresada no esta confirmada");
    }
    if (register_ == 0) return refuse("Debe ingresar el número de registo notarial");
    // A foreign agent is stored without a number or login credentials, and the cleared boxes are
    // shown.
    if (foreign) {
        number_ = Money();
        user_.clear();
        password_.clear();
        confirm_.clear();
        Display();
    }

    // Local copies go to Execute because it takes references. A result of 1 means the agent was
    // stored; the panel then closes, and any other result keeps it open.
    Money id = personId_, number = number_, condition = condition_;
    std::string active = active_, user = user_, password = password_;
    int32_t reg = register_;
    int16_t result = 0;
    agent_registration::Execute(db, id, number, active, condition, reg, user, password, result);
    Display();
    if (result == 1) {
        Inform("Agente ingresado correctamente");
        CloseRequested = true;
    } else {
        Inform("El agente no se ha podido ingresar, revise los campos");
    }
}

}  // namespace kodavi
