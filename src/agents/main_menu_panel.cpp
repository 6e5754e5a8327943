/*
 * Builds and runs the program's home panel. One static table of buttons supplies the view's button
 * controls, their tab order, and the screen and argument each click opens. VNObjDsp stores the
 * login's agent before the panel starts and returns at once. Start counts the panel as an open
 * screen, runs StartEvent (status line, window icon, clock check, splash) and then the first
 * RefreshPanel. While the panel is the active screen, a timer rebuilds the status line from the
 * parameters, version, agent and person records. Closing runs the exit routine and releases the
 * count taken in Start.
 */
#include "agents/main_menu_panel.h"

#include <QCoreApplication>
#include <QTimer>

#include <vector>

#include "agents/exit_routine.h"
#include "parameters/parametros_record.h"
#include "parameters/version_record.h"
#include "runtime/values/clock.h"
#include "runtime/shell/program_launcher.h"
#include "runtime/shell/main_window.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/system/settings.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/database/program_files.h"
#include "runtime/values/trim.h"
#include "runtime/values/date_rules.h"
#include "runtime/screens/about_windows.h"

namespace kodavi {

namespace {

// What a button passes to the screen it opens.
enum class Pass { Nothing, Agent, EmptyArchive, AgentForExport };

// One row per button, in the order the view adds them. A row with a screen is opened by
// OpenFromButton with the arguments its pass selects. A row without one (manual, exit) is handled
// directly in OnClick.
struct PanelButton {
    const char* name;
    const char* picture;
    const char* tooltip;
    const char* caption;  // shown when the picture is missing
    const char* screen;   // nullptr: handled by the panel itself
    Pass pass;
    int left, top;
};

// Every button and every column heading uses this width, so each heading lines up with the buttons
// below it.
constexpr int kButtonWidth = 2415;
constexpr int kButtonHeight = 555;

// Built once, on first use, as a function-local static. The pointers FindButton returns stay valid
// for the whole run.
const std::vector<PanelButton>& Buttons() {
    static const std::vector<PanelButton> buttons = {
        {"Btn_admescrituras", "Imagenes\\btnEscrituras.jpg",
         "Administrador de escrituras A-B-M y Exportación", "Escrituras", "WTCDECLARACIONES",
         Pass::Agent, 360, 1110},
        {"Btn_estadoescrituras", "Imagenes\\btnVerEscrituras.jpg",
         "Visualizar estado escrituras - filtrar por fechas", "Estado de escrituras", "WESTADOS",
         Pass::Agent, 360, 1725},
        {"Btn_impuestos", "Imagenes\\btnImpuestos.jpg", "Pantalla de impuestos (solo visualizar)",
         "Impuestos", "WIMPUESTOS", Pass::Nothing, 360, 2790},
        {"Btn_tasas", "Imagenes\\btnTasas.jpg", "Pantalla de tasas (solo visualizar)", "Tasas",
         "WTASAS", Pass::Nothing, 360, 3405},
        {"Btn_exenciones", "Imagenes\\btnExensiones.jpg",
         "Pantalla de exenciones (dar de alta y modificar)", "Exenciones", "WEXENCIONES",
         Pass::Nothing, 360, 4020},
        {"Btn_cinvestido", "Imagenes\\btnCaracter.jpg",
         "Pantalla de Caracter Investido - Contratantes (Solo visualizar)", "Carácter investido",
         "WTCCARACTERINV", Pass::Nothing, 360, 4635},
        {"Btn_regimenes", "Imagenes\\btnRegimenes.jpg",
         "Pantalla de Regimenes - Agentes (Solo visualizar)", "Regímenes", "WTCREGIMENES",
         Pass::Nothing, 360, 5250},
        {"Btn_personas", "Imagenes\\btnPersonas.jpg", "Administración de Personas A-B-M",
         "Personas", "WTCCONTRIBUYENTES", Pass::Nothing, 8580, 1110},
        {"Btn_escribanos", "Imagenes\\btnEscribanos.jpg", "Administrador de Escribanos",
         "Escribanos", "WTCAGENTES", Pass::Agent, 8580, 1725},
        {"Btn_importar", "Imagenes\\btnImportarParm.jpg", "Importar parámetros desde archivo xml",
         "Importar parámetros", "WPARAMETROS", Pass::EmptyArchive, 8580, 2790},
        {"Btn_exportar", "Imagenes\\btnExportar.jpg",
         "Exportar declaraciones hacia un archivo o correo ORV", "Exportar", "WEXPORTAR",
         Pass::AgentForExport, 8580, 3405},
        {"Btn_moneda", "Imagenes\\btnMoneda.jpg", "Administrador de monedas y cotizaciones",
         "Monedas", "WMONEDA", Pass::Nothing, 8580, 4470},
        {"Btn_manual", "Imagenes\\btnManual.jpg", "", "Manual", nullptr, Pass::Nothing, 8580,
         5535},
        {"Btn_acercade", "Imagenes\\btnAcerca.jpg",
         "Pantalla de inicio - Nombre de programa y versión", "Acerca de", "WSPLASH",
         Pass::Nothing, 8580, 6150},
        {"Btn_salir", "Imagenes\\btnSalir.jpg", "Salir del sistema de escribanos ORV", "Salir",
         nullptr, Pass::Nothing, 4470, 6765},
    };
    return buttons;
}

// Exact, case-sensitive match on the control name. Labels and unknown controls give nullptr, so
// OnClick returns false for them.
const PanelButton* FindButton(const std::string& name) {
    for (const auto& b : Buttons())
        if (name == b.name) return &b;
    return nullptr;
}

ControlDef Heading(const char* name, const char* caption, int left, int top) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top, .width = kButtonWidth, .height = 285, .transparent = true,
            .bold = true, .underline = true, .foreColor = Rgb(255, 255, 255)};
}

}  // namespace

MainMenuPanel::MainMenuPanel() : Screen(kCode, ScreenKind::Panel) {}

MainMenuPanel::~MainMenuPanel() = default;

const ViewDef& MainMenuPanel::View() const {
    // Built by the lambda the first time View is called and shared by every instance afterwards.
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Menú Principal - Kodavi";
        v.width = 11355;
        v.height = 8115;
        v.border = BorderStyle::None;
        v.controlBox = false;
        v.maxButton = false;
        v.icon = "Folder.ico";
        v.background = "Imagenes\\MenuEscribanos.jpg";
        v.backColor = Rgb(65, 101, 156);
        v.controls = {
            {.name = "lbl9", .kind = ControlKind::Label,
             .caption = "DECLARACIÓN JURADA ESCRIBANOS - DIRECCIÓN GENERAL DE FISCORRA",
             .left = 360, .top = 240, .width = 10635, .height = 375, .transparent = true,
             .align = Align::Center, .fontSize = 12, .bold = true,
             .foreColor = Rgb(255, 255, 255)},
            Heading("lblEscrituras", "Escrituras", 360, 810),
            Heading("lblImpuestos", "Impuestos/Tasas", 360, 2490),
            Heading("lblPersonas", "Personas", 8580, 810),
            Heading("lblEntradaSalida", "Entrada/Salida", 8580, 2490),
            Heading("lblMonedas", "Monedas", 8580, 4170),
            Heading("lblAyuda", "Ayuda", 8580, 5235),
            {.name = "lbl27", .kind = ControlKind::Label, .caption = " ORV ", .left = 3750,
             .top = 1560, .width = 3855, .height = 1815, .align = Align::Center,
             .fontSize = 60, .bold = true, .foreColor = Rgb(120, 60, 0),
             .backColor = Rgb(40, 62, 105)},
            {.name = "lbl28", .kind = ControlKind::Label, .caption = "ORV", .left = 3690,
             .top = 1500, .width = 3855, .height = 1815, .transparent = true,
             .align = Align::Center, .fontSize = 60, .bold = true,
             .foreColor = Rgb(255, 140, 0)},
            {.name = "Rect24", .kind = ControlKind::Frame, .left = 3330, .top = 3990,
             .width = 4695, .height = 1275, .transparent = true},
            {.name = "lbl8", .kind = ControlKind::Label,
             .caption = "Programa Declaraciones Juradas para Escribanos Públicos: confección, "
                        "generación de archivos y exportación de datos. ",
             .left = 3450, .top = 4110, .width = 4455, .height = 1035, .transparent = true,
             .align = Align::Center, .fontSize = 10, .foreColor = Rgb(255, 255, 255)},
            {.name = "Lbl_presenta", .kind = ControlKind::Label, .caption = "Presentación DDJJ",
             .left = 3330, .top = 5640, .width = 2235, .height = 285, .transparent = true,
             .underline = true, .foreColor = Rgb(255, 255, 160)},
            {.name = "Lbl_actualiza", .kind = ControlKind::Label,
             .caption = "Buscar Actualizaciones", .left = 5790, .top = 5640, .width = 2235,
             .height = 285, .transparent = true, .align = Align::Right, .underline = true,
             .foreColor = Rgb(255, 255, 160)},
            {.name = "Lbl_usuario", .kind = ControlKind::Label, .left = 120, .top = 7680,
             .width = 11115, .height = 285, .transparent = true, .wordWrap = false,
             .align = Align::Center, .foreColor = Rgb(255, 255, 255)},
        };
        // Tab order follows the table: Btn_admescrituras gets 0 and Btn_salir, the fifteenth row,
        // gets 14.
        int tab = 0;
        for (const auto& b : Buttons()) {
            ControlDef c{.name = b.name, .kind = ControlKind::Button, .caption = b.caption,
                         .left = b.left, .top = b.top, .width = kButtonWidth,
                         .height = kButtonHeight, .tabIndex = tab++, .image = b.picture,
                         .tooltip = b.tooltip};
            // Only the exit button is marked as the cancel button.
            c.isCancel = std::string(b.name) == "Btn_salir";
            v.controls.push_back(c);
        }
        return v;
    }();
    return view;
}

// The message names kManualFile, so the user knows which file to look for.
std::string MainMenuPanel::ManualFailedMessage() {
    return std::string("Se han encontrado errores al intentar acceder al archivo, es posible que "
                       "no tenga instalado el Acrobat Reader (r) o que no exista el archivo de "
                       "ayuda ") +
           "\"" + kManualFile + "\"" +
           ", por favor chequee la existencia del mismo y vuelva a intentarlo";
}

std::string MainMenuPanel::PageNotSetMessage(const std::string& key) {
    return "La dirección de esta página no está configurada: indíquela en la clave " + key +
           " de la sección [" + kPagesSection + "] del archivo de configuración";
}

// While the panel is already running or loading, nothing is shown and agentId comes back
// unchanged. The lambda stores the agent before the screen starts, so BuildStatusLine sees it. The
// value written back can be the stored active agent that BuildStatusLine put in its place.
int16_t MainMenuPanel::VNObjDsp(Money& agentId) {
    if (IsRunning || IsLoading) return 0;
    ShowWithoutWaiting([&] { agentId_ = agentId; });
    if (IsRunning) SetTimer(true);
    agentId = agentId_;
    return 0;
}

// Resets all state before each showing, and stops the timer so no tick fires before Start.
void MainMenuPanel::vn_Init_all() {
    agentId_ = Money();
    today_ = Date();
    lastExit_ = Date();
    agentName_.clear();
    version_.clear();
    paramDate_.clear();
    firstLoadDone_ = false;
    inRefresh_ = false;
    SetTimer(false);
}

// The order matters. The count is taken first so OnUnload can release it. today_ is set before
// StartEvent compares it with the last exit. The refresh is skipped when StartEvent ended in a
// close request.
void MainMenuPanel::Start() {
    // Counted among the open screens although nobody waits for it: its
    // unload ends the program.
    counted_ = true;
    if (Shell().addObjectRef) Shell().addObjectRef(+1);
    today_ = Clock::today();
    StartEvent();
    if (CloseRequested) return;
    // On this first call firstLoadDone_ is still false, so the date just taken is kept and the
    // flag is set for later refreshes.
    RefreshPanel(true);
}

// Runs once per showing, from Start: status line, window icon, clock check, then the splash
// window.
void MainMenuPanel::StartEvent() {
    BuildStatusLine();

    // A missing icon file leaves the main window's icon as it was.
    if (MainWindow* main = CurrentMainWindow()) {
        const std::string icon = program_files::ImagePath(Program().ProgramFolder + kMainIcon);
        if (!icon.empty()) main->SetIcon(icon);
    }

    // A clock set back since the last exit: warn and go on.
    Database& db = ProgramDatabase();
    if (auto last = parametros_record::ReadFirst(db, "ParametrosFechaHora")) {
        const Date lastExit = last->toDate();
        // An empty stored date (no exit recorded yet) skips the check. For example, a last exit of
        // 10/05 with today 09/05 shows kMsgClock, and the program goes on.
        if (!lastExit.isEmpty() && date_rules::CompareDates(today_, "<", lastExit))
            MsgBox(kMsgClock, MsgButtons::Ok, MsgIcon::Information);
    }

    // The panel is marked busy only while the splash window is being shown.
    IsBusy = true;
    ScreenInstance<SplashWindow>().VNObjDsp();
    IsBusy = false;
}

// Clears the label and the name first, so an agent missing from either table leaves the name
// blank. The agent must exist in AGENTESSELLOS, and a person with the same id in
// CONTRIBUYENTESSELLOS.
void MainMenuPanel::BuildStatusLine() {
    SetText("Lbl_usuario", "");
    agentName_.clear();
    Database& db = ProgramDatabase();

    // The buttons pass the stored active agent; the login's own id only
    // while the parameters record has no row.
    if (auto agent = parametros_record::ReadLast(db, "ParametrosAgente"))
        agentId_ = agent->toMoney();
    // Fills version_ and paramDate_ through its reference arguments.
    version_record::Execute(db, version_, paramDate_);

    auto agents = db.OpenTable("AGENTESSELLOS", "IAGENTESSELLOS");
    agents->Seek("=", {agentId_});
    if (!agents->NoMatch()) {
        auto persons = db.OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
        persons->Seek("=", {agentId_});
        if (!persons->NoMatch())
            agentName_ = TrimBlanks(persons->Get("ContribuyentesSellosNombreRs").toText());
    }
    db.Idle();

    // One line along the panel's foot: a name too long for it is shortened,
    // never the dates and the version after it.
    SetShortenableText("Lbl_usuario", " Usuario Actual: ", agentName_,
                       " - Fecha Actual: " + date_rules::FormatDate(today_, "dd/mm/yy") +
                           " - Versión: " + version_ + " - Parámetros: " + paramDate_);
}

// When the parameters record has no row, the previous lastExit_ is kept.
void MainMenuPanel::ReadLastExit() {
    auto last = parametros_record::ReadFirst(ProgramDatabase(), "ParametrosFechaHora");
    if (last) lastExit_ = last->toDate();
}

// inRefresh_ turns a nested call, such as a tick arriving during a refresh, into a no-op. The busy
// flag is saved and restored rather than forced off. With refresh false, as from Vn_Enter_exec,
// the call does nothing else.
void MainMenuPanel::RefreshPanel(bool refresh) {
    if (inRefresh_) return;
    inRefresh_ = true;
    const bool wasBusy = IsBusy;
    IsBusy = true;
    if (refresh) {
        // The first call keeps the date Start took. Later calls take it again, so a panel left
        // open past midnight shows the new day.
        if (firstLoadDone_) today_ = Clock::today();
        firstLoadDone_ = true;
        BuildStatusLine();
        // The last exit is not reread once a close has been requested.
        if (!CloseRequested) ReadLastExit();
    }
    IsBusy = wasBusy;
    inRefresh_ = false;
}

// A tick is ignored when the timer flag is off, the panel is not loaded, its work is done, or an
// event is already running.
void MainMenuPanel::TimerTick() {
    if (!timerEnabled_ || !Loaded() || DoneEvent || InEvent) return;
    // The status line follows the data only while the panel is the active
    // screen.
    if (Host().ActiveScreen() && Host().ActiveScreen() != this) return;
    // The timer is stopped during the refresh so ticks cannot pile up. It restarts only if the
    // panel is still loaded and not done.
    RunHandler([this] {
        SetTimer(false);
        RefreshPanel(true);
        if (Loaded() && !DoneEvent) SetTimer(true);
    });
}

// The flag is always recorded, so TimerTick obeys it even when no Qt timer exists.
void MainMenuPanel::SetTimer(bool enabled) {
    timerEnabled_ = enabled;
    // The real timer needs the program's event loop; without one (tests)
    // the ticks are driven by hand.
    if (!QCoreApplication::instance()) return;
    // The QTimer is created once, on first use, with a kTimerInterval of 5000 ms, and connected to
    // TimerTick. Later calls only start or stop it.
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(kTimerInterval);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { TimerTick(); });
    }
    if (enabled) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

// Enter only passes through RefreshPanel(false), which does no work.
void MainMenuPanel::Vn_Enter_exec() { RefreshPanel(false); }

void MainMenuPanel::VNDspMnu(const std::string& id) {
    if (id != kCmdCloseProgram) {
        Screen::VNDspMnu(id);
        return;
    }
    // If any open screen refuses to end, nothing happens and the timer keeps running.
    if (!screen_dispatch::OpenScreensAgreeToEnd()) return;
    SetTimer(false);
    // The exit routine runs while the database is still open; then the
    // program ends without closing any screen.
    if (Program().database) exit_routine::Execute(*Program().database);
    screen_dispatch::EndAtOnce();
}

// Index 4 rebuilds the status line inside RunHandler. Every other index goes to the base screen.
void MainMenuPanel::VNMoveMnu(int index) {
    if (index == 4) {
        RunHandler([this] { RefreshPanel(true); });
        return;
    }
    Screen::VNMoveMnu(index);
}

// Ignored while loading. Otherwise it clears status slot 1, restarts the timer, and closes at once
// if a close was requested while the panel was inactive.
void MainMenuPanel::OnActivate() {
    if (IsLoading) return;
    Host().SetStatusText(1, "");
    SetTimer(true);
    CloseIfRequested();
}

bool MainMenuPanel::OnClick(const std::string& control) {
    // Only flags the close; the exit routine runs in OnUnload.
    if (control == "Btn_salir") {
        CloseRequested = true;
        return true;
    }
    if (control == "Btn_manual") {
        OpenManual();
        return true;
    }
    if (control == "Lbl_presenta") {
        OpenPage(kServicesPageKey, false);
        return true;
    }
    if (control == "Lbl_actualiza") {
        OpenPage(kDownloadPageKey, true);
        return true;
    }
    // The special names are tested first because Btn_manual and Btn_salir are also in the table,
    // with no screen.
    if (FindButton(control)) {
        OpenFromButton(control);
        return true;
    }
    return false;
}

// The arguments follow the row's pass. For example, Btn_exportar sends {agentId_, 1}, Btn_importar
// sends an empty string, and Btn_impuestos sends nothing. The panel is marked busy while the
// screen opens.
void MainMenuPanel::OpenFromButton(const std::string& button) {
    const PanelButton* b = FindButton(button);
    if (!b || !b->screen) return;
    std::vector<Value> args;
    switch (b->pass) {
        case Pass::Nothing: break;
        case Pass::Agent: args = {agentId_}; break;
        case Pass::EmptyArchive: args = {std::string()}; break;
        case Pass::AgentForExport: args = {agentId_, 1}; break;
    }
    IsBusy = true;
    OpenScreen(b->screen, args);
    IsBusy = false;
    // The agent travels by reference: a screen may hand another one back.
    if ((b->pass == Pass::Agent || b->pass == Pass::AgentForExport) && !args.empty())
        agentId_ = args[0].toMoney();
}

void MainMenuPanel::OpenManual() {
    ProgramLauncher shell;
    // A non-zero result from VNOpenDoc counts as failure and shows the manual message.
    if (shell.VNOpenDoc(Program().ProgramFolder + kManualFile) != 0)
        MsgBox(ManualFailedMessage(), MsgButtons::Ok, MsgIcon::Information);
}

// The address is read from section kPagesSection under the given key and trimmed. A blank address
// names the key to fill in. Lbl_presenta leaves the program running after the page opens;
// Lbl_actualiza ends it with code 0.
void MainMenuPanel::OpenPage(const char* key, bool endsProgram) {
    const std::string address = TrimBlanks(Setting(kPagesSection, key, ""));
    if (address.empty()) {
        MsgBox(PageNotSetMessage(key), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    ProgramLauncher shell;
    if (shell.VNOpenDoc(address) != 0) {
        MsgBox(kMsgPageFailed, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The user went to fetch a new version: the program ends at once,
    // without the exit routine.
    if (endsProgram) screen_dispatch::EndProcess(0);
}

void MainMenuPanel::OnUnload() {
    // The timer is stopped first so no tick refreshes the panel during teardown.
    SetTimer(false);
    // The exit routine runs while the database is still open.
    if (Program().database) exit_routine::Execute(*Program().database);
    // The flag makes the release happen at most once, even if unload runs twice.
    if (counted_) {
        counted_ = false;
        if (Shell().addObjectRef) Shell().addObjectRef(-1);
    }
}

}  // namespace kodavi
