/*
 * A warning panel that deletes every declaration once the administrator password is given. The
 * stored password is read first, then the typed one is compared. Only on a match does
 * declarations_reset::Execute run, with the clean_ value handed in through VNObjDsp.
 */
#include "export/delete_all_panel.h"

#include "export/declarations_maintenance.h"
#include "parameters/admin_password.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/input_dialog.h"

namespace kodavi {

DeleteAllPanel::DeleteAllPanel() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& DeleteAllPanel::View() const {
    static const ViewDef v{
        .caption = "Borrar todas DDJJ",
        .width = 4335,
        .height = 3180,
        .controlBox = false,
        .icon = "Imagenes\\Folder.ico",
        .background = "imagenes\\Maestros.jpg",
        .backColor = Rgb(48, 105, 139),
        .controls = {
            {.name = "imgAdmiracion", .kind = ControlKind::Image, .left = 180, .top = 240,
             .width = 720, .height = 720, .image = "Imagenes\\IcoAdmiracion.jpg"},
            {.name = "lblAviso", .kind = ControlKind::Label,
             .caption = "Mediante esta operación se eliminarán todas las escrituras almacenadas en "
                        "el sistema actual, si desea continuar se le pedirá una clave de "
                        "autorización.-",
             .left = 1080, .top = 240, .width = 3060, .height = 1800, .transparent = true,
             .bold = true, .foreColor = Rgb(255, 255, 255)},
            {.name = "Btn_borrartodas", .kind = ControlKind::Button, .caption = "Borrar Todas",
             .left = 720, .top = 2400, .width = 1335, .height = 375, .tabIndex = 0,
             .image = "Imagenes\\btnResetDJ.jpg"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
             .left = 2280, .top = 2400, .width = 1335, .height = 375, .tabIndex = 1,
             .isCancel = true, .image = "imagenes\\btnCerrar.jpg"}}};
    return v;
}

int16_t DeleteAllPanel::VNObjDsp(int16_t& clean) {
    return Envelope([&] { clean_ = clean; }, [&] { clean = clean_; });
}

// Clicks on any other control return false and are left to the base screen.
bool DeleteAllPanel::OnClick(const std::string& control) {
    if (control != "Btn_borrartodas") return false;
    DeleteAll();
    return true;
}

void DeleteAllPanel::VNDspMnu(const std::string& id) {
    if (id == "BorrarTodas") {
        RunHandler([this] { DeleteAll(); });
        return;
    }
    Screen::VNDspMnu(id);
}

// A database error while reading the stored password is reported and ends the action before any
// password is asked. A cancelled dialog ends it silently, and a wrong password only informs, so
// the panel stays open. Only a result of "si" reports success and closes the panel; any other
// result reports failure and leaves the panel open for another try.
void DeleteAllPanel::DeleteAll() {
    Database& db = ProgramDatabase();
    std::string stored;
    try {
        // The password of the last row is the one in force.
        stored = admin_password::LastRowHash(db);
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
        return;
    }
    std::string answer;
    ScreenInstance<InputDialog>().VNObjDsp(kAskPassword, 1, answer);
    if (admin_password::Cancelled(answer)) return;
    if (!admin_password::Matches(stored, answer)) {
        MsgBox(kMsgWrongPassword, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    std::string result;
    // Reached only after the password matched; clean_ decides whether agents and persons are
    // deleted as well.
    declarations_reset::Execute(db, clean_, result);
    if (result == "si") {
        MsgBox(kMsgDone, MsgButtons::Ok, MsgIcon::Information);
        CloseRequested = true;
    } else {
        MsgBox(kMsgFailed, MsgButtons::Ok, MsgIcon::Information);
    }
}

}  // namespace kodavi
