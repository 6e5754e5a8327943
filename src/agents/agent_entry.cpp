/*
 * Runs the withholding-agent screen on top of RecordEntryScreen. The constructor maps nine fields
 * in order to AGENTESSELLOS columns, so Var(1) is the agent id, field 6 is its condition and
 * fields 7 to 9 are the hidden credentials. After a confirmed change, AfterWrite sets lines_. From
 * then on, Enter, the navigation buttons and Btn_select act on the agent's AGENTESSELLOSLINEA rows
 * instead of the agent. linePos_ and regime_ hold the line state between those calls. In delete
 * mode, StartSteps asks first, and OnShown then runs the deletion and closes the screen.
 */
#include "agents/agent_entry.h"

#include "agents/agent_prompts.h"
#include "agents/agent_rules.h"
#include "registries/person_checks.h"
#include "registries/registries_common.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/record_entry_support.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/values/trim.h"

namespace kodavi {

using registries::Box;
using registries::ImageButton;
using registries::Label;

namespace {

// The user name, password and key: held with the row, never shown.
constexpr const char* kHiddenUser = "(AgentesSellosUsr)";
constexpr const char* kHiddenPassword = "(AgentesSellosClave)";
constexpr const char* kHiddenKey = "(AgentesSellosKey)";

// Picks the input type from the digit count: more than nine digits gives Currency, up to nine
// gives Long. So the 11-digit id and the 10-digit inscription number are Currency, and the 8-digit
// register is Long.
ControlDef Number(const char* name, int left, int top, int width, int tabIndex, int digits,
                  const char* picture) {
    return registries::NumberBox(name, left, top, width, tabIndex, digits,
                                 digits > 9 ? InputType::Currency : InputType::Long, digits,
                                 picture);
}

ControlDef Picture(const char* name, const char* image, const char* caption, int left, int top,
                   int tabIndex) {
    ControlDef d = ImageButton(name, image, left, top, 1000, 405, tabIndex, caption);
    d.caption = caption;
    return d;
}

// The focusable header fields, handed to SetFocusTo when the lines start; they are fields 2 and
// up, which OnGotFocus watches for.
const std::vector<std::string> kHeaderFields = {AgentEntry::kPhone, AgentEntry::kNumber,
                                                AgentEntry::kRegister, AgentEntry::kActive,
                                                AgentEntry::kCondition};

}  // namespace

// Field numbers follow this list from 1: id 1, phone 2, number 3, register 4, active 5, condition
// 6 (values from conditions_), then user, password and key as 7 to 9. Rule, Var and DeleteAgent's
// column table depend on this order.
AgentEntry::AgentEntry()
    : RecordEntryScreen(kCode, "AGENTESSELLOS",
                        {{kId, "AgentessellosId"},
                         {kPhone, "AgentesSellosTelefono"},
                         {kNumber, "AgentesSellosNroInscripcion"},
                         {kRegister, "AgentesSellosRegNotarial"},
                         {kActive, "AgentesSellosActivo"},
                         {kCondition, "AgentesSellosEstado", &conditions_},
                         {kHiddenUser, "AgentesSellosUsr"},
                         {kHiddenPassword, "AgentesSellosClave"},
                         {kHiddenKey, "AgentesSellosKey"}}) {}

const ViewDef& AgentEntry::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Agentes Sellos (Escribanos)";
        d.left = 45;
        d.top = 375;
        d.width = 7170;
        d.height = 4170;
        d.border = BorderStyle::FixedDialog;
        d.icon = "imagenes\\Wxp\\WinXPSetV4 Icon 23.ico";
        d.background = "imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        ControlDef id = Number(kId, 1700, 150, 1500, -1, 11, "##########0;-#########0");
        id.locked = true;
        ControlDef name = Box(kName, 1700, 540, 5300, -1, 70);
        name.locked = true;
        ControlDef active = Box(kActive, 1700, 1710, 300, 4, 1);
        active.selectOnFocus = true;
        ControlDef condition{.name = kCondition, .kind = ControlKind::ComboBox, .left = 1700,
                             .top = 2100, .width = 1800, .height = 315, .tabIndex = 5,
                             .font = "Courier New", .fontSize = 9};
        ControlDef enter = Picture("Btn_enter", "imagenes\\btnConfirmar.jpg", "Confirmar", 120, 3600, 6);
        enter.isDefault = true;
        ControlDef cancel = Picture("Btn_cancel", "imagenes\\btnCerrar.jpg", "Cerrar", 6050, 3600, 14);
        cancel.isCancel = true;
        d.controls = {
            Label("lblId", "Agente Id", 120, 180, 1500),
            id,
            Label("lblNombre", "Nombre", 120, 570, 1500),
            name,
            Label("lblTelefono", "Teléfono", 120, 960, 1500),
            Box(kPhone, 1700, 930, 5300, 1, 70),
            Label("lblNro", "Nº Inscripción", 120, 1350, 1500),
            Number(kNumber, 1700, 1320, 1400, 2, 10, "#########0;-########0"),
            Label("lblReg", "Reg. Notarial", 3400, 1350, 1300),
            Number(kRegister, 4700, 1320, 1100, 3, 8, "#######0;-######0"),
            Label("lblActivo", "Activo", 120, 1740, 1500),
            active,
            Label("lblEstado", "Estado", 120, 2130, 1500),
            condition,
            enter,
            Picture("Btn_delete", "imagenes\\btnEliminar.jpg", "Eliminar", 1150, 3600, 7),
            Picture("Btn_first", "imagenes\\btnFirst.jpg", "|<", 2180, 3600, 8),
            Picture("Btn_previous", "imagenes\\btnPrevious.jpg", "<", 2950, 3600, 9),
            Picture("Btn_next", "imagenes\\btnNext.jpg", ">", 3720, 3600, 10),
            Picture("Btn_last", "imagenes\\btnLast.jpg", ">|", 4490, 3600, 11),
            Picture("Btn_select", "imagenes\\btnSeleccionar.jpg", "Selec.", 5260, 3600, 12),
            Picture("Btn_help", "imagenes\\btnAyuda.jpg", "Ayuda", 6050, 3150, 13),
            cancel,
        };
        // Narrows the delete, navigation and select buttons to 720, while confirm, close and help
        // keep Picture's 1000 width; labels become transparent over the background picture.
        for (auto& c : d.controls) {
            if (c.name.rfind("Btn_", 0) == 0 && c.name != "Btn_enter" && c.name != "Btn_cancel" &&
                c.name != "Btn_help")
                c.width = 720;
            if (c.kind == ControlKind::Label) c.transparent = true;
        }
        return d;
    }();
    return v;
}

int16_t AgentEntry::VNObjDsp(Money& agentId, ScreenMode& mode) {
    Value key = agentId;
    ScreenMode m = mode;
    return EntryCall(key, m);  // both parameters come back as passed
}

void AgentEntry::StartSteps() {
    // Each opening starts outside the lines, with no line picked and regime 1; the navigation
    // buttons stay off until EnterLines.
    lines_ = false;
    linePos_ = -1;
    regime_ = 1;
    for (const char* b : {"Btn_first", "Btn_previous", "Btn_next", "Btn_last", "Btn_select"})
        SetEnabled(b, false);
    conditions_.SourceControl(*this, kCondition);
    conditions_.Clear();
    // Items are condition ids 0 to 5 paired with agent_rules::kConditionNames, the same range Rule
    // enforces for field 6.
    for (int i = 0; i < 6; ++i)
        conditions_.AddItem(Value(Money::fromInt(i)), agent_rules::kConditionNames[i]);

    if (Vn_mode == Mode::Delete) {
        // Asked before the agent is even read.
        std::string answer;
        // IsBusy is true only while the modal question is open; any answer other than "T" closes
        // the screen before the name is looked up.
        IsBusy = true;
        ScreenInstance<YesNoDialog>().Ask(kMsgAskDelete, answer, YesNoFocus::Cancel);
        IsBusy = false;
        if (answer != "T") {
            CloseRequested = true;
            return;
        }
    }
    SetText(kName, TrimTrailingBlanks(agent_rules::PersonName(Data(), Var(1).toMoney())));
}

bool AgentEntry::Rule(int field) {
    if (field == 6) {
        // Takes the integer part of the money value as raw() divided by Money::kScale, so a stored
        // 3 gives 3. Anything outside 0 to 5 shows a message and makes Rule return false.
        const int64_t c = Var(6).toMoney().raw() / Money::kScale;
        if (c < 0 || c > 5) {
            MsgBox("Campo Agentes Sellos Estado fuera de rango", MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
    }
    return true;
}

void AgentEntry::OnChange(const std::string& control) {
    if (control == kPhone) {
        // The phone is forced to upper case, and the text is set only when it differs, so an
        // already upper-case value is not set again by its own change event.
        const std::string upper = person_checks::Upper(Text(kPhone));
        if (upper != Text(kPhone)) SetText(kPhone, upper);
    } else if (control == kActive) {
        // One character: the next one typed replaces it.
        SelectAllText(kActive);
    }
}

void AgentEntry::Vn_Enter_exec() {
    // While the lines are current, Enter confirms the picked line instead of writing the agent
    // again.
    if (lines_) {
        ConfirmLine();
        return;
    }
    RecordEntryScreen::Vn_Enter_exec();
}

void AgentEntry::AfterWrite(Mode written) {
    // Only a written change leads on to the lines; any other mode finishes as the base screen
    // does.
    if (written != Mode::Update) {
        RecordEntryScreen::AfterWrite(written);
        return;
    }
    EnterLines();
}

void AgentEntry::EnterLines() {
    // linePos_ -1 means no line is picked, so the first navigation click lands on the first line;
    // delete stays off while the lines are current.
    lines_ = true;
    linePos_ = -1;
    regime_ = 1;
    for (const char* b : {"Btn_first", "Btn_previous", "Btn_next", "Btn_last", "Btn_select"})
        SetEnabled(b, true);
    SetEnabled("Btn_delete", false);
    // The focus goes back to the first header field; when it moves there
    // (the confirm came from a button) the opening ends at once.
    SetFocusTo(kHeaderFields);
}

void AgentEntry::OnGotFocus(const std::string& control) {
    // Only header fields (2 and up) end the opening; the locked id is field 1.
    if (lines_ && FieldOf(control) >= 2) {
        // Back at the agent's fields: the agent was confirmed on the way to
        // its lines, and one opening confirms one agent.
        lines_ = false;
        for (const char* b : {"Btn_first", "Btn_previous", "Btn_next", "Btn_last", "Btn_select"})
            SetEnabled(b, false);
        CloseRequested = true;
        return;
    }
    RecordEntryScreen::OnGotFocus(control);
}

std::vector<int16_t> AgentEntry::AgentLines() {
    // Read fresh on every call, ordered by regime id, so a line just added by ConfirmLine is
    // counted at the next step.
    std::vector<int16_t> out;
    auto q = Data().Select(
        "SELECT RegimenesSellosId FROM AGENTESSELLOSLINEA WHERE AgentessellosId = ? "
        "ORDER BY RegimenesSellosId",
        {Value(Var(1).toMoney())});
    for (; !q->Eof(); q->MoveNext()) out.push_back(static_cast<int16_t>(q->Get(0).toInt()));
    return out;
}

void AgentEntry::StepLine(const std::string& button) {
    const std::vector<int16_t> lines = AgentLines();
    if (lines.empty()) return;
    const int last = static_cast<int>(lines.size()) - 1;
    // With no line picked, any button goes to the first line; next and previous stop at the ends,
    // so with three lines at position 2, Btn_next keeps 2. Any button not named here steps back.
    if (button == "Btn_first" || linePos_ < 0) linePos_ = 0;
    else if (button == "Btn_last") linePos_ = last;
    else if (button == "Btn_next") linePos_ = std::min(linePos_ + 1, last);
    else linePos_ = std::max(linePos_ - 1, 0);
    // Every agent's line is regime 1: whatever was read, the line is that.
    regime_ = 1;
}

void AgentEntry::SelectLine() {
    Money agent = Var(1).toMoney();
    int16_t chosen = 0;
    IsBusy = true;
    // The prompt returns 0 on a cancel or without a row; IsBusy is true only while it is open.
    ScreenInstance<RegimeLinePrompt>().VNObjDsp(agent, chosen);
    IsBusy = false;
    const std::vector<int16_t> lines = AgentLines();
    linePos_ = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] >= chosen) {
            linePos_ = static_cast<int>(i);
            break;
        }
    regime_ = 1;
}

void AgentEntry::ConfirmLine() {
    Database& db = Data();
    const Money agent = Var(1).toMoney();
    try {
        auto lines = db.OpenTable("AGENTESSELLOSLINEA", "IAGENTESSELLOSLINEA");
        // Whether the line exists is decided with the regime current on entry; regime_ is then set
        // to 1 before the regime table is checked.
        lines->Seek("=", {Value(agent), Value(regime_)});
        db.Idle();
        const bool exists = !lines->NoMatch();
        regime_ = 1;
        auto regimes = db.OpenTable("REGIMENESSELLOS", "IREGIMENESSELLOS");
        regimes->Seek("=", {Value(regime_)});
        db.Idle();
        // A missing regime 1 stops here with a message, no write and no "Done" status.
        if (regimes->NoMatch()) {
            MsgBox("No existe 'RegimenesSellos'.", MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        if (exists) {
            // The line is already there: checked, never rewritten.
            lines->Seek("=", {Value(agent), Value(regime_)});
            const bool found = !lines->NoMatch();
            // An existing line goes through LockUnchanged with a check that accepts anything; a
            // false result returns before the status is set, otherwise the edit is cancelled
            // unchanged.
            if (!record_entry_detail::LockUnchanged(*lines, found, [] { return true; },
                                                    "AGENTESSELLOSLINEA"))
                return;
            lines->CancelUpdate();
        } else {
            Transaction tx(db);
            lines->AddNew();
            lines->Set("AgentessellosId", agent);
            lines->Set("RegimenesSellosId", regime_);
            lines->Update();
            tx.Commit();
        }
        db.Idle();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return;
    }
    Host().SetStatusText(2, "Done");
}

bool AgentEntry::OnClick(const std::string& control) {
    // Navigation buttons act on lines only while lines_ is set; otherwise they fall through to the
    // base screen. Btn_select is always taken but does nothing outside the lines.
    if (lines_ && (control == "Btn_first" || control == "Btn_previous" || control == "Btn_next" ||
                   control == "Btn_last")) {
        StepLine(control);
        return true;
    }
    if (control == "Btn_select") {
        if (lines_) SelectLine();
        return true;
    }
    if (control == "Btn_help") {
        UserKey(keys::F1);
        return true;
    }
    return RecordEntryScreen::OnClick(control);
}

void AgentEntry::OnShown() {
    // Delete mode skips the base OnShown: DeleteAgent runs inside RunHandler, and the screen
    // closes whatever it decided.
    if (Vn_mode != Mode::Delete) {
        RecordEntryScreen::OnShown();
        return;
    }
    RunHandler([this] {
        DeleteAgent();
        CloseRequested = true;
    });
}

void AgentEntry::DeleteAgent() {
    Database& db = Data();
    const Money agent = Var(1).toMoney();
    struct Check {
        const char* table;
        const char* index;
        const char* label;
    };
    // A row with this agent id under any of these three indexes blocks the deletion and names
    // where; the declarations table is searched through two of its indexes.
    static const Check checks[] = {
        {"BOLETAIMPUESTOSELLOS", "IBOLETAIMPUESTOSELLOS2", "Boleta Impuesto"},
        {"DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS5", "Declaración Jurada Escribanos"},
        {"DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS2", "Declaración Jurada Escribanos"},
    };
    try {
        for (const Check& c : checks) {
            auto rs = db.OpenTable(c.table, c.index);
            rs->Seek("=", {Value(agent)});
            db.Idle();
            if (!rs->NoMatch()) {
                MsgBox(std::string("Eliminación no válida, hay información en \"") + c.label + "\"",
                       MsgButtons::Ok, MsgIcon::Exclamation);
                return;
            }
        }
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return;
    }
    // The second question is asked only after every check passes; anything but Yes leaves the data
    // as it was.
    IsBusy = true;
    // A yes deletes the agent: the box opens on "No".
    const bool yes = Host().Message(std::string("Eliminar toda la información en") +
                                        "Agentes de Sellos?",
                                    MsgButtons::YesNoDefaultNo, MsgIcon::Question,
                                    kAppTitle) == MsgAnswer::Yes;
    IsBusy = false;
    if (!yes) return;

    try {
        // The lines and the agent go together or not at all.
        Transaction tx(db);
        auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
        agents->Seek("=", {Value(agent)});
        const bool found = !agents->NoMatch();
        auto unchanged = [&] {
            // Compares fields 2 to FieldCount() with the values kept when the row was read;
            // entries 0 and 1 are blank because field 1, the id, is the seek key. Text is compared
            // without trailing blanks and everything else as money, so a differing password or key
            // also counts.
            for (int f = 2; f <= FieldCount(); ++f) {
                static const char* columns[] = {"", "", "AgentesSellosTelefono",
                                                "AgentesSellosNroInscripcion",
                                                "AgentesSellosRegNotarial", "AgentesSellosActivo",
                                                "AgentesSellosEstado", "AgentesSellosUsr",
                                                "AgentesSellosClave", "AgentesSellosKey"};
                const Value now = agents->Get(columns[f]);
                const Value& kept = RecordValue(f);
                const bool same = kept.kind() == Value::Kind::Text
                                      ? TrimTrailingBlanks(now.toText()) ==
                                            TrimTrailingBlanks(kept.toText())
                                      : now.toMoney() == kept.toMoney();
                if (!same) return false;
            }
            return true;
        };
        // When LockUnchanged returns false, nothing is committed. Otherwise the edit is cancelled
        // before the deletes, and the lines go before the agent in one commit.
        if (!record_entry_detail::LockUnchanged(*agents, found, unchanged, "AGENTESSELLOS")) return;
        agents->CancelUpdate();
        db.Execute("DELETE FROM AGENTESSELLOSLINEA WHERE AgentessellosId = ?", {Value(agent)});
        agents->Delete();
        tx.Commit();
        db.Idle();
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return;
    }
    Host().SetStatusText(2, "Done");
}

}  // namespace kodavi
