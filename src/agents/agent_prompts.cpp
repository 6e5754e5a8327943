/*
 * Two PromptScreen selection lists. AgentPrompt builds rows from AGENTESSELLOS through a
 * TableRowSource, whose reader looks up each agent's person for the CUIT and name and whose
 * condition applies the filter. RegimeLinePrompt lists AGENTESSELLOSLINEA from a start key of
 * agent and regime filter. In each, VNObjDsp passes its input in through Envelope's first step,
 * TakeRow keeps the picked row's first column in result_, and the second step hands it back.
 */
#include "agents/agent_prompts.h"

#include "agents/agent_rules.h"
#include "registries/registries_common.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"

namespace kodavi {

using registries::Box;
using registries::GridBox;
using registries::ImageButton;
using registries::Label;

namespace {

constexpr const char* kIdPicture = "##########0;-#########0";

// Shared frame of both prompts: the same position, background and colour, with only caption, size
// and border differing.
ViewDef ChildView(const char* caption, int width, int height, BorderStyle border) {
    ViewDef v;
    v.caption = caption;
    v.left = 45;
    v.top = 375;
    v.width = width;
    v.height = height;
    v.border = border;
    v.background = "imagenes\\Maestros.jpg";
    v.backColor = registries::kBack;
    return v;
}

ControlDef Button(const char* name, const char* image, const char* caption, int left, int top,
                  int tabIndex, bool isDefault = false, bool isCancel = false) {
    ControlDef d = ImageButton(name, image, left, top, 1215, 405, tabIndex, caption);
    d.caption = caption;
    d.isDefault = isDefault;
    d.isCancel = isCancel;
    return d;
}

}  // namespace

// --- AgentPrompt ------------------------------------------------------------------

AgentPrompt::AgentPrompt()
    : PromptScreen(kCode, "ctrS5gs",
                   {{.field = "AgentessellosId", .type = FieldType::Currency, .size = 11,
                     .caption = "Agente Id", .picture = kIdPicture, .visible = false},
                    {.field = "AgentesSellosCuit", .type = FieldType::Currency, .size = 13,
                     .caption = "CUIT", .picture = "00-00000000-0;-0-00000000-0", .width = 1700},
                    {.field = "AgentesSellosNombre", .type = FieldType::Text, .size = 70,
                     .caption = "Nombre", .width = 5200}},
                   {}) {}

const ViewDef& AgentPrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d = ChildView("Seleccionar Agentes", 7500, 4500, BorderStyle::FixedSingle);
        d.controls = {
            GridBox("ctrS5gs", 120, 120, 7260, 3600, 0),
            Button("Btn_enter", "Imagenes\\btnConfirmar.jpg", "Confirmar", 4800, 3900, 1, true),
            Button("Btn_cancel", "Imagenes\\btnCerrar.jpg", "Cerrar", 6150, 3900, 2, false, true),
        };
        return d;
    }();
    return v;
}

// The first lambda passes the filter in; the second copies result_ out to agentId.
int16_t AgentPrompt::VNObjDsp(int16_t filter, Money& agentId) {
    return Envelope([&] { filter_ = filter; }, [&] { agentId = result_; });
}

// Resets the filter and result to 0 between uses.
void AgentPrompt::vn_Init_all() {
    filter_ = 0;
    result_ = Money();
}

std::unique_ptr<GridRowSource> AgentPrompt::OpenSource() {
    // persons_ stays open as a member so the reader can seek the person table once per agent row;
    // OnUnload releases it.
    persons_ = Data().OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
    auto source = std::make_unique<TableRowSource>(
        Data(), "AGENTESSELLOS", "IAGENTESSELLOS",
        std::vector<std::string>{"AgentessellosId", "AgentesSellosEstado", "AgentessellosId"});
    // Each grid row is id, CUIT, name; an agent without a person row shows CUIT 0 and an empty
    // name. The agent's condition goes to state_, not into the row.
    source->reader = [this](Recordset& agents, std::vector<Value>& row) {
        const Money id = agents.Get("AgentessellosId").toMoney();
        state_ = agents.Get("AgentesSellosEstado").toMoney();
        persons_->Seek("=", {Value(id)});
        const bool found = !persons_->NoMatch();
        row = {Value(id), Value(found ? persons_->Get("ContribuyentesSellosCUIT").toMoney() : Money()),
               Value(found ? persons_->Get("ContribuyentesSellosNombreRs").toText() : std::string())};
    };
    // The condition reads state_, which the reader set for the row just read. Filter 1 keeps only
    // agent_rules::kForeign; any other filter keeps ids above 0, so an id-0 agent is never listed.
    source->condition = [this](const std::vector<Value>& row) {
        if (filter_ == 1) return state_ == Money::fromInt(agent_rules::kForeign);
        return row[0].toMoney() > Money();
    };
    return source;
}

void AgentPrompt::TakeRow(const std::vector<Value>& row) {
    result_ = row.empty() ? Money() : row[0].toMoney();
}

void AgentPrompt::OnUnload() {
    PromptScreen::OnUnload();
    persons_.reset();
}

// --- RegimeLinePrompt ---------------------------------------------------------------------------------

RegimeLinePrompt::RegimeLinePrompt()
    : PromptScreen(kCode, "ctrS10gs",
                   {{.field = "RegimenesSellosId", .type = FieldType::Int16, .size = 4,
                     .caption = "Id Régimen", .picture = "###0;-##0", .width = 1500},
                    {.field = "AgentessellosId", .type = FieldType::Currency, .size = 11,
                     .picture = kIdPicture, .visible = false}},
                   {}) {}

const ViewDef& RegimeLinePrompt::View() const {
    static const ViewDef v = [] {
        ViewDef d = ChildView("Lista de Selección Linea", 5200, 4800, BorderStyle::None);
        ControlDef id = Box("edtVNA24", 1500, 150, 1500, -1, 11);
        id.locked = true;
        id.align = Align::Right;
        ControlDef filter = Box(RegimeLinePrompt::kFilter, 1500, 540, 700, 0, 4);
        filter.type = InputType::Short;
        filter.digits = 4;
        filter.picture = "###0;-##0";
        filter.align = Align::Right;
        d.controls = {
            Label("lblAgente", "Agente Id", 120, 180, 1300),
            id,
            Label("lblRegimen", "Id Régimen", 120, 570, 1300),
            filter,
            GridBox("ctrS10gs", 120, 960, 4960, 3200, 1),
            Button("Btn_enter1", "Imagenes\\btnConfirmar.jpg", "Confirmar", 1100, 4300, 2, true),
            Button("Btn_help1", "Imagenes\\btnAyuda.jpg", "Ayuda", 2450, 4300, 3),
            Button("Btn_cancel1", "Imagenes\\btnCerrar.jpg", "Cerrar", 3800, 4300, 4, false, true),
        };
        return d;
    }();
    return v;
}

int16_t RegimeLinePrompt::VNObjDsp(Money agentId, int16_t& regimeId) {
    // The agent is passed in before the list opens, and result_ goes out to regimeId afterwards.
    return Envelope([&] { agent_ = agentId; }, [&] { regimeId = result_; });
}

void RegimeLinePrompt::vn_Init_all() {
    agent_ = Money();
    filter_ = 0;
    result_ = 0;
    toFirstRow_ = false;
}

void RegimeLinePrompt::StartSteps() {
    // Shows the agent id and the current filter with the same pictures used elsewhere to format
    // them.
    SetText("edtVNA24", field_text::FormatNumber(agent_, kIdPicture));
    SetText(kFilter, field_text::FormatNumber(static_cast<double>(filter_), "###0;-##0"));
}

GridListScreen::BaseTable RegimeLinePrompt::Base() const {
    // Grid rows carry the regime first and the agent second, which Condition and TakeRow read as
    // row[0] and row[1].
    return {"AGENTESSELLOSLINEA", "IAGENTESSELLOSLINEA", {"RegimenesSellosId", "AgentessellosId"}};
}

std::optional<std::vector<Value>> RegimeLinePrompt::StartKey() const {
    return std::vector<Value>{Value(agent_), Value(filter_)};
}

bool RegimeLinePrompt::Condition(const std::vector<Value>& row) const {
    return row[1].toMoney() == agent_ && row[0].toInt() >= filter_;
}

void RegimeLinePrompt::ShowRowVariables() {
    // After a reload caused by a new filter, the grid moves to its first row once; the flag is
    // then cleared so later refreshes keep the user's row.
    if (toFirstRow_ && !Grid().IsEmpty()) Grid().MoveTo(0, 0);
    toFirstRow_ = false;
}

void RegimeLinePrompt::TakeRow(const std::vector<Value>& row) {
    result_ = row.empty() ? int16_t(0) : static_cast<int16_t>(row[0].toInt());
}

void RegimeLinePrompt::ReadFilter() {
    // Reads at most four digits as a short and writes it back formatted, so "007" shows as "7".
    // Only a value different from the current filter reloads the list and sends the grid to its
    // first row.
    const int16_t value = form_helpers::ValShort(Text(kFilter), 4);
    SetText(kFilter, field_text::FormatNumber(static_cast<double>(value), "###0;-##0"));
    if (value != filter_) {
        filter_ = value;
        toFirstRow_ = true;
        RequestRefresh();
    }
}

void RegimeLinePrompt::OnLostFocus(const std::string& control) {
    // Leaving the filter box applies it.
    if (control == kFilter) ReadFilter();
}

void RegimeLinePrompt::Vn_Enter_exec() {
    // Enter reads the filter only when that box has the focus, then chooses the current row.
    if (FocusedControl() == kFilter) ReadFilter();
    Choose();
}

bool RegimeLinePrompt::OnClick(const std::string& control) {
    if (control == "Btn_enter1") {
        // The filter is read and the list refreshed before choosing, so the choice comes from the
        // list the typed filter gives.
        ReadFilter();
        RefreshList();
        Choose();
        return true;
    }
    if (control == "Btn_cancel1") {
        CloseRequested = true;
        return true;
    }
    if (control == "Btn_help1") {
        UserKey(keys::F1);
        return true;
    }
    return PromptScreen::OnClick(control);
}

}  // namespace kodavi
