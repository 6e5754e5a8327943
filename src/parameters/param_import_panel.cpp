/*
 * The parameter import panel: a screen built from a fixed view, driving param_import on both of
 * its roads. Start locks the controls, then either imports the caller's archive at once through
 * ImportArchiveAtStart or reads the installed version and waits for the user. ChooseFile sets
 * file_, or unpacks a zip into extracted_ and points file_ at the unpacked copy; RunImport hands
 * file_ and installedVersion_ to param_import::ImportFile with callbacks that write the log box
 * and ask questions. BusyScope keeps the panel from closing while work runs, and each import that
 * runs sets CloseRequested.
 */
#include "parameters/param_import_panel.h"

#include "parameters/parameters_editor.h"
#include "parameters/parameters_prompt.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "parameters/param_fields.h"
#include "parameters/param_import.h"
#include "parameters/param_reader.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/screens/common_dialogs.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/screens/message_window.h"

namespace kodavi {

namespace {

// kBack is both the panel's back color and the log box's back color; kWhite is the text color of
// the labels, the check boxes and the log.
constexpr uint32_t kBack = Rgb(48, 105, 139);
constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Case-insensitive substring test over the whole path, not only its end: "C:\\Datos\\P.XML"
// contains ".xml". An empty text never matches, so an empty choice changes nothing in ChooseFile.
bool ContainsNoCase(const std::string& text, const std::string& part) {
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// Every check box shares one size and the same transparent white style; only the name, caption and
// position differ.
ControlDef Check(const char* name, const char* caption, int left, int top) {
    return {.name = name, .kind = ControlKind::CheckBox, .caption = caption, .left = left, .top = top,
            .width = 2700, .height = 255, .transparent = true, .foreColor = kWhite};
}

// The panel is busy (its close box refused) for the life of this object,
// whichever way the work inside ends.
class BusyScope {
public:
    // Copying is deleted because a copy's destructor would clear IsBusy while the original still
    // holds the panel.
    explicit BusyScope(Screen& screen) : screen_(screen) { screen_.IsBusy = true; }
    ~BusyScope() { screen_.IsBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Screen& screen_;
};

}  // namespace

ParamImportPanel::ParamImportPanel() : Screen(kCode, ScreenKind::Panel) {}

// Built once on first use. Start disables every name, and ImportArchiveAtStart ticks them all,
// because each import reads every section.
const std::vector<std::string>& ParamImportPanel::CheckBoxes() {
    static const std::vector<std::string> names{
        "chkVNVTodas",           "chkVNVFileactos",      "chkVNVFiletasas",
        "chkVNVFiledias",        "chkVNVFiletasainteres", "chkVNVFilecarinv",
        "chkVNVFileprovincias",  "chkVNVFilelocalidades", "chkVNVFilecalles",
        "chkVNVFilecotizaciones"};
    return names;
}

const ViewDef& ParamImportPanel::View() const {
    // The view is built once, on the first call, and then shared by every later call.
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Importación de Parámetros";
        v.width = 6720;
        v.height = 7125;
        v.border = BorderStyle::FixedSingle;
        v.icon = "Imagenes\\Folder.ico";
        v.background = "Imagenes\\Maestros.jpg";
        v.backColor = kBack;
        v.controls = {
            {.name = "lblArchivo", .kind = ControlKind::Label, .caption = "Seleccione archivo de origen:",
             .left = 240, .top = 240, .width = 3600, .height = 255, .transparent = true, .foreColor = kWhite},
            {.name = kFile, .kind = ControlKind::TextBox, .left = 240, .top = 540, .width = 5640, .height = 315,
             .tabIndex = -1, .maxLength = 254, .locked = true, .backColor = Rgb(192, 192, 192)},
            {.name = kSelect, .kind = ControlKind::Button, .caption = "...", .left = 5940, .top = 540,
             .width = 495, .height = 315, .tabIndex = 0, .image = "Imagenes\\btnPuntito.jpg", .tooltip = "..."},
            {.name = "lblParametros", .kind = ControlKind::Label, .caption = "Parámetros a importar",
             .left = 240, .top = 1080, .width = 3000, .height = 255, .transparent = true, .foreColor = kWhite},
            Check("chkVNVTodas", "Tildar Todas", 3480, 1080),
            Check("chkVNVFileactos", "Actos", 480, 1440),
            Check("chkVNVFiletasas", "Tasas", 480, 1740),
            Check("chkVNVFiledias", "Dias Laborables", 480, 2040),
            Check("chkVNVFiletasainteres", "Tasas de Interes", 480, 2340),
            Check("chkVNVFilecarinv", "Caracter Investido", 480, 2640),
            Check("chkVNVFileprovincias", "Provincias", 3480, 1440),
            Check("chkVNVFilelocalidades", "Localidades", 3480, 1740),
            Check("chkVNVFilecalles", "Calles", 3480, 2040),
            Check("chkVNVFilecotizaciones", "Cotizaciones", 3480, 2340),
            {.name = kLog, .kind = ControlKind::TextBox, .left = 240, .top = 3060, .width = 6240,
             .height = 3300, .tabIndex = -1, .locked = true, .multiline = true, .border = true,
             .foreColor = kWhite, .backColor = kBack},
            {.name = kImport, .kind = ControlKind::Button, .caption = "Importar", .left = 1980, .top = 6600,
             .width = 1365, .height = 315, .tabIndex = 1, .image = "Imagenes\\btnImportar.jpg",
             .tooltip = "Importar"},
            {.name = kHelp, .kind = ControlKind::Button, .caption = "Ayuda", .left = 3420, .top = 6600,
             .width = 1365, .height = 315, .tabIndex = 2, .image = "Imagenes\\btnAyuda.jpg", .tooltip = "Ayuda"},
            {.name = kClose, .kind = ControlKind::Button, .caption = "Cerrar", .left = 4860, .top = 6600,
             .width = 1365, .height = 315, .tabIndex = 3, .isCancel = true, .image = "Imagenes\\btnCerrar.jpg",
             .tooltip = "Cerrar"},
        };
        return v;
    }();
    return view;
}

int16_t ParamImportPanel::VNObjDsp(std::string& frAV5Archivo) {
    // The caller's path is only copied into archive_, which ImportArchiveAtStart reads later;
    // frAV5Archivo itself is never written.
    return Envelope([&] { archive_ = frAV5Archivo; });
}

void ParamImportPanel::vn_Init_all() {
    // Clears every field, so no earlier path, version or log carries over. Resetting extracted_
    // also drops any archive unpacked earlier.
    archive_.clear();
    file_.clear();
    installedVersion_.clear();
    log_.clear();
    extracted_.reset();
}

void ParamImportPanel::Start() {
    // The sections cannot be chosen: every import reads them all.
    SetLocked(kFile, true);
    for (const auto& c : CheckBoxes()) SetEnabled(c, false);
    // Runs before the version is read. An archive import reads the installed version on its own,
    // so the read below is needed only when the panel stays open.
    ImportArchiveAtStart();
    // CloseRequested is set here only after an archive import that ran. In that case reading the
    // version is skipped.
    if (CloseRequested) return;
    auto version = param_import::ReadInstalledVersion(ProgramDatabase());
    if (!version) {
        // The database cannot be read now (the message said why): nothing
        // can be checked or imported.
        CloseRequested = true;
        return;
    }
    installedVersion_ = *version;
    // From here the panel waits for "..." and Importar; installedVersion_ is what RunImport
    // compares the file against.
    Display();
}

void ParamImportPanel::ImportArchiveAtStart() {
    // All boxes are ticked on both roads, including when the archive path is empty.
    for (const auto& c : CheckBoxes()) SetChecked(c, true);
    // npos for an empty or all-blank path, e.g. "   ": that is the interactive road, so nothing is
    // imported now.
    if (archive_.find_first_not_of(' ') == std::string::npos) {
        Display();
        return;
    }
    // Handles pending events before ImportArchive blocks the panel for the length of the import.
    ProcessPendingEvents();
    param_import::Ui ui;
    ui.log = [this](const std::string& line) { Log(line); };
    ui.confirm = [](const std::string& question) { return AskYesNoDialog(question); };
    std::optional<param_import::Result> result;
    {
        // The scope is an inner block, so IsBusy is already false again when CloseRequested and
        // Display run.
        BusyScope busy(*this);
        result = param_import::ImportArchive(ProgramDatabase(), archive_, ui);
    }
    // An archive that could not be unpacked leaves the panel to the user.
    if (result) CloseRequested = true;
    Display();
}

void ParamImportPanel::ChooseFile() {
    std::string chosen;
    int ret = 0;
    common_dialogs::SelectFile(chosen, "", "xml;*.zip", "Archivos de parametros", "", 0, ret);
    // For an .xml file, resetting extracted_ makes Display show the chosen path instead of an
    // earlier archive's member name.
    if (ContainsNoCase(chosen, ".xml")) {
        file_ = chosen;
        extracted_.reset();
    }
    if (ContainsNoCase(chosen, ".zip")) {
        // file_ takes the archive's path before unpacking, so a failed unpack leaves Importar
        // pointing at the archive rather than at any older unpacked file.
        file_ = chosen;
        extracted_.reset();
        Display();
        MsgBox(chosen, MsgButtons::Ok, MsgIcon::Information);
        ProcessPendingEvents();
        std::unique_ptr<archiver::ExtractedFile> unpacked;
        // kMaxFileBytes is passed so the member is refused above the same size ParamDocument would
        // refuse. TooLarge gets its own message below.
        archiver::Outcome out = archiver::ExtractMember(chosen, param_import::kMemberName, unpacked,
                                                          ParamDocument::kMaxFileBytes);
        if (out.ok()) {
            std::string text = "Se ha descomprimido el archivo con éxito\nA continuación debe presionar el "
                               "botón <Importar>\npara iniciar la importación de parametros...";
            ScreenInstance<MessageWindow>().VNObjDsp(text);
            // The ownership moves into extracted_ before the path is read, because unpacked is
            // empty after the move. The unpacked file stays reachable as long as extracted_ holds
            // it.
            extracted_ = std::move(unpacked);
            file_ = extracted_->path();
        } else {
            // The path keeps the archive's name, so that Importar meets the
            // header check; an earlier unpacked file is never taken instead.
            MsgBox(out.status == archiver::Status::TooLarge
                       ? std::string(param_import::kMsgTooLarge)
                       : archiver::DescribeFailure(out, chosen, param_import::kMemberName),
                   MsgButtons::Ok, MsgIcon::Information);
        }
    }
    Display();
}

void ParamImportPanel::ImportClicked() { RunImport(); }

void ParamImportPanel::RunImport() {
    // Each press starts with an empty log.
    log_.clear();
    Display();
    param_import::Ui ui;
    ui.log = [this](const std::string& line) { Log(line); };
    ui.confirm = [](const std::string& question) { return AskYesNoDialog(question); };
    // Called by ImportFile only after its checks pass. Until then, Importar, Ayuda and Cerrar stay
    // usable, e.g. while a same-date question is shown.
    ui.beginWriting = [this] {
        SetEnabled(kImport, false);
        SetEnabled(kHelp, false);
        SetEnabled(kClose, false);
    };
    // The panel cannot be closed while the import runs or a question is up.
    {
        BusyScope busy(*this);
        // The Result is dropped because ImportFile has already shown the message for every end.
        param_import::ImportFile(ProgramDatabase(), file_, installedVersion_, ui);
    }
    // Set on every outcome, including declined, refused and failed imports.
    CloseRequested = true;
}

void ParamImportPanel::Log(const std::string& line) {
    // log_ keeps every line since the last clear; the whole text is written back to the control
    // each time.
    log_ += line;
    log_ += '\n';
    SetText(kLog, log_);
    // The refresh and event pump let each line show up while the import is still running, not only
    // at its end.
    Host().RefreshScreen(*this);
    ProcessPendingEvents();
}

// An unpacked archive shows the name of its parameter file; the file itself
// lies in a private folder.
void ParamImportPanel::Display() { SetText(kFile, extracted_ ? std::string(param_import::kMemberName) : file_); }

bool ParamImportPanel::OnClick(const std::string& control) {
    // Returns true for the controls handled here. Cerrar and any other control return false and
    // are left to Screen.
    if (control == kSelect) {
        ChooseFile();
        return true;
    }
    if (control == kImport) {
        ImportClicked();
        return true;
    }
    if (control == kHelp) return true;  // the panel has no help topic
    return false;
}

void ParamImportPanel::VNDspMnu(const std::string& id) {
    // The two menu entries listed by OwnMenuEntries reach the same handlers as the buttons,
    // through RunHandler. Any other id goes to Screen.
    if (id == "Importar") {
        RunHandler([this] { ImportClicked(); });
    } else if (id == "SelectXML") {
        RunHandler([this] { ChooseFile(); });
    } else {
        Screen::VNDspMnu(id);
    }
}

// Drops the unpacked archive when the panel unloads, whichever road was taken.
void ParamImportPanel::OnUnload() { extracted_.reset(); }

void RegisterParameterScreens() {
    // The codes are the names under which other screens and menus call these panels' VNObjDsp.
    RegisterScreenCall("WPARAMETROS", &ParamImportPanel::VNObjDsp);
    // Reached by no menu: the entry "Parametros de Sistema" is never enabled.
    RegisterScreenCall("TPARAMETROS", &ParametersEditor::VNObjDsp);
    RegisterScreenCall("WVN00O0", &ParametersPrompt::VNObjDsp);
}

}  // namespace kodavi
