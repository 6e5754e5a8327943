/*
 * Defines the parameters maintenance window, where one table of field specifications drives both
 * the control-to-column list handed to BrowsingEntryScreen and the layout built once in View().
 * Start opens the window only when the typed password matches the shown row's administrator
 * password, then re-reads that row so the key is validated before anything is typed. Focus-leave
 * handlers remember the last acceptable period and date values, and Rule puts them back when it
 * refuses an entry. After writes, refused deletes and clicks, the key box is locked again;
 * capitals fields are forced to upper case, and the navigation buttons are ignored.
 */
#include "parameters/parameters_editor.h"

#include <QString>

#include "parameters/admin_password.h"
#include "parameters/parameters_prompt.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/screens/input_dialog.h"

namespace kodavi {

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Key and Short become Short inputs and Money becomes Currency; Date and DateTime both become Date
// inputs, and Shown is only locked. Text, Caps and Secret get no input type in View(), so Caps is
// handled in OnChange and Secret in Start and SecretToStore.
enum class Kind { Key, Money, Short, Text, Caps, DateTime, Date, Secret, Shown };

struct FieldSpec {
    const char* label;
    const char* control;
    const char* column;
    Kind kind;
    int length;    // characters that can be typed
    int digits;    // Money: the whole length for the reader; Short: digits
    int decimals;
    const char* picture;
    int row;       // 1-based row of the layout
    // Place 0 uses the defaults in View(), 3 keeps the left label but narrows the box, and 4 and 5
    // move label and box further right on the same row.
    int place;     // 0 left column, 1 right column, 2 wide, 3..5 three side by side
};

constexpr const char* kP72 = "######0.00;-#####0.00";
constexpr const char* kP92 = "###,###,##0.00;-##,###,##0.00";
constexpr const char* kP112 = "########0.00;-#######0.00";
constexpr const char* kP63 = "#####0.000;-####0.000";
constexpr const char* kP4 = "###0;-##0";

// The fields in tab and validation order (field 1 is the key).
const FieldSpec kFields[] = {
    {"Parametros Id", "edtVNA153", "ParametrosId", Kind::Key, 4, 4, 0, kP4, 1, 0},
    {"Tasa Mínimo", "edtVNA300", "ParametrosTasaMinimo", Kind::Money, 10, 10, 2, kP72, 1, 1},
    {"Agente Seleccionado", "edtVNA142", "ParametrosAgente", Kind::Money, 11, 11, 0,
     "######00000;-#####00000", 2, 0},
    {"Impuesto Mínimo", "edtVNA301", "ParametrosActoMinimo", Kind::Money, 10, 10, 2, kP72, 2, 1},
    {"Parametros Moneda", "edtVNA259", "ParametrosMoneda", Kind::Money, 14, 12, 2, kP92, 3, 0},
    {"Máx C. Vta. c/Mutuo", "edtVNA626", "ParametrosExentoMax", Kind::Money, 14, 14, 2, kP112, 3, 1},
    {"Valor Máximo Colegio", "edtVNA630", "ParametrosColegioMax", Kind::Money, 14, 14, 2, kP112, 4, 1},
    {"Cotización Seleccionada", "edtVNA143", "ParametrosCotizacion", Kind::Money, 14, 12, 2, kP92, 4, 0},
    {"Código Activación NUVIL", "edtVNA144", "ParametrosAlicuota", Kind::Money, 14, 14, 2, kP112, 5, 0},
    {"Maximo Fijo ", "edtVNA629", "ParametrosFijoEscMax", Kind::Money, 14, 14, 2, kP112, 5, 1},
    {"Tasa Seleccionada", "edtVNA145", "ParametrosTasa", Kind::Money, 14, 14, 2, kP112, 6, 0},
    {"Mínimo Fijo ", "edtVNA627", "ParametrosFijoEscMin", Kind::Money, 14, 14, 2, kP112, 6, 1},
    {"Programa Versión", "edtVNA243", "ParametrosVersion", Kind::Text, 2, 0, 0, "", 7, 0},
    {"Aporte Esc. sin Valor", "edtVNA628", "ParametrosFijoEscSV", Kind::Money, 14, 14, 2, kP112, 7, 1},
    {"Programa Sub Versión", "edtVNA244", "ParametrosSubVersion", Kind::Text, 4, 0, 0, "", 8, 0},
    {"% Escribanos Inc F", "edtVNA152", "ParametrosPorcEscribanos", Kind::Money, 10, 10, 3, kP63, 8, 1},
    {"Programa Build", "edtVNA245", "ParametrosBuild", Kind::Text, 4, 0, 0, "", 9, 0},
    {"% Escribanos Inc G", "edtVNA631", "ParametrosPorcEscribanosG", Kind::Money, 10, 10, 3, kP63, 9, 1},
    {"Ultima Fecha/Hora de Carga", "edtVNA248", "ParametrosFechaHora", Kind::DateTime, 14, 0, 0,
     "dd/mm/yy hh:nn", 10, 0},
    {"Período Presentación en Días", "edtVNA146", "ParametrosPeriodo", Kind::Short, 4, 4, 0, kP4, 10, 1},
    {"Fecha de los parámetros", "edtVNA149", "ParametrosParmFecha", Kind::Date, 10, 0, 0,
     "dd/mm/yy", 11, 0},
    {"Período Presentación Doc.", "edtVNA422", "ParametrosPeriodoDoc", Kind::Short, 4, 4, 0, kP4, 11, 1},
    {"Password Administrador", "edtVNA452", "ParametrosPwdAdmin", Kind::Secret, 20, 0, 0, "", 12, 0},
    {"Cantidad de Items", "edtVNA151", "ParametrosCantItems", Kind::Short, 4, 4, 0, kP4, 13, 0},
    {"Parametros Parm Check", "edtVNA150", "ParametrosParmCheck", Kind::Text, 254, 0, 0, "", 13, 1},
    {"Parámetros Imagenes", "edtVNA256", "ParametrosImagenes", Kind::Text, 140, 0, 0, "", 14, 2},
    {"Mail escribano:", "edtVNA447", "ParametrosMail", Kind::Caps, 70, 0, 0, "", 15, 2},
    {"IP Servidor:", "edtVNA448", "ParametrosServidor", Kind::Caps, 70, 0, 0, "", 16, 3},
    {"Cuenta Fiscorra", "edtVNA450", "ParametrosCuenta", Kind::Caps, 70, 0, 0, "", 16, 4},
    {"Correo Fiscorra", "edtVNA449", "ParametrosMailRts", Kind::Caps, 70, 0, 0, "", 17, 2},
    {"Parámetros Versión", "edtVNA632", "ParametrosVersionDat", Kind::Text, 8, 0, 0, "", 18, 0},
    // Shown masked and locked, written back as read.
    {"Password", "edtVNA451", "ParametrosPwd", Kind::Shown, 20, 0, 0, "", 16, 5},
};

// Pairs each control with its column in kFields order, so the screen's field numbers follow the
// table order, with field 1 being the first entry, the key.
std::vector<EntryField> Fields() {
    std::vector<EntryField> out;
    for (const auto& f : kFields) out.push_back({f.control, f.column});
    return out;
}

// A linear scan of kFields; only entries of kind Caps match, and an unknown control name yields
// false.
bool IsCaps(const std::string& control) {
    for (const auto& f : kFields)
        if (f.kind == Kind::Caps && control == f.control) return true;
    return false;
}

}  // namespace

ParametersEditor::ParametersEditor() : BrowsingEntryScreen(kCode, "PARAMETROS", Fields()) {}

// The layout is built by the lambda on the first call only and then shared by every window.
const ViewDef& ParametersEditor::View() const {
    static const ViewDef v = [] {
        ViewDef d{.caption = "Parametros", .width = 8715, .height = 7770,
                  .background = "imagenes\\Maestros.jpg",
                  .backColor = Rgb(48, 105, 139)};
        constexpr int kRowHeight = 360, kTop = 120;
        int tab = 0;
        for (const auto& f : kFields) {
            // Rows are 360 apart from 120, so row 3 gives 120 + 2 * 360 = 840, and its label sits
            // 45 lower at 885.
            const int top = kTop + (f.row - 1) * kRowHeight;
            // These defaults are place 0; the switch below overrides only what differs, for
            // example place 3 keeps the label at 120 but narrows the box to 1260.
            int labelLeft = 120, labelWidth = 2520, left = 2640, width = 1560;
            switch (f.place) {
                case 1: labelLeft = 4260; labelWidth = 2640; left = 6900; width = 1680; break;
                case 2: width = 5940; break;
                case 3: width = 1260; break;
                case 4: labelLeft = 3960; labelWidth = 1380; left = 5370; width = 1380; break;
                case 5: labelLeft = 6800; labelWidth = 900; left = 7700; width = 880; break;
                default: break;
            }
            if (f.kind == Kind::Text && f.length == 254) width = 1680;
            d.controls.push_back({.name = std::string("lbl") + f.control, .kind = ControlKind::Label,
                                  .caption = f.label, .left = labelLeft, .top = top + 45,
                                  .width = labelWidth, .height = 240, .transparent = true,
                                  .wordWrap = false, .foreColor = kWhite});
            // The tab index follows kFields order, not the visual rows, and the Shown password is
            // left out. Of the 32 entries, 31 take indices 0 to 30, and the buttons then continue
            // from 31.
            ControlDef c{.name = f.control, .kind = ControlKind::TextBox, .left = left, .top = top,
                         .width = width, .height = 315,
                         .tabIndex = f.kind == Kind::Shown ? -1 : tab++, .maxLength = f.length,
                         .picture = f.picture,
                         // Every box but "Parametros Parm Check" is entered with its text selected.
                         .selectOnFocus = f.length != 254};
            switch (f.kind) {
                case Kind::Key: c.type = InputType::Short; c.digits = f.digits; c.enabled = false;
                    c.locked = true; break;
                case Kind::Short: c.type = InputType::Short; c.digits = f.digits;
                    c.align = Align::Right; break;
                case Kind::Money: c.type = InputType::Currency; c.digits = f.digits;
                    c.decimals = f.decimals; c.align = Align::Right; break;
                case Kind::Date:
                case Kind::DateTime: c.type = InputType::Date; break;
                case Kind::Shown: c.locked = true; break;
                default: break;
            }
            d.controls.push_back(c);
        }
        // The buttons continue the same tab counter, so they come after every field in tab order.
        const int buttonsTop = 7170;
        auto button = [&](const char* name, const char* caption, const char* image, int left) {
            return ControlDef{.name = name, .kind = ControlKind::Button, .caption = caption,
                              .left = left, .top = buttonsTop, .width = 1335, .height = 375,
                              .tabIndex = tab++, .image = image};
        };
        ControlDef enter = button("Btn_enter", "Confirmar", "imagenes\\btnConfirmar.jpg", 1560);
        enter.isDefault = true;
        d.controls.push_back(enter);
        d.controls.push_back(button("Btn_delete", "Eliminar", "imagenes\\btnEliminar.jpg", 3000));
        d.controls.push_back(button("Btn_help", "Ayuda", "imagenes\\btnAyuda.jpg", 4440));
        ControlDef cancel = button("Btn_cancel", "Cerrar", "imagenes\\btnCerrar.jpg", 5880);
        cancel.isCancel = true;
        d.controls.push_back(cancel);
        return d;
    }();
    return v;
}

// Called after Start, writes, refused deletes and every click passed to the base screen, so the
// key box ends up disabled and locked after each of them.
void ParametersEditor::LockKey() {
    SetEnabled(kKey, false);
    SetLocked(kKey, true);
}

void ParametersEditor::Start() {
    // Both flags are cleared first so that a bad date left from an earlier session cannot make
    // Rule refuse the first confirm.
    dateError_[0] = dateError_[1] = false;
    BrowsingEntryScreen::Start();  // the first row, or blank in insert
    // A base start that asks to close skips the password prompt entirely.
    if (CloseRequested) return;
    SetMasked(kPwdAdmin, true);
    SetLocked(kPwdAdmin, true);
    SetMasked(kPwd, true);
    SetLocked(kPwd, true);
    LockKey();
    // The first row's administrator password (none without a row) opens the
    // window; anything else closes it unseen and without a word.
    const std::string stored = RecordValue(kPwdAdminField).toText();
    std::string answer;
    ScreenInstance<InputDialog>().VNObjDsp(kAskPassword, 1, answer);
    if (!admin_password::Matches(stored, answer)) {
        CloseRequested = true;
        return;
    }
    ReadShownRow();
}

void ParametersEditor::ReadShownRow() {
    // The key cannot be entered, so its validation runs as the first data
    // field takes the focus: the row is read again (a row added just now
    // comes back in update) before anything is typed, and what is typed
    // next is kept.
    if (Level() != 1) return;
    ValidateField(1);
    SetNextToValidate(2);
}

// The administrator password is never stored as typed: its hash is stored instead, whatever field
// number is passed.
Value ParametersEditor::SecretToStore(int /*field*/, const std::string& typed) const {
    return Value(admin_password::HashOf(typed));
}

void ParametersEditor::OnLostFocus(const std::string& control) {
    const int field = FieldOf(control);
    // The held period is replaced only by a non-negative value, so Rule can restore the last good
    // one. For example, with 30 held, leaving the box with -5 keeps 30.
    if (field == kPeriodo || field == kPeriodoDoc) {
        Value& held = heldPeriod_[field == kPeriodo ? 0 : 1];
        if (Var(field).toInt() >= 0) held = Var(field);
    }
    if (field == kFechaHora || field == kParmFecha) {
        std::string picture = field == kFechaHora ? "dd/mm/yy hh:nn" : "dd/mm/yy";
        bool error = false;
        const std::string text = Text(control);
        // Only the error flag is used here; the converted date is discarded.
        field_text::CharToDate(text, picture, error);
        const int i = field == kFechaHora ? 0 : 1;
        // Left backwards, bad text is not checked yet; while it stays, the
        // field holds the empty date it read as, so a second leave keeps the
        // date held before the first.
        const bool holdsBadText = dateError_[i];
        // Text made only of spaces is not an error: for "   " find_first_not_of returns npos, so
        // the flag stays false.
        dateError_[i] = error && text.find_first_not_of(' ') != std::string::npos;
        // The date is captured only when bad text first appears, so a later leave with the field
        // already holding the empty date does not overwrite it.
        if (dateError_[i] && !holdsBadText) heldDate_[i] = Var(field);
    }
    BrowsingEntryScreen::OnLostFocus(control);
}

bool ParametersEditor::Rule(int field) {
    // Returning false refuses the field, after the message has been shown and the held value put
    // back.
    if (field == kPeriodo || field == kPeriodoDoc) {
        // A due date is counted forward from the deed: a negative period
        // would put it before the deed.
        if (Var(field).toInt() >= 0) return true;
        MsgBox(kMsgNegative, MsgButtons::Ok, MsgIcon::Information);
        SetVar(field, heldPeriod_[field == kPeriodo ? 0 : 1]);
        return false;
    }
    if (field != kFechaHora && field != kParmFecha) return true;
    const int i = field == kFechaHora ? 0 : 1;
    if (dateError_[i]) {
        // The flag is cleared so that the message appears once per bad entry; the next check then
        // sees the restored date.
        dateError_[i] = false;
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Parametros");
        // The text read as the empty date: the box gets back the date it
        // held, so a second confirm cannot store the empty date instead.
        SetVar(field, heldDate_[i]);
        return false;
    }
    const Date d = Var(field).toDate();
    // Nothing before the empty date (01/01/0100) can be stored.
    if (!(d == Date()) && d < Date()) {
        MsgBox(field == kFechaHora ? "Campo Ultima Fecha/Hora de Carga fuera de rango"
                                   : "Campo Fecha de los parametros fuera de rango",
               MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

void ParametersEditor::AfterWrite(Mode written) {
    // The base handling runs first; the key is then locked and the row read again, so a row just
    // added comes back in update.
    BrowsingEntryScreen::AfterWrite(written);
    LockKey();
    ReadShownRow();
}

void ParametersEditor::DeleteNotDone() {
    // After a refused delete, the window returns to the same locked-key, re-read state as after a
    // write.
    BrowsingEntryScreen::DeleteNotDone();
    LockKey();
    ReadShownRow();
}

bool ParametersEditor::OnClick(const std::string& control) {
    // No navigation and no select button on this window.
    if (control == "Btn_first" || control == "Btn_previous" || control == "Btn_next" ||
        control == "Btn_last" || control == "Btn_select")
        return true;
    const bool handled = BrowsingEntryScreen::OnClick(control);
    LockKey();
    return handled;
}

void ParametersEditor::OnChange(const std::string& control) {
    if (!IsCaps(control)) return;
    // QString upper-cases full Unicode, so accented letters change too. The text is set again only
    // when the upper-cased form differs, which leaves unchanged text alone.
    const std::string upper = QString::fromStdString(Text(control)).toUpper().toStdString();
    if (upper != Text(control)) SetText(control, upper);
}

void ParametersEditor::OnMouseDown(const std::string& control, int button) {
    // Only a right-button press (button 2) on an unlocked parameters-date box opens the picker.
    if (button != 2 || FieldOf(control) != kParmFecha || Locked(control)) return;
    // The picker starts from the current date, and its result is written back even when nothing
    // new was picked.
    Date picked = Var(kParmFecha).toDate();
    date_picker::PickDateForField(*this, control, "dd/mm/yy", picked);
    SetVar(kParmFecha, Value(picked));
}

std::optional<Value> ParametersEditor::SelectKey() {
    // The key is narrowed to 16 bits for the prompt, which may replace it in place.
    int16_t key = static_cast<int16_t>(Var(1).toInt());
    ScreenInstance<ParametersPrompt>().VNObjDsp(key);
    // A value is always returned, never nullopt, widened back to 64 bits.
    return Value(static_cast<int64_t>(key));
}

}  // namespace kodavi
