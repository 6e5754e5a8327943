/*
 * Defines the list window of sworn declarations: its grid columns, its controls, and the commands
 * that its buttons and menu share. The GridListScreen base runs BaseSelect with QueryParameters,
 * so view_, agent_ and otherProcedures_ pick which of the four lists appears, and every load ends
 * in AfterRefresh, which updates the count. Each command first reads the grid's current row into
 * id_ and rectific_. It then opens the deed panel or the export window and reloads, either from
 * the top or in place. PendingButtons and SentButtons enable or disable the buttons that change
 * declarations, and VNDspMnu follows those states for menu ids too.
 */
#include "deeds/declarations_administrator.h"

#include "agents/active_agent_id.h"
#include "deeds/deed_store.h"
#include "deeds/sent_marks_reset.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/values/field_text.h"
#include "runtime/screens/yes_no_dialog.h"

namespace kodavi {

namespace {

constexpr uint32_t kBack = Rgb(48, 105, 139);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr int kSmall = 360;  // the square picture buttons on the right
constexpr int kSmallHigh = 345;  // their height: a pixel apart
// This is the shared left edge of the small picture buttons at the grid's right. The grid starts
// at 300 and is 11010 wide, ending at 11310.
constexpr int kButtonsLeft = 11310;

// The deed panel's modes as its callers pass them.
constexpr const char* kNew = "A";
// The modes travel as the second argument to WESCRITURAS. kNew goes with a zero id.
constexpr const char* kModify = "M";
constexpr const char* kView = "V";

// Order must match both the SELECT in BaseSelect and the k...Column indexes in the header.
// ReadCurrentRow reads id (0) and Rec (6) by position.
std::vector<GridColumn> Columns() {
    // Keys 1 to 4 pair in order with the four texts of the type column's list.
    const std::vector<Value> types{Value(1), Value(2), Value(3), Value(4)};
    return {
        {.field = "DecJurEscribanosSellosid", .type = FieldType::Currency, .size = 10,
         .caption = "ID", .picture = "#########0;-########0", .width = 2064, .visible = false},
        {.field = "DecJurEscribanosSellosEnviado", .type = FieldType::Int16, .size = 1,
         .caption = "Dec Jur Escribanos Sellos Enviado", .width = 5503, .visible = false,
         .listKeys = {Value(1), Value(0)}, .listTexts = {"Si", "No"}},
        {.field = "StAgenteResponsableId", .type = FieldType::Currency, .size = 11,
         .caption = "St Agente Responsable Id", .picture = "##########0;-#########0",
         .width = 4180, .visible = false},
        {.field = "DecJurEscribanosSellosFecha", .type = FieldType::Date, .caption = "Ingreso",
         .picture = "dd/mm/yyyy", .width = 2064},
        {.field = "DecJurEscribanosSellosFechaEsc", .type = FieldType::Date,
         .caption = "Fecha Escrit.", .picture = "dd/mm/yyyy", .width = 2196},
        {.field = "DecJurEscribanosSellosEscritur", .type = FieldType::Currency, .size = 10,
         .caption = "Número", .picture = "#########0;-########0", .width = 2064},
        {.field = "DecJurEscribanosSellosRectific", .type = FieldType::Int16, .size = 2,
         .caption = "Rec", .picture = "#0;-0", .width = 873},
        {.field = "DecJurEscribanosSellosAnio", .type = FieldType::Int16, .size = 4,
         .caption = "Año", .picture = "###0;-##0", .width = 953, .visible = false},
        // The total is the one figure of the list written under the regional
        // settings, as the notary's other programs show amounts.
        {.field = "DecJurEscribanosSellosTGF", .type = FieldType::Currency, .size = 14,
         .caption = "Total", .picture = "#,###,##0.00;-####,##0.00", .width = 2381,
         .regional = true},
        {.field = "DecJurEscribanosSellosFEnvio", .type = FieldType::Date,
         .caption = "Exportación", .picture = "dd/mm/yy", .width = 2037},
        {.field = "DecJurEscribanosSellosObservac", .type = FieldType::Text, .size = 120,
         .caption = "Observaciones", .width = 11324},
        {.field = "DecJurEscribanosSellosTipoTr", .type = FieldType::Int16, .size = 1,
         .caption = "Tipo de Trámite", .width = 2593, .visible = false, .listKeys = types,
         .listTexts = {"Escritura", "Escritura Foranea", "Otros Trámites", "Bis"}},
    };
}

// Every label is bold white text, 255 high, over the background picture.
ControlDef Label(const char* name, const char* caption, int left, int top, int width,
                 Align align = Align::Left) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top, .width = width, .height = 255, .transparent = true, .align = align,
            .font = "MS Sans Serif", .fontSize = 8.25, .bold = true, .foreColor = kWhite};
}

// A picture button; the caption shows when the picture is missing.
ControlDef Picture(const char* name, const char* caption, const char* image, int left, int top,
                   int width, int height, int tab, const char* tooltip = "") {
    return {.name = name, .kind = ControlKind::Button, .caption = caption, .left = left,
            .top = top, .width = width, .height = height, .tabIndex = tab, .image = image,
            .fontSize = 7, .tooltip = tooltip};
}

// Each command of the window, with the button that offers it (nullptr: none).
struct CommandDef {
    const char* id;
    // This is the button whose enabled state VNDspMnu checks before running the command from the
    // menu. With nullptr, the menu always runs it.
    const char* button;
    // A second button, hidden in the view, that triggers the same command.
    const char* otherButton;
};

const std::vector<CommandDef>& Commands() {
    // The table is static so that CommandOfId and CommandOfButton can hand out pointers that stay
    // valid. Its order is also the order of OwnMenuEntries.
    static const std::vector<CommandDef> commands = {
        {"VeRegistro", "Btn_ir", nullptr},
        {"Nuevo", "Btn_mas", "Btn_nuevo"},
        {"Eliminar", "Btn_menos", "Btn_eliminar"},
        {"Editar", "Btn_edit", "Btn_editar"},
        {"VerPendientes", "Btn_pendientes", nullptr},
        {"VerEnviados", "Btn_enviados", nullptr},
        {"VerTodas", nullptr, nullptr},
        {"VerEscritura", "Btn_ver", nullptr},
        {"Anular", "Btn_anular", nullptr},
        {"Rectifica", "Btn_rectificativa", nullptr},
        {"Exportar", "Btn_exportar", nullptr},
        {"BorraExport", "Btn_borraexport", nullptr},
    };
    return commands;
}

// Linear search by menu id. nullptr sends VNDspMnu to the base menu.
const CommandDef* CommandOfId(const std::string& id) {
    for (const auto& c : Commands())
        if (id == c.id) return &c;
    return nullptr;
}

// A click on either the visible or the hidden button maps to one command. Btn_help and Btn_cancel
// are in neither column and fall through.
const CommandDef* CommandOfButton(const std::string& control) {
    for (const auto& c : Commands())
        if ((c.button && control == c.button) || (c.otherButton && control == c.otherButton))
            return &c;
    return nullptr;
}

}  // namespace

DeclarationsAdministrator::DeclarationsAdministrator()
    : GridListScreen(kCode, ScreenKind::List, kGrid, Columns(), /*onePass=*/true) {}

const ViewDef& DeclarationsAdministrator::View() const {
    // Built once by an immediately invoked lambda and shared by every instance.
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Administrador de Declaraciones Juradas";
        d.width = 11910;
        d.height = 6690;
        d.border = BorderStyle::FixedSingle;
        d.icon = "Imagenes\\Folder.ico";
        d.background = "Imagenes\\Maestros.jpg";
        d.backColor = kBack;
        // Copies a control with visible off. The hidden buttons still map to commands through
        // CommandOfButton.
        auto hidden = [](ControlDef c) {
            c.visible = false;
            return c;
        };
        ControlDef close = Picture("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", 9885, 6120,
                                   1425, 300, 16);
        // Btn_cancel is marked as the cancel button. OnClick does not claim it.
        close.isCancel = true;
        close.fontSize = 0;
        ControlDef help = Picture("Btn_help", "Ayuda", "Imagenes\\btnAyuda.jpg", 8460, 6120,
                                  1365, 300, 15);
        help.fontSize = 0;
        ControlDef count = Label(kCount, "Declaraciones Juradas en el sistema local", 4800, 150,
                                 5490, Align::Right);
        d.controls = {
            {.name = kDeeds, .kind = ControlKind::CheckBox, .left = 720, .top = 150,
             .width = 255, .height = 255, .tabIndex = 1},
            Label("lbl29", "Escrituras", 1020, 150, 1000),
            {.name = kOthers, .kind = ControlKind::CheckBox, .left = 2160, .top = 150,
             .width = 255, .height = 255, .tabIndex = 2},
            Label("lbl35", "Trámites Varios", 2430, 150, 1800),
            count,
            {.name = kGrid, .kind = ControlKind::Grid, .left = 300, .top = 390, .width = 11010,
             .height = 5430, .tabIndex = 0},
            Picture("Btn_mas", "+", "Imagenes\\BotonMas.jpg", kButtonsLeft, 390, kSmall, kSmallHigh,
                    3, "Agregar una nueva DDJJ"),
            Picture("Btn_menos", "-", "Imagenes\\BotonMenos.jpg", kButtonsLeft, 750, kSmall,
                    kSmallHigh, 4, "Borrar DDJJ seleccionada"),
            Picture("Btn_anular", "An", "Imagenes\\btnAnular.jpg", kButtonsLeft, 1110, kSmall,
                    kSmallHigh, 5, "Anular DDJJ seleccionada"),
            Picture("Btn_rectificativa", "Rec", "Imagenes\\btnRectifica.jpg", kButtonsLeft, 1500,
                    kSmall, kSmallHigh, 6, "Rectificar DDJJ ya presentada"),
            Picture("Btn_pendientes", "Pen", "Imagenes\\btnPendiente.jpg", kButtonsLeft, 1875,
                    kSmall, kSmallHigh, 7, "Ver DDJJ pendientes de presentación"),
            Picture("Btn_enviados", "Pre", "Imagenes\\btnEnviados.jpg", kButtonsLeft, 2250,
                    kSmall, kSmallHigh, 8, "Ver DDJJ Presentadas"),
            Picture("Btn_ver", "Ver", "Imagenes\\btnVer.jpg", kButtonsLeft, 2610, kSmall, kSmallHigh,
                    9, "Visualizar DDJJ"),
            Picture("Btn_edit", "Ed", "Imagenes\\BotonEdit.jpg", kButtonsLeft, 2970, kSmall,
                    kSmallHigh, 10, "Editar DDJJ"),
            Picture("Btn_exportar", "Exp", "Imagenes\\btnExportarEscritura.jpg", kButtonsLeft,
                    3330, kSmall, kSmallHigh, 11, "Exportar a un archivo"),
            hidden(Picture("Btn_nuevo", "Nuevo", "Imagenes\\btnNuevo.jpg", 2550, 4650, 1425, 285,
                           -1)),
            hidden(Picture("Btn_ir", "Ver Registro", "Imagenes\\btnVerRegistro.jpg", 3210, 4620,
                           1425, 285, -1)),
            hidden(Picture("Btn_eliminar", "Eliminar", "Imagenes\\btnEliminar.jpg", 4635, 4620,
                           1425, 285, -1)),
            hidden(Picture("Btn_editar", "Editar", "Imagenes\\btnEditar.jpg", 6045, 4620, 1425,
                           285, -1)),
            hidden({.name = "Btn_borraexport", .kind = ControlKind::Button,
                    .caption = "Borra Exportadas", .left = 4770, .top = 6090, .width = 1860,
                    .height = 330, .tabIndex = -1}),
            Label("lbl28", "(F5) Para actualizar datos", 300, 6150, 3000),
            help,
            close,
        };
        return d;
    }();
    return v;
}

std::vector<std::string> DeclarationsAdministrator::OwnMenuEntries() const {
    std::vector<std::string> ids;
    // Every command id becomes a menu entry, VerTodas included, though it has no button.
    for (const auto& c : Commands()) ids.emplace_back(c.id);
    return ids;
}

int16_t DeclarationsAdministrator::VNObjDsp(Money& agent) {
    // The caller's agent goes into agent_ before the window runs, and agent_ is written back
    // after. This way the stored active agent that StartSteps reads reaches the caller.
    return Envelope([&] { agent_ = agent; }, [&] { agent = agent_; });
}

void DeclarationsAdministrator::vn_Init_all() {
    // Zeroes the row variables too, so a reopened window starts with no declaration selected.
    agent_ = Money();
    view_ = deeds_ = otherProcedures_ = 0;
    count_ = 0;
    id_ = Money();
    rectific_ = 0;
}

void DeclarationsAdministrator::StartSteps() {
    // The window opens on the pending deeds list: deeds checked, view 0, and the change buttons
    // enabled by PendingButtons.
    SetEnabled(kDeeds, true);
    SetEnabled(kOthers, true);
    deeds_ = 1;
    otherProcedures_ = 0;
    ShowTypeBoxes();
    // The list belongs to the stored active agent whatever the caller
    // passed; with no parameters row the agent passed stays.
    try {
        active_agent_id::Execute(Data(), agent_);
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
    view_ = 0;
    // The hidden text buttons stay hidden but stay reachable through their command ids.
    for (const char* b : {"Btn_borraexport", "Btn_nuevo", "Btn_ir", "Btn_eliminar", "Btn_editar"})
        SetVisible(b, false);
    SetVisible("Btn_enviados", true);
    SetVisible("Btn_pendientes", true);
    PendingButtons();
    // The base loads the list next.
}

GridListScreen::BaseQuery DeclarationsAdministrator::BaseSelect() const {
    // One of the four lists of the agent (as responsible agent), in key
    // order: the sent state and the type group are bound parameters. Every
    // type but 3 is a deed, also a declaration without a type.
    return {"SELECT DecJurEscribanosSellosid, DecJurEscribanosSellosEnviado, "
            "StAgenteResponsableId, DecJurEscribanosSellosFecha, "
            "DecJurEscribanosSellosFechaEsc, DecJurEscribanosSellosEscritur, "
            "DecJurEscribanosSellosRectific, DecJurEscribanosSellosAnio, "
            "DecJurEscribanosSellosTGF, DecJurEscribanosSellosFEnvio, "
            "RTRIM(DecJurEscribanosSellosObservac, ' ') AS DecJurEscribanosSellosObservac, "
            "DecJurEscribanosSellosTipoTr FROM DECJURESCRIBANOSSELLOS "
            "WHERE DecJurEscribanosSellosEnviado = ? AND StAgenteResponsableId = ? "
            "AND (DecJurEscribanosSellosTipoTr = 3) = ? "
            "ORDER BY DecJurEscribanosSellosid",
            {}};
}

std::vector<Value> DeclarationsAdministrator::QueryParameters() const {
    // Values bind in order to the three ? of BaseSelect. For example, pending other procedures of
    // agent 7 binds (0, 7, 1).
    return {Value(static_cast<int>(view_)), Value(agent_),
            Value(otherProcedures_ == 1 ? 1 : 0)};
}

void DeclarationsAdministrator::BlankRowVariables() {
    // With no row selected, id_ returns to 0, so every command that needs id_ > 0 does nothing.
    id_ = Money();
    rectific_ = 0;
    ShowTypeBoxes();
}

void DeclarationsAdministrator::ReadCurrentRow(const std::string& grid) {
    // Only the declarations grid feeds the row variables.
    if (grid != kGrid) return;
    // Without a current row the row variables keep what they hold (0 after
    // every reload).
    const std::vector<Value> row = CurrentRowValues();
    if (row.empty()) return;
    // The fixed indexes follow the column order of Columns().
    id_ = row[kIdColumn].toMoney();
    rectific_ = static_cast<int16_t>(row[kRecColumn].toInt());
}

void DeclarationsAdministrator::ShowTypeBoxes() {
    // The checkboxes mirror the two flags. ChooseDeeds and ChooseOtherProcedures set one flag and
    // clear the other.
    SetChecked(kDeeds, deeds_ == 1);
    SetChecked(kOthers, otherProcedures_ == 1);
}

void DeclarationsAdministrator::UpdateCount() {
    // A count or a list that could not be read says so: never a plausible 0.
    // (A list that failed has shown why; the count is not tried again.)
    bool failed = LoadFailed();
    if (!failed) {
        try {
            // Counts every row of the table, whatever its agent, sent state or type, not just the
            // rows listed.
            count_ = Data().Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS")->Get(0).toInt();
        } catch (const DaoError& e) {
            failed = true;
            db_errors::HandleError(e);
        }
    }
    if (failed) {
        SetText(kCount, kCountFailed);
        return;
    }
    // NumToStr pads to width 10. The erase strips the leading blanks, so 42 reads "Hay 42
    // declaracion/es en el sistema local".
    std::string n = field_text::NumToStr(Money::fromInt(count_), 10, 0);
    n.erase(0, n.find_first_not_of(' '));
    SetText(kCount, "Hay " + n + " declaracion/es en el sistema local");
}

// --- Commands -----------------------------------------------------------------------------

bool DeclarationsAdministrator::OnClick(const std::string& control) {
    // The checkboxes switch the type group rather than running a command.
    if (control == kDeeds) {
        ChooseDeeds();
        return true;
    }
    if (control == kOthers) {
        ChooseOtherProcedures();
        return true;
    }
    if (const CommandDef* c = CommandOfButton(control)) {
        Command(c->id);
        return true;
    }
    return false;  // Btn_help (the program has no help) and Btn_cancel
}

void DeclarationsAdministrator::VNDspMnu(const std::string& id) {
    const CommandDef* c = CommandOfId(id);
    // Ids not in the command table belong to the base menu.
    if (!c) {
        GridListScreen::VNDspMnu(id);
        return;
    }
    // A command whose button the view has disabled is not run from the menu
    // either: sent declarations stay out of reach of delete, annul and edit.
    if (c->button && !Enabled(c->button)) return;
    RunHandler([&] { Command(id); });
}

void DeclarationsAdministrator::Command(const std::string& id) {
    // The current row is read again before acting, so id_ and rectific_ match what is selected
    // when the command runs. For example, Eliminar relies on rectific_ to refuse.
    ReadCurrentRow(kGrid);
    // VerTodas leaves the query unchanged: it hides the change buttons and reloads. VerEscritura
    // and VeRegistro both view the declaration.
    if (id == "Nuevo") NewDeclaration();
    else if (id == "Eliminar") DeleteDeclaration();
    else if (id == "Editar") EditDeclaration();
    else if (id == "VerPendientes") ShowPending();
    else if (id == "VerEnviados") ShowSent();
    else if (id == "VerTodas") HideChanges();
    else if (id == "VerEscritura" || id == "VeRegistro") ViewDeclaration();
    else if (id == "Anular") AnnulDeclaration();
    else if (id == "Rectifica") RectifyDeclaration();
    else if (id == "Exportar") Export();
    else if (id == "BorraExport") ClearSentMarks();
}

void DeclarationsAdministrator::Vn_Enter_exec() { RefreshList(); }

void DeclarationsAdministrator::OnDoubleClick(const std::string& control) {
    // A double click on the grid goes through Vn_Enter_exec, like Enter.
    if (control == kGrid) Vn_Enter_exec();
}

void DeclarationsAdministrator::OnGridClick(const std::string& grid, int row, int column) {
    // Only a click on the Número column of an actual row (row >= 0) opens the declaration, in view
    // mode.
    if (grid == kGrid && column == kNumberColumn && row >= 0) {
        ReadCurrentRow(kGrid);
        ViewByNumber();
    }
}

void DeclarationsAdministrator::ReloadFromTop() {
    RequestRefresh(false);
    RefreshList();
    // Once reloaded, a non-empty list moves to its first row. ReloadInPlace skips this step.
    if (Grid().RowCount() > 0) Grid().MoveTo(0, 0);
}

void DeclarationsAdministrator::ReloadInPlace() {
    RequestRefresh(true);
    RefreshList();
}

void DeclarationsAdministrator::OpenCalled(const std::string& screen, std::vector<Value>& args) {
    WhileBusy([&] { OpenScreen(screen, args); });
}

bool DeclarationsAdministrator::Ask(const std::string& question) {
    // Both questions delete or annul a declaration: they open on "Cancelar".
    bool yes = false;
    WhileBusy([&] { yes = AskYesNoDialog(question, YesNoFocus::Cancel); });
    return yes;
}

void DeclarationsAdministrator::OpenDeedPanel(Money id, const char* mode) {
    // What the panel hands back is not used: the list is reloaded.
    std::vector<Value> args{Value(id), Value(std::string(mode))};
    OpenCalled("WESCRITURAS", args);
}

void DeclarationsAdministrator::NewDeclaration() {
    // A zero id with mode "A" asks the panel for a new declaration. The list then reloads from its
    // first row.
    OpenDeedPanel(Money(), kNew);
    ReloadFromTop();
}

void DeclarationsAdministrator::DeleteDeclaration() {
    // Only a selected declaration with rectification 0 can be deleted. For example, id 15 with Rec
    // 1 gets the rectification message and id 0 the no-selection one. Once asked, the list reloads
    // whether the user accepted or not.
    if (id_ > Money() && rectific_ == 0) {
        if (Ask("Atencion!, Esta a punto de borrar una DDJJ, Desea realizar esa operación?") &&
            !deed_delete::Execute(Data(), id_)) {
            // The store deletes all of the declaration or nothing.
            MsgBox("No se pudo borrar la DDJJ seleccionada", MsgButtons::Ok,
                   MsgIcon::Exclamation);
        }
        ReloadFromTop();
    } else if (id_ == Money()) {
        MsgBox("No hay una DDJJ seleccionada", MsgButtons::Ok, MsgIcon::Information);
    } else {
        MsgBox("No es posible borrar las DDJJ que tengan rectificativas", MsgButtons::Ok,
               MsgIcon::Information);
    }
}

void DeclarationsAdministrator::AnnulDeclaration() {
    // With no declaration selected, nothing happens, not even a message.
    if (id_ <= Money()) return;
    if (!Ask("Esta a punto de anular una declaración, desea realizar esta operación?")) return;
    if (!deed_annul::Execute(Data(), id_))
        MsgBox("No se pudo anular la DDJJ seleccionada", MsgButtons::Ok, MsgIcon::Exclamation);
    // Reloads in place so the grid keeps its position after the annulment.
    ReloadInPlace();
}

void DeclarationsAdministrator::EditDeclaration() {
    if (id_ <= Money()) return;
    OpenDeedPanel(id_, kModify);
    ReloadInPlace();
}

void DeclarationsAdministrator::RectifyDeclaration() {
    // The panel raises the rectification number of a sent declaration and
    // saves it anew, pending: it leaves the sent view.
    if (id_ <= Money()) return;
    // Same call as Editar, but the reload starts from the top, since the rectified declaration
    // leaves the sent list.
    OpenDeedPanel(id_, kModify);
    ReloadFromTop();
}

void DeclarationsAdministrator::ViewDeclaration() {
    if (id_ <= Money()) return;
    OpenDeedPanel(id_, kView);
    ReloadInPlace();
}

void DeclarationsAdministrator::ViewByNumber() { ViewDeclaration(); }

void DeclarationsAdministrator::Export() {
    // The export window receives type 3 for other procedures and 1 for deeds.
    const int16_t type = otherProcedures_ == 1 ? 3 : 1;
    std::vector<Value> args{Value(agent_), Value(static_cast<int>(type))};
    OpenCalled("WEXPORTAR", args);
    ReloadFromTop();
}

void DeclarationsAdministrator::ShowPending() {
    // view_ is the first query parameter: 0 lists pending declarations.
    view_ = 0;
    PendingButtons();
    ReloadFromTop();
}

void DeclarationsAdministrator::ShowSent() {
    // 1 lists sent declarations. SentButtons then disables delete, annul and edit.
    view_ = 1;
    SentButtons();
    ReloadFromTop();
}

void DeclarationsAdministrator::PendingButtons() {
    // VNDspMnu refuses a menu command whose button is disabled here, so these states gate the menu
    // as well.
    SetEnabled("Btn_pendientes", false);
    SetEnabled("Btn_enviados", true);
    for (const char* b : {"Btn_menos", "Btn_anular", "Btn_edit", "Btn_eliminar", "Btn_editar"})
        SetEnabled(b, true);
    // Rectification is offered only in the sent view.
    SetEnabled("Btn_rectificativa", false);
}

void DeclarationsAdministrator::SentButtons() {
    SetEnabled("Btn_pendientes", true);
    SetEnabled("Btn_enviados", false);
    for (const char* b : {"Btn_menos", "Btn_anular", "Btn_edit", "Btn_eliminar", "Btn_editar"})
        SetEnabled(b, false);
    SetEnabled("Btn_rectificativa", true);
}

void DeclarationsAdministrator::ClearSentMarks() {
    try {
        sent_marks_reset::Execute(Data());
    } catch (const DaoError& e) {
        db_errors::HandleError(e);  // nothing was changed
    }
    // The list reloads even when clearing the marks failed.
    ReloadFromTop();
}

void DeclarationsAdministrator::HideChanges() {
    // Nothing in this file shows these again. ShowPending and ShowSent change only their enabled
    // state.
    for (const char* b : {"Btn_eliminar", "Btn_editar", "Btn_edit", "Btn_anular", "Btn_menos"})
        SetVisible(b, false);
    ReloadFromTop();
}

void DeclarationsAdministrator::ChooseDeeds() {
    // The groups are exclusive: only otherProcedures_ reaches the query, as its third parameter.
    deeds_ = 1;
    otherProcedures_ = 0;
    ShowTypeBoxes();
    ReloadFromTop();
}

void DeclarationsAdministrator::ChooseOtherProcedures() {
    deeds_ = 0;
    otherProcedures_ = 1;
    ShowTypeBoxes();
    ReloadFromTop();
}

}  // namespace kodavi
