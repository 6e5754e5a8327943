/*
 * Implements the property dialog. The partida is typed as six digits in a text box and copied into
 * a hidden numeric field. Four amounts are checked as each field is left: negatives, and
 * certificate values over 9999999999, are reset to zero. Accepting rereads the focused field,
 * checks the partida again and requires every value to be above zero before setting the flag to
 * "F". VNObjDsp stores the deed value before the screen runs and, after it closes, hands back the
 * flag, plus the five amounts on acceptance only.
 */
#include "acts/property_dialog.h"

#include <cctype>

#include "runtime/system/msgbox.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

constexpr const char* kNegative = "No se admiten valores negativos";

// True only for exactly six ASCII digits; the caller trims first. "001234" passes, while "12345",
// "12 345" and "-12345" fail.
bool SixDigits(const std::string& t) {
    if (t.size() != 6) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

PropertyDialog::PropertyDialog() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& PropertyDialog::View() const {
    // The layout is built once, on first use, and every instance shares it.
    static const ViewDef view = [] {
        constexpr uint32_t kWhite = Rgb(255, 255, 255);
        ViewDef v{.caption = "Carga Inmuebles", .width = 6000, .height = 3900,
                  .icon = "Imagenes\\Folder.ico", .background = "Imagenes\\MsgBox.jpg",
                  .backColor = Rgb(48, 105, 139)};
        const auto label = [&](const char* name, const char* caption, int left, int top,
                               int width) {
            v.controls.push_back({.name = name, .kind = ControlKind::Label, .caption = caption,
                                  .left = left, .top = top + 30, .width = width, .height = 240,
                                  .transparent = true, .wordWrap = false, .bold = true,
                                  .foreColor = kWhite});
        };
        // maxLength is the digit count plus three. For example, the 14-digit valuation allows 17
        // characters.
        const auto number = [&](const char* name, int left, int top, int tab, int digits,
                                int decimals, const char* picture) {
            v.controls.push_back({.name = name, .kind = ControlKind::TextBox, .left = left,
                                  .top = top, .width = 1900, .height = 300, .tabIndex = tab,
                                  .maxLength = digits + 3, .type = InputType::Currency,
                                  .digits = digits, .decimals = decimals, .picture = picture,
                                  .align = Align::Right, .font = "Courier New", .fontSize = 9});
        };
        label("lblPartida", "* Nro. Partida", 240, 240, 1800);
        v.controls.push_back({.name = kPartidaText, .kind = ControlKind::TextBox, .left = 2300,
                              .top = 240, .width = 1200, .height = 300, .tabIndex = 0,
                              .maxLength = 6, .align = Align::Right, .font = "Courier New",
                              .fontSize = 9});
        // The numeric partida sits under the text box and is never shown.
        number(kPartida, 2300, 240, -1, 10, 0, "#########0;-########0");
        v.controls.back().visible = false;
        v.controls.push_back({.name = "fraCatastral", .kind = ControlKind::Frame,
                              .caption = "Certificado Catastral", .left = 120, .top = 660,
                              .width = 5760, .height = 660, .transparent = true, .bold = true,
                              .foreColor = kWhite});
        label("lblCertificado", "* Control", 240, 900, 1800);
        // The box allows 12 digits, more than the ten that the check on leaving accepts.
        number(kCertificado, 2300, 900, 1, 12, 0, "#####0;-####0");
        label("lblValuacion", "* Valuación Especial", 240, 1440, 2000);
        number(kValuacion, 2300, 1440, 2, 14, 2, "########0.00;-#######0.00");
        v.controls.push_back({.name = "fraORV", .kind = ControlKind::Frame,
                              .caption = "Certificado ORV", .left = 120, .top = 1860,
                              .width = 5760, .height = 1100, .transparent = true, .bold = true,
                              .foreColor = kWhite});
        label("lblCertLib", "* Informe de Deuda", 240, 2100, 2000);
        number(kCertLib, 2300, 2100, 3, 10, 0, "#########0;-########0");
        label("lblNControl", "* Control", 240, 2520, 2000);
        number(kNControl, 2300, 2520, 4, 10, 0, "#########0;-########0");
        label("lblObligatorios", "* Obligatorios", 240, 3300, 1600);
        v.controls.push_back({.name = "Btn_enter", .kind = ControlKind::Button,
                              .caption = "Aceptar", .left = 3000, .top = 3360, .width = 1335,
                              .height = 345, .tabIndex = 5, .isDefault = true,
                              .image = "Imagenes\\btnAceptar.jpg"});
        v.controls.push_back({.name = "Btn_cancel", .kind = ControlKind::Button,
                              .caption = "Cancelar", .left = 4440, .top = 3360, .width = 1335,
                              .height = 345, .tabIndex = 6, .image = "Imagenes\\btnCancelar.jpg"});
        return v;
    }();
    return view;
}

int16_t PropertyDialog::VNObjDsp(std::string& cancel, Money& partida, Money& certificado,
                                  Money& certLib, Money& valuacion, int16_t deedValue,
                                  Money& nControl) {
    // Only the deed value goes in. The amounts are written only when the flag is "F", so on
    // Cancelar or Escape the caller keeps its own amounts, while cancel still receives "T" or an
    // empty string.
    return Envelope([&] { deedValue_ = deedValue; },
                    [&] {
                        cancel = cancel_;
                        if (cancel_ != "F") return;
                        partida = partida_;
                        certificado = certificado_;
                        certLib = certLib_;
                        valuacion = valuacion_;
                        nControl = nControl_;
                    });
}

void PropertyDialog::vn_Init_all() {
    cancel_.clear();
    // The chained assignment sets all five amounts to zero.
    partida_ = certificado_ = certLib_ = valuacion_ = nControl_ = Money();
    deedValue_ = 0;
}

void PropertyDialog::Start() {
    SetText(kPartidaText, "");
    // Each numeric box shows a zero amount in its own picture, read from the view definition so
    // the formats stay with the layout.
    for (const char* c : {kPartida, kCertificado, kValuacion, kCertLib, kNControl}) {
        const ControlDef* def = View().Find(c);
        SetText(c, field_text::FormatNumber(Money(), def->picture));
    }
    // Focus starts on the visible partida text box.
    SetFocusTo({kPartidaText});
}

// Checks the partida text; true when it holds a partida (which then is the
// numeric partida).
bool PropertyDialog::PartidaValid(bool showMessage) {
    // Blanks around the text are dropped first, so " 123456 " is accepted.
    const std::string t = TrimBlanks(Text(kPartidaText));
    if (!SixDigits(t)) {
        if (showMessage)
            MsgBox("El campo partida debe ser numérico y de seis dígitos", MsgButtons::Ok,
                   MsgIcon::Information);
        return false;
    }
    // Six checked digits always fit in stoll, so it cannot throw here. Leading zeros drop:
    // "000042" gives 42, and "000000" gives zero.
    const Money value = Money::fromInt(std::stoll(t));
    if (value.isZero()) {
        if (showMessage)
            MsgBox("El campo partida debe ser numérico y no se admiten valores en cero ni "
                   "negativos",
                   MsgButtons::Ok, MsgIcon::Information);
        // A zero partida also clears the box, whereas a malformed one is left as typed for
        // correction.
        SetText(kPartidaText, "");
        return false;
    }
    // partida_ changes only on success, so a failed check leaves the earlier partida in the
    // member.
    partida_ = value;
    SetText(kPartida, field_text::FormatNumber(partida_, "#########0;-########0"));
    return true;
}

void PropertyDialog::OnLostFocus(const std::string& control) {
    if (control == kPartidaText) {
        // Passing through the empty box (to the cancel button, say) is no
        // error: the confirmation asks for every mandatory value.
        if (TrimBlanks(Text(kPartidaText)).empty()) return;
        // A non-empty invalid partida shows its message and pulls focus back to the box.
        if (!PartidaValid(true)) FocusControl(kPartidaText);
        return;
    }
    // Maps the control being left to its member. Every other control, including the hidden
    // partida, is ignored.
    Money* field = control == kCertificado ? &certificado_
                   : control == kValuacion ? &valuacion_
                   : control == kCertLib   ? &certLib_
                   : control == kNControl  ? &nControl_
                                           : nullptr;
    if (!field) return;
    const ControlDef* def = View().Find(control);
    // The text is parsed with the box's own digits and decimals, so the limits follow the layout.
    Money v = form_helpers::ValCurrency(Text(control), def->digits, def->decimals);
    // A negative value is reported, stored as zero and refocused. For example, -5 typed in the
    // valuation leaves valuacion_ at zero.
    if (v < Money()) {
        MsgBox(kNegative, MsgButtons::Ok, MsgIcon::Information);
        v = Money();
        FocusControl(control);
    } else if (control == kCertificado && v > Money::fromInt(9999999999LL)) {
        MsgBox("No se admiten valores mayores a 9999999999", MsgButtons::Ok, MsgIcon::Information);
        v = Money();
        FocusControl(control);
    }
    *field = v;
    // The box is rewritten in every case, so it always shows the value actually stored, in its
    // picture.
    SetText(control, field_text::FormatNumber(v, def->picture));
}

void PropertyDialog::Vn_Enter_exec() {
    // The field being edited is read and checked first.
    const std::string focused = FocusedControl();
    // The partida box is skipped here, because PartidaValid below checks it together with its own
    // message.
    if (!focused.empty() && focused != kPartidaText) OnLostFocus(focused);
    // The partida on screen is the one returned: an edit that no longer
    // holds a partida is not confirmed with an earlier value.
    const bool partidaOk = PartidaValid(focused == kPartidaText);
    // With the partida box focused, a bad partida keeps focus there and stops before the second
    // message.
    if (!partidaOk && focused == kPartidaText) {
        FocusControl(kPartidaText);
        return;
    }
    // Every amount must be above zero, so a zero left by a rejected negative also blocks
    // acceptance.
    if (!partidaOk || certificado_ <= Money() || certLib_ <= Money() || partida_ <= Money() ||
        valuacion_ <= Money() || nControl_ <= Money()) {
        MsgBox("Debe completar los campos obligatorios (*) para poder continuar, no se admiten "
               "datos menores o igual que cero",
               MsgButtons::Ok, MsgIcon::Information);
        SetFocusTo({kPartida});
        return;
    }
    // The flag is set only after every check passes; VNObjDsp then copies the amounts out.
    cancel_ = "F";
    CloseRequested = true;
}

bool PropertyDialog::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        // The button goes through exactly the same checks as Enter.
        Vn_Enter_exec();
        return true;
    }
    if (control == "Btn_cancel") {
        // The caller receives "T" but keeps its own amounts, because VNObjDsp writes them only on
        // "F".
        cancel_ = "T";
        CloseRequested = true;
        return true;
    }
    return false;
}

void PropertyDialog::VNDspMnu(const std::string& id) {
    // The "Cancela" menu command acts like the Cancelar button, run through RunHandler. Every
    // other command goes to the base screen.
    if (id == "Cancela") {
        RunHandler([this] { OnClick("Btn_cancel"); });
        return;
    }
    Screen::VNDspMnu(id);
}

bool PropertyDialog::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Escape) {
        CloseRequested = true;  // closed without an answer: the flag stays empty
        return true;
    }
    return Screen::OnKeyDown(keyCode, shift);
}

}  // namespace kodavi
