/*
 * A yes/no dialog with a message label and accept and cancel buttons. VNObjDsp runs the screen
 * through Envelope: the first callback stores the message, which Start puts in the label, and the
 * second copies the answer out. The accept button or the menu entry "Aceptar" sets "T", and cancel
 * or "Cancelar" sets "F"; each also sets CloseRequested. AskYesNoDialog counts only "T" as a yes.
 */
#include "runtime/screens/wdialogo.h"

#include "runtime/screens/screen_host.h"
#include "runtime/menus/vn_menu_bar.h"

namespace kodavi {

WDIALOGO::WDIALOGO() : Screen("WDIALOGO", ScreenKind::Dialog) {}

const ViewDef& WDIALOGO::View() const {
    // Built once, on the first call, and shared by every instance.
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Atención!!";
        v.width = 4875;
        v.height = 2670;
        v.border = BorderStyle::FixedSingle;
        v.icon = "Imagenes\\Folder.ico";
        v.background = "Imagenes\\Dialogo1.jpg";
        v.backColor = Rgb(31, 105, 146);
        v.controls = {
            {.name = "lbl5", .kind = ControlKind::Label, .caption = "Mensaje", .left = 270,
             .top = 120, .width = 1200, .height = 255, .transparent = true,
             .foreColor = Rgb(255, 255, 0)},
            {.name = "Txtmsg", .kind = ControlKind::Label, .left = 345, .top = 810,
             .width = 4185, .height = 825, .transparent = true, .align = Align::Center,
             .foreColor = Rgb(255, 255, 255)},
            {.name = "Btn_enter", .kind = ControlKind::Button, .left = 2010, .top = 2175,
             .width = 1365, .height = 315, .tabIndex = 0, .image = "Imagenes\\btnAceptar.jpg",
             .tooltip = "Aceptar"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .left = 3375, .top = 2175,
             .width = 1365, .height = 315, .tabIndex = 1,
             .image = "Imagenes\\btnCancelar.jpg", .tooltip = "Cancelar"},
        };
        return v;
    }();
    return view;
}

int16_t WDIALOGO::VNObjDsp(const std::string& frAV5Mensaje, std::string& frAV7SN) {
    return Envelope([&] { message_ = frAV5Mensaje; }, [&] { frAV7SN = answer_; });
}

// Empties the message and the answer; answer_ stays empty unless a button or a menu entry sets it.
void WDIALOGO::vn_Init_all() {
    message_.clear();
    answer_.clear();
}

void WDIALOGO::Start() { SetText("Txtmsg", message_); }

// Only records the choice; the close follows from CloseRequested.
void WDIALOGO::Answer(const std::string& answer) {
    answer_ = answer;
    CloseRequested = true;
}

bool WDIALOGO::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        Answer("T");
        return true;
    }
    if (control == "Btn_cancel") {
        Answer("F");
        return true;
    }
    return false;
}

// Returns true for every key, so the dialog consumes all of them.
bool WDIALOGO::OnKeyDown(int keyCode, int shift) {
    // Enter without Shift refreshes the screen instead of answering; Escape unloads and leaves
    // answer_ as it was.
    if (keyCode == keys::Enter && (shift & keys::ShiftMask) == 0) {
        Vn_Enter_exec();
        return true;
    }
    if (keyCode == keys::Escape) {
        Unload(UnloadMode::Code);
        return true;
    }
    return true;  // no other key means anything here
}

void WDIALOGO::Vn_Enter_exec() { Host().RefreshScreen(*this); }

// Menu index 4 refreshes the dialog inside RunHandler; every other index uses the base behaviour.
void WDIALOGO::VNMoveMnu(int index) {
    if (index == 4) {
        RunHandler([this] { Host().RefreshScreen(*this); });
        return;
    }
    Screen::VNMoveMnu(index);
}

void WDIALOGO::VNDspMnu(const std::string& id) {
    // The dialog answers its own two entries, then the screen that receives
    // the menu bar's events (the one beneath: the dialog never takes that
    // role) sees the command as well.
    Screen* beneath = AppMenuBar().EventsForm();
    RunHandler([&] {
        if (id == "Aceptar") Answer("T");
        else if (id == "Cancelar") Answer("F");
    });
    // Forwarded only when a screen beneath exists, it is not this dialog and the id is not empty.
    if (beneath && beneath != this && !id.empty()) beneath->VNDspMnu(id);
}

bool AskYesNoDialog(const std::string& question) {
    std::string answer;
    // answer starts empty and stays empty unless VNObjDsp's second callback copies a value into
    // it.
    ScreenInstance<WDIALOGO>().VNObjDsp(question, answer);
    return answer == "T";
}

}  // namespace kodavi
