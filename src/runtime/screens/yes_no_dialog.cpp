#include "runtime/screens/yes_no_dialog.h"

#include "runtime/screens/screen_host.h"
#include "runtime/menus/menu_bar_model.h"

namespace kodavi {

YesNoDialog::YesNoDialog() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& YesNoDialog::View() const {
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

int16_t YesNoDialog::VNObjDsp(const std::string& frAV5Mensaje, std::string& frAV7SN) {
    return Ask(frAV5Mensaje, frAV7SN, YesNoFocus::Accept);
}

int16_t YesNoDialog::Ask(const std::string& question, std::string& answer, YesNoFocus focus) {
    return Envelope(
        [&] {
            message_ = question;
            focus_ = focus;
        },
        [&] { answer = answer_; });
}

void YesNoDialog::vn_Init_all() {
    message_.clear();
    answer_.clear();
    focus_ = YesNoFocus::Accept;
}

void YesNoDialog::Start() { SetText("Txtmsg", message_); }

void YesNoDialog::OnShown() {
    if (focus_ == YesNoFocus::Cancel) FocusControl("Btn_cancel");
}

void YesNoDialog::Answer(const std::string& answer) {
    answer_ = answer;
    CloseRequested = true;
}

bool YesNoDialog::OnClick(const std::string& control) {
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

bool YesNoDialog::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Enter && (shift & keys::ShiftMask) == 0) {
        // Enter chooses the button that has the focus, as a click would.
        if (FocusedControl() == "Btn_enter") Answer("T");
        else if (FocusedControl() == "Btn_cancel") Answer("F");
        else Vn_Enter_exec();
        return true;
    }
    if (keyCode == keys::Escape) {
        Unload(UnloadMode::Code);
        return true;
    }
    return true;  // no other key means anything here
}

void YesNoDialog::Vn_Enter_exec() { Host().RefreshScreen(*this); }

void YesNoDialog::VNMoveMnu(int index) {
    if (index == 4) {
        RunHandler([this] { Host().RefreshScreen(*this); });
        return;
    }
    Screen::VNMoveMnu(index);
}

void YesNoDialog::VNDspMnu(const std::string& id) {
    // The dialog answers its own two entries, then the screen that receives
    // the menu bar's events (the one beneath: the dialog never takes that
    // role) sees the command as well. While the question is still up, the
    // command was picked under it and runs there as it always has, whatever
    // the screen beneath is doing (its start may be what asked). Once the
    // menu's answer has closed the dialog, the command would arrive inside
    // the rule that asked: it goes as that screen's own action, dropped
    // while the rule runs.
    Screen* beneath = AppMenuBar().EventsForm();
    RunHandler([&] {
        if (id == "Aceptar") Answer("T");
        else if (id == "Cancelar") Answer("F");
    });
    if (!beneath || beneath == this || id.empty()) return;
    if (Loaded() && !DoneEvent) {
        beneath->VNDspMnu(id);
    } else {
        beneath->UserMenu(id);
    }
}

bool AskYesNoDialog(const std::string& question, YesNoFocus focus) {
    std::string answer;
    ScreenInstance<YesNoDialog>().Ask(question, answer, focus);
    return answer == "T";
}

}  // namespace kodavi
