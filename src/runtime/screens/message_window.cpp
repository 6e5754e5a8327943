/*
 * Builds a dialog that shows one message in a centred label under a single default button.
 * VNObjDsp stores the text inside the screen's envelope, Start copies it into the label once the
 * view exists, and the button, Enter and Escape each close the window by setting CloseRequested.
 */
#include "runtime/screens/message_window.h"

#include "runtime/screens/screen_host.h"

namespace kodavi {

MessageWindow::MessageWindow() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& MessageWindow::View() const {
    // The view is built once, on the first call, and shared by every instance.
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Mensaje del Sistema";
        v.width = 6600;
        v.height = 2115;
        v.border = BorderStyle::FixedDialog;
        v.background = "imagenes\\Maestros.jpg";
        v.backColor = Rgb(31, 105, 146);
        v.controls = {
            {.name = "Lbl_mensaje", .kind = ControlKind::Label, .left = 90, .top = 480,
             .width = 6480, .height = 945, .transparent = true, .align = Align::Center,
             .font = "MS Sans Serif", .fontSize = 8.25, .foreColor = Rgb(255, 255, 255)},
            {.name = "Btn_enter", .kind = ControlKind::Button, .left = 4905, .top = 1695,
             .width = 1425, .height = 300, .tabIndex = 0, .isDefault = true,
             .image = "Imagenes\\btnAceptar.jpg", .tooltip = "Aceptar"},
        };
        return v;
    }();
    return view;
}

int16_t MessageWindow::VNObjDsp(std::string& frAV5Mensaje) {
    // The text is copied in before the envelope runs the screen, so Start has it when it fills the
    // label; the lambda only reads the caller's string.
    return Envelope([&] { message_ = frAV5Mensaje; });
}

void MessageWindow::Start() { SetText("Lbl_mensaje", message_); }

bool MessageWindow::OnClick(const std::string& control) {
    if (control != "Btn_enter") return false;
    CloseRequested = true;
    return true;
}

void MessageWindow::Vn_Enter_exec() { CloseRequested = true; }

void MessageWindow::VNMoveMnu(int index) {
    // Menu entry 4 redraws this window through the host; every other entry goes to the base
    // handler.
    if (index == 4) {
        RunHandler([this] { Host().RefreshScreen(*this); });
        return;
    }
    Screen::VNMoveMnu(index);
}

bool MessageWindow::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Escape) {
        Screen::OnKeyDown(keyCode, shift);
        CloseRequested = true;
        return true;
    }
    return Screen::OnKeyDown(keyCode, shift);
}

}  // namespace kodavi
