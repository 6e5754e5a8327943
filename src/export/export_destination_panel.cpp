/*
 * Copies an export file that is already written into a folder the user types or browses to, and
 * answers 1, 0 or 2 through VNObjDsp. VNObjDsp hands in the source folder and name, and Start
 * builds the source path from them. The field's text is taken over into destination_ whenever it
 * loses focus, on Enter and before every button action. Save copies to the destination and closes;
 * Cancel, Esc and any other way out leave the answer at 2.
 */
#include "export/export_destination_panel.h"

#include <cstdlib>
#include <filesystem>

#include "runtime/database/program_files.h"
#include "runtime/system/msgbox.h"
#include "runtime/system/settings.h"
#include "runtime/screens/copy_with_retry.h"
#include "runtime/screens/common_dialogs.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

constexpr const char* kField = "edtVNVRutadestino";
// What the typed folder loses at its ends.
constexpr std::string_view kBlankOrTab = " \t";

}  // namespace

// An empty setting falls back to HOME, and an unset or empty HOME falls back to the root folder.
std::string ExportDestinationPanel::StartFolder() {
    std::string folder = Setting(kStartFolderSection, kStartFolderKey, "");
    if (!folder.empty()) return folder;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}

ExportDestinationPanel::ExportDestinationPanel() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& ExportDestinationPanel::View() const {
    static const ViewDef view{
        .caption = "Exportar Archivo", .width = 4650, .height = 2130,
        .border = BorderStyle::FixedSingle, .icon = "Imagenes\\Black Floppy 1.ico",
        .background = "Imagenes\\FondoEscritura.jpg",
        .controls = {
            {.name = "lbl3", .kind = ControlKind::Label, .caption = "Seleccione el destino", .left = 240,
             .top = 240, .width = 3000, .height = 255, .transparent = true, .bold = true},
            {.name = kField, .kind = ControlKind::TextBox, .left = 240, .top = 540, .width = 3705,
             .height = 315, .tabIndex = 0, .maxLength = 254, .font = "Courier New", .fontSize = 9},
            {.name = "Btn_selectruta", .kind = ControlKind::Button, .caption = "...", .left = 4020,
             .top = 540, .width = 390, .height = 315, .tabIndex = 1, .image = "Imagenes\\btnPuntito.jpg",
             .tooltip = "Seleccionar ruta de destino"},
            {.name = "Btn_guardar", .kind = ControlKind::Button, .caption = "Aceptar", .left = 1680,
             .top = 1320, .width = 1335, .height = 345, .tabIndex = 2, .image = "Imagenes\\btnAceptar.jpg",
             .tooltip = "Guardar archivo en la ruta especificada"},
            {.name = "Btn_cancel1", .kind = ControlKind::Button, .caption = "Cancelar", .left = 3075,
             .top = 1320, .width = 1335, .height = 345, .tabIndex = 3, .image = "Imagenes\\btnCancelar.jpg",
             .tooltip = "Sale sin guardar el archivo"},
        }};
    return view;
}

int16_t ExportDestinationPanel::VNObjDsp(const std::string& frAV21Agente, const std::string& frAV15RutaOr,
                             const std::string& frAV22Nombre, int16_t& frAV12Exito) {
    return Envelope(
        [&] {
            agent_ = frAV21Agente;
            folder_ = frAV15RutaOr;
            name_ = frAV22Nombre;
        },
        [&] { frAV12Exito = result_; });
}

void ExportDestinationPanel::vn_Init_all() {
    agent_.clear();
    folder_.clear();
    name_.clear();
    destination_.clear();
    source_.clear();
    // Leaving without Guardar (Cancelar, Esc, the close box) is a cancel.
    result_ = 2;
}

void ExportDestinationPanel::Start() {
    SetEnabled(kField, true);
    SetText(kField, destination_);
    // folder_ must already end with a separator: folder "out/" and name "D1" give "out/D1.xml".
    source_ = folder_ + name_ + ".xml";  // U15V2K2
}

// destination_ keeps the text as typed, while the field shows it without trailing blanks and tabs.
// Leading ones stay in both until Save trims them.
void ExportDestinationPanel::TakeOverField() {
    destination_ = Text(kField);
    SetText(kField, TrimTrailingWhiteSpace(destination_, kBlankOrTab));
}

void ExportDestinationPanel::OnLostFocus(const std::string& control) {
    if (control == kField) TakeOverField();
}

void ExportDestinationPanel::ChooseDestination() {
    TakeOverField();
    std::string chosen;
    common_dialogs::BrowseFolder(chosen, StartFolder(), "Seleccione el destino");
    destination_ = chosen;  // cancelled: empty
    SetText(kField, destination_);
}

// Both ends are trimmed before the check, so a field of blanks counts as empty. In that case the
// field is redisplayed, the user is told, focus returns to the field and the panel stays open. The
// target joins the folder and the export name with a path separator, so a typed folder may leave
// out its trailing one. Any copy outcome other than 1 answers 0, and the panel closes whether or
// not the copy worked.
void ExportDestinationPanel::Save() {
    TakeOverField();
    const std::string folder = TrimWhiteSpace(destination_, kBlankOrTab);
    if (folder.empty()) {
        SetText(kField, destination_);
        MsgBox("Por Favor, Ingrese una ruta de destino para poder copiar el archivo", MsgButtons::Ok,
               MsgIcon::Information);
        FocusControl(kField);
        return;
    }
    const std::string target = (std::filesystem::path(folder) / (name_ + ".xml")).string();
    // Where the folder cannot hold a file without a name (removable media,
    // network shares), a killed copy left its passing file there, partly
    // written and readable: it goes before a new one is written.
    program_files::RemoveAbandonedExportPassingFiles(folder);
    const int outcome = common_dialogs::CopyFile(source_, target);
    result_ = outcome == 1 ? 1 : 0;
    CloseRequested = true;
}

// Answers 2 and closes; the field is still taken over so destination_ holds what was typed.
void ExportDestinationPanel::Cancel() {
    TakeOverField();
    result_ = 2;
    CloseRequested = true;
}

void ExportDestinationPanel::Vn_Enter_exec() {
    // Enter only takes over the field; it neither copies nor closes.
    TakeOverField();
}

bool ExportDestinationPanel::OnClick(const std::string& control) {
    if (control == "Btn_selectruta") ChooseDestination();
    else if (control == "Btn_guardar") Save();
    else if (control == "Btn_cancel1") Cancel();
    else return false;
    return true;
}

// Escape is caught before the base screen sees it and only closes; other keys go to the base.
bool ExportDestinationPanel::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Escape) {
        CloseRequested = true;  // a cancel: the answer stays 2
        return true;
    }
    return Screen::OnKeyDown(keyCode, shift);
}

// Menu ids reach the same three actions as the buttons, each inside RunHandler.
void ExportDestinationPanel::VNDspMnu(const std::string& id) {
    if (id == "Destino") return RunHandler([this] { ChooseDestination(); });
    if (id == "guardar") return RunHandler([this] { Save(); });
    if (id == "Salir") return RunHandler([this] { Cancel(); });
    Screen::VNDspMnu(id);
}

}  // namespace kodavi
