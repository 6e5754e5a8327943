/*
 * Shows the "Ingrese el valor:" dialog and returns the typed text through VNObjDsp's output
 * string. VNObjDsp stores the prompt and password flag for Start, which fills the label, masks and
 * colours the text box and clears it. Each change copies the box into typed_. Confirm, reached
 * through the Enter button or Vn_Enter_exec, moves typed_ into answer_ and asks to close. OnUnload
 * turns an answer that is empty or only blanks into "exit", and VNObjDsp's second step copies
 * answer_ out.
 */
#include "runtime/screens/input_dialog.h"

#include "runtime/screens/screen_host.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {
// Serves both as the text box's background and, in password mode, as its text colour.
constexpr uint32_t kBoxColour = Rgb(1, 105, 135);
constexpr uint32_t kYellow = Rgb(255, 255, 0);

}  // namespace

InputDialog::InputDialog() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& InputDialog::View() const {
    // The view is built once, on first use, in a function-local static and shared by every dialog
    // after that.
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Ingrese el valor:";
        v.width = 4860;
        v.height = 2280;
        v.border = BorderStyle::FixedDialog;
        v.icon = "Imagenes\\Folder.ico";
        v.background = "Imagenes\\InputBox.jpg";
        v.backColor = Rgb(31, 105, 146);
        v.controls = {
            {.name = "Txtmsg", .kind = ControlKind::Label, .left = 360, .top = 510,
             .width = 4140, .height = 570, .transparent = true, .align = Align::Center,
             .foreColor = Rgb(255, 255, 255)},
            {.name = "edtVNVImp", .kind = ControlKind::TextBox, .left = 330, .top = 1275,
             .width = 4215, .height = 360, .tabIndex = 0, .maxLength = 40, .border = false,
             .align = Align::Center, .font = "Courier New", .fontSize = 9,
             .foreColor = kYellow, .backColor = kBoxColour},
            {.name = "Btn_enter", .kind = ControlKind::Button, .left = 2115, .top = 1920,
             .width = 1335, .height = 300, .tabIndex = 1, .isDefault = true,
             .image = "Imagenes\\btnAceptar.jpg", .tooltip = "Aceptar"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .left = 3450, .top = 1920,
             .width = 1335, .height = 300, .tabIndex = 2, .isCancel = true,
             .image = "Imagenes\\btnCancelar.jpg", .tooltip = "Cancelar"},
            {.name = "Txtmensaje", .kind = ControlKind::Label, .left = 360, .top = 1680,
             .width = 1600, .height = 225, .transparent = true, .bold = true,
             .foreColor = kYellow},
        };
        return v;
    }();
    return view;
}

// Hands Envelope two steps: one stores the prompt and flag before the dialog shows, the other
// copies answer_ into frAV8Valor. The result is whatever Envelope returns.
int16_t InputDialog::VNObjDsp(const std::string& frVn_msg, int frAV11Passwo,
                         std::string& frAV8Valor) {
    return Envelope(
        [&] {
            prompt_ = frVn_msg;
            password_ = frAV11Passwo;
        },
        [&] { frAV8Valor = answer_; });
}

// Clears all four fields, so an answer from an earlier showing cannot leak into this one.
void InputDialog::vn_Init_all() {
    prompt_.clear();
    password_ = 0;
    typed_.clear();
    answer_.clear();
}

void InputDialog::Start() {
    SetText("Txtmsg", TrimBlanks(prompt_));
    // Only exactly 1 hides the text; 0, 2 or any other value leaves it visible.
    const bool hidden = password_ == 1;
    SetMasked("edtVNVImp", hidden);
    // In password mode the text takes the colour of the box: not even the
    // masking characters show.
    SetForeColor("edtVNVImp", hidden ? kBoxColour : kYellow);
    SetText("edtVNVImp", "");
    SetFocusTo({"edtVNVImp"});
}

// typed_ keeps the text exactly as typed, trailing blanks included; that text becomes the answer.
void InputDialog::OnChange(const std::string& control) {
    if (control == "edtVNVImp") typed_ = Text("edtVNVImp");
}

void InputDialog::OnLostFocus(const std::string& control) {
    // Only the box is redisplayed without trailing blanks; typed_ itself is not changed here.
    if (control == "edtVNVImp") SetText("edtVNVImp", TrimTrailingBlanks(typed_));
}

void InputDialog::Confirm() {
    answer_ = typed_;
    CloseRequested = true;
}

// Returning false for every other control, Btn_cancel included, leaves them to the base handling.
bool InputDialog::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        Confirm();
        return true;
    }
    return false;  // Btn_cancel: the standard unload, the answer stays empty
}

void InputDialog::Vn_Enter_exec() { Confirm(); }

// Menu entry 4 refreshes this screen through the host inside RunHandler; every other index goes to
// the base class.
void InputDialog::VNMoveMnu(int index) {
    if (index == 4) {
        RunHandler([this] { Host().RefreshScreen(*this); });
        return;
    }
    Screen::VNMoveMnu(index);
}

void InputDialog::OnUnload() {
    // The check trims first, so "   " becomes "exit", while "  a  " is kept with its blanks. A
    // cancel never sets answer_, so it also gives "exit".
    if (TrimTrailingBlanks(answer_).empty()) answer_ = "exit";
}

}  // namespace kodavi
