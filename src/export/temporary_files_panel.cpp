/*
 * Deletes the program's temporary files from its folder and reports the result in a small dialog.
 * IsTemporaryName picks the export files, the parameter files and the export passing files by
 * name. DeleteIn lists the folder, keeps the matching regular files and removes them through
 * RemoveFile, which a test can redirect with temporary_files_testing::SetRemover. The panel's
 * Vn_Enter_exec runs DeleteIn on the program folder, ticks its three disabled boxes, shows the
 * outcome and closes.
 */
#include "export/temporary_files_panel.h"

#include <regex>
#include <system_error>

#include "runtime/system/msgbox.h"
#include "runtime/database/program_files.h"
#include "runtime/database/program_state.h"
#include "runtime/menus/menu_bar_model.h"
#include "runtime/system/unnamed_file.h"

namespace kodavi {

namespace {

std::function<bool(const std::filesystem::path&)>& Remover() {
    // Empty until SetRemover installs one; while it is empty, RemoveFile falls back to
    // std::filesystem::remove.
    static std::function<bool(const std::filesystem::path&)> remover;
    return remover;
}

bool RemoveFile(const std::filesystem::path& p) {
    if (Remover()) return Remover()(p);
    std::error_code ec;
    // A missing file makes remove return false and an error sets ec; both count as a failure.
    return std::filesystem::remove(p, ec) && !ec;
}

}  // namespace

namespace temporary_files_testing {
void SetRemover(std::function<bool(const std::filesystem::path&)> remover) {
    Remover() = std::move(remover);
}
}  // namespace temporary_files_testing

namespace temporary_files {

bool IsTemporaryName(const std::string& fileName) {
    // For example 123_45.xml and _7.xml.zip match, because the leading digits may be absent, while
    // abc_1.xml does not; case is ignored in both patterns, so PARAMETROS.ZIP matches.
    static const std::regex kExport(R"(^[0-9]*_[0-9]+\.xml(\.zip)?$)", std::regex::icase);
    static const std::regex kParameters(R"(^parametros\.(xml|zip)$)", std::regex::icase);
    return std::regex_match(fileName, kExport) || std::regex_match(fileName, kParameters) ||
           program_files::IsExportPassingName(fileName);
}

std::vector<std::string> DeleteIn(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // Matches are gathered during the listing and removed only after it ends, so no file is
    // deleted while the folder is being iterated.
    std::vector<fs::path> matches;
    std::error_code ec;
    // A folder that cannot be opened leaves ec set and the loop never runs; increment(ec) likewise
    // stops at the first read error.
    fs::directory_iterator it(folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // symlink_status: a link is never followed, whatever it points to.
        if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
        const std::string name = it->path().filename().string();
        // A passing file another running copy is writing stays.
        if (IsTemporaryName(name) &&
            (!program_files::IsExportPassingName(name) ||
             unnamed_file::Abandoned(it->path().string())))
            matches.push_back(it->path());
    }
    std::vector<std::string> failed;
    // A folder that could not be read (or not to its end) may still hold
    // files: that is no success.
    if (ec) failed.push_back(folder.string());
    for (const auto& p : matches)
        if (!RemoveFile(p)) failed.push_back(p.filename().string());
    return failed;
}

}  // namespace temporary_files

TemporaryFilesPanel::TemporaryFilesPanel() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& TemporaryFilesPanel::View() const {
    static const ViewDef v = [] {
        ViewDef d{.caption = "Borra Archivos Temporales", .width = 4575, .height = 3105,
                  .border = BorderStyle::FixedDialog, .background = "imagenes\\Maestros.jpg",
                  .backColor = Rgb(48, 105, 139)};
        const struct {
            const char* box;
            const char* label;
        } rows[] = {{"chkVNVArchivoszip", "Archivos Comprimidos"},
                    {"chkVNVArchivosaux", "Archivos Auxiliares de Sistema"},
                    {"chkVNVArchivosxml", "Archivos de Parámetros Antiguos"}};
        // Each box shares one row with its label. Rows start at 480 and step by 480, giving tops
        // 480, 960 and 1440. The boxes take tab indexes 0 to 2, and the two buttons take 3 and 4.
        int top = 480;
        int tab = 0;
        for (const auto& r : rows) {
            d.controls.push_back({.name = r.box, .kind = ControlKind::CheckBox, .left = 540,
                                  .top = top, .width = 255, .height = 255, .tabIndex = tab++,
                                  .enabled = false, .transparent = true});
            d.controls.push_back({.name = std::string("lbl") + r.box, .kind = ControlKind::Label,
                                  .caption = r.label, .left = 900, .top = top, .width = 3600,
                                  .height = 255, .transparent = true, .wordWrap = false,
                                  .bold = true, .foreColor = Rgb(255, 255, 255)});
            top += 480;
        }
        d.controls.push_back({.name = "Btn_enter", .kind = ControlKind::Button,
                              .caption = "Confirmar", .left = 840, .top = 2400, .width = 1335,
                              .height = 345, .tabIndex = tab++, .isDefault = true,
                              .image = "Imagenes\\btnConfirmar.jpg"});
        d.controls.push_back({.name = "Btn_cancel", .kind = ControlKind::Button,
                              .caption = "Cerrar", .left = 2400, .top = 2400, .width = 1335,
                              .height = 345, .tabIndex = tab++, .isCancel = true,
                              .image = "Imagenes\\btnCerrar.jpg"});
        return d;
    }();
    return v;
}

void TemporaryFilesPanel::vn_Init_all() {
    archivosZip_ = archivosAux_ = archivosXml_ = 0;
    succeeded_ = false;
}

void TemporaryFilesPanel::ShowBoxes() {
    SetChecked("chkVNVArchivoszip", archivosZip_ == 1);
    SetChecked("chkVNVArchivosaux", archivosAux_ == 1);
    SetChecked("chkVNVArchivosxml", archivosXml_ == 1);
}

void TemporaryFilesPanel::Start() {
    archivosZip_ = archivosAux_ = archivosXml_ = 0;
    ShowBoxes();
    // The boxes show what was done; the user cannot tick them.
    for (const char* box : {"chkVNVArchivoszip", "chkVNVArchivosaux", "chkVNVArchivosxml"})
        SetEnabled(box, false);
}

void TemporaryFilesPanel::Vn_Enter_exec() {
    // The program's own files only, in the folder where the export and the
    // parameter import write them.
    const std::vector<std::string> failed =
        temporary_files::DeleteIn(std::filesystem::path(Program().ProgramFolder.empty()
                                                            ? std::string(".")
                                                            : Program().ProgramFolder));
    // All three boxes are ticked whatever the outcome; only succeeded_ tells whether every file
    // went.
    archivosZip_ = archivosXml_ = archivosAux_ = 1;
    ShowBoxes();
    succeeded_ = failed.empty();
    if (succeeded_) {
        MsgBox(kMsgDone, MsgButtons::Ok, MsgIcon::Information);
    } else {
        std::string names;
        // Names are joined with ", ", so failures a.zip and b.xml add "a.zip, b.xml" after
        // kMsgFailed.
        for (const auto& n : failed) names += (names.empty() ? "" : ", ") + n;
        MsgBox(kMsgFailed + names, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    // The dialog closes after either message.
    CloseRequested = true;
}

void TemporaryFilesPanel::VNDspMnu(const std::string& id) {
    Screen* beneath = AppMenuBar().EventsForm();
    // The menu choice goes to the form beneath the panel, never back to the panel itself, and an
    // empty id is ignored.
    if (beneath && beneath != this && !id.empty()) beneath->VNDspMnu(id);
}

}  // namespace kodavi
