/*
 * Implements the party dialog. The person is picked through the persons prompt and the capacity
 * through the capacity prompt, and each pick is followed by a lookup that fills the name and
 * address, or the description, counterpart and optional flag. The edit and add buttons open the
 * person entry screen but never read its result back. Every handled click ends with Show, which
 * rewrites the boxes from the members, so the members hold all the state and the boxes only
 * display it. VNObjDsp copies all seven values out however the dialog closes.
 */
#include "acts/party_dialog.h"

#include <QString>

#include "acts/capacity_prompt.h"
#include "registries/person_lists.h"
#include "registries/person_entry.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// Used for display only, while the members keep the stored text. For example, "abc  " shows as
// "ABC".
std::string Capitals(const std::string& s) {
    return QString::fromStdString(TrimTrailingBlanks(s)).toUpper().toStdString();
}

}  // namespace

PartyDialog::PartyDialog() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& PartyDialog::View() const {
    // The layout is built once, on first use. The lambdas append to v, and the button lambda hands
    // out tab stops in order of creation: the four small buttons take 0 to 3, then Aceptar and
    // Cancelar take the next two.
    static const ViewDef view = [] {
        constexpr uint32_t kWhite = Rgb(255, 255, 255);
        ViewDef v{.caption = "Carga Contratantes", .width = 6690, .height = 3705,
                  .icon = "Imagenes\\Folder.ico", .background = "Imagenes\\MsgBox.jpg",
                  .backColor = Rgb(48, 105, 139)};
        int tab = 0;
        const auto label = [&](const char* name, const char* caption, int top) {
            v.controls.push_back({.name = name, .kind = ControlKind::Label, .caption = caption,
                                  .left = 240, .top = top + 30, .width = 1800, .height = 240,
                                  .transparent = true, .wordWrap = false, .bold = true,
                                  .foreColor = kWhite});
        };
        // Every box is locked, so no value can be typed in and the buttons are the only way values
        // enter.
        const auto box = [&](const char* name, int top, int width, int length, bool right) {
            v.controls.push_back({.name = name, .kind = ControlKind::TextBox, .left = 2100,
                                  .top = top, .width = width, .height = 300,
                                  .maxLength = length, .locked = true,
                                  .align = right ? Align::Right : Align::Left,
                                  .font = "Courier New", .fontSize = 9});
        };
        // Without its picture a button shows the caption standing for it.
        const auto button = [&](const char* name, const char* caption, const char* image,
                                int left, int top, const char* tooltip = "") {
            v.controls.push_back({.name = name, .kind = ControlKind::Button, .caption = caption,
                                  .left = left, .top = top, .width = 330, .height = 300,
                                  .tabIndex = tab++, .image = image, .tooltip = tooltip});
        };
        v.controls.push_back({.name = "lblTitulo", .kind = ControlKind::Label,
                              .caption = "Contratantes", .left = 240, .top = 60, .width = 3000,
                              .height = 330, .transparent = true, .wordWrap = false,
                              .fontSize = 12, .bold = true, .foreColor = kWhite});
        label("lblContratante", "* Contratante:", 480);
        box(kPerson, 480, 1500, 11, true);
        button(kChoosePerson, "...", "Imagenes\\btnPrompt.jpg", 3650, 480);
        button(kEditPerson, "E", "Imagenes\\BotonEdit.jpg", 4000, 480, "Modifica datos del contratante");
        button(kAddPerson, "+", "Imagenes\\BotonMas.jpg", 4350, 480);
        label("lblNombre", "Nombre:", 880);
        box(kName, 880, 4300, 70, false);
        label("lblDomicilio", "Domicilio:", 1280);
        box(kAddress, 1280, 4300, 40, false);
        label("lblCaracter", "* Caracter Investido:", 1680);
        box(kCapacity, 1680, 700, 4, true);
        button(kChooseCapacity, "...", "Imagenes\\btnPrompt.jpg", 2850, 1680);
        label("lblCaracterDet", "Nombre:", 2080);
        box(kCapacityDet, 2080, 3000, 25, false);
        label("lblObligatorio", "* Campo obligatorio", 3120);
        v.controls.push_back({.name = "Btn_enter", .kind = ControlKind::Button,
                              .caption = "Aceptar", .left = 3700, .top = 3120, .width = 1335,
                              .height = 345, .tabIndex = tab++,
                              .image = "Imagenes\\btnAceptar.jpg"});
        v.controls.push_back({.name = "Btn_cancel", .kind = ControlKind::Button,
                              .caption = "Cancelar", .left = 5140, .top = 3120, .width = 1335,
                              .height = 345, .tabIndex = tab++,
                              .image = "Imagenes\\btnCancelar.jpg"});
        return v;
    }();
    return view;
}

int16_t PartyDialog::VNObjDsp(std::string& cancel, Money& personId,
                                     std::string& personName, int16_t& capacityId,
                                     std::string& capacityDet, int16_t& counterpart,
                                     int16_t& optional) {
    // Nothing is read in. After the screen closes, every member is copied out, including an empty
    // cancel flag when neither button closed the dialog.
    return Envelope({}, [&] {
        cancel = cancel_;
        personId = personId_;
        personName = name_;
        capacityId = capacityId_;
        capacityDet = capacityDet_;
        counterpart = counterpart_;
        optional = optional_;
    });
}

// Resets every value, so each run starts with person zero and capacity 0, the two values that
// Btn_enter refuses.
void PartyDialog::vn_Init_all() {
    cancel_.clear();
    personId_ = Money();
    name_.clear();
    address_.clear();
    capacityId_ = 0;
    capacityDet_.clear();
    counterpart_ = 0;
    optional_ = 0;
}

void PartyDialog::Start() {
    // Start locks the address box and then fills every box from the freshly reset members.
    SetLocked(kAddress, true);
    Show();
}

void PartyDialog::Show() {
    SetText(kPerson, field_text::FormatNumber(personId_, "##########0;-#########0"));
    SetText(kName, Capitals(name_));
    SetText(kAddress, address_);
    SetText(kCapacity,
            field_text::FormatNumber(static_cast<double>(capacityId_), "###0;-##0"));
    SetText(kCapacityDet, Capitals(capacityDet_));
}

bool PartyDialog::OnClick(const std::string& control) {
    Database& db = ProgramDatabase();
    if (control == kChoosePerson) {
        Money chosen;
        ScreenInstance<PartyPrompt>().VNObjDsp(chosen);
        // Money holds a scaled value, so raw() divided by kScale gives the whole-number key. For
        // example, with a scale of 100, a raw value of 4200 becomes key 42.
        auto q = db.Select(
            "SELECT ContribuyentesSellosNombreRs, ContribuyentesSellosDomicilio FROM "
            "CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
            {Value(chosen.raw() / Money::kScale)});  // the AutoNumber key is a whole number
        // The query runs even for a zero choice, but the person changes only when a non-zero id
        // finds a row. Otherwise the earlier person, name and address stay.
        if (!chosen.isZero() && !q->Eof()) {
            personId_ = chosen;
            name_ = q->Get(0).toText();
            // The address is trimmed at both ends as it is stored, while the name is kept as
            // stored and trimmed only when shown.
            address_ = TrimBlanks(q->Get(1).toText());
        }
    } else if (control == kEditPerson) {
        // Edit needs a chosen person and Add needs none. In both cases the key is not read back
        // afterwards, so the dialog's person stays as it was.
        if (personId_.isZero()) return true;
        Money key = personId_;
        ScreenMode mode = Mode::Update;
        ScreenInstance<PersonEntry>().VNObjDsp(key, mode);
    } else if (control == kAddPerson) {
        if (!personId_.isZero()) return true;
        Money key;
        ScreenMode mode = Mode::Insert;
        ScreenInstance<PersonEntry>().VNObjDsp(key, mode);
    } else if (control == kChooseCapacity) {
        // The prompt writes straight into capacityId_, so a close without a choice sets the
        // capacity to 0. If no row has code 0, the description and flags keep the earlier
        // capacity's values, and Btn_enter then refuses because the capacity is 0.
        ScreenInstance<CapacityPrompt>().VNObjDsp(capacityId_);
        auto q = db.Select(
            "SELECT CaracterInvestidoDet, CaracterInvestidoContraparte, CaracterInvestidoOpcional "
            "FROM CARACTERINVESTIDO WHERE CaracterInvestidoId = ?",
            {Value(capacityId_)});
        if (!q->Eof()) {
            capacityDet_ = q->Get(0).toText();
            counterpart_ = static_cast<int16_t>(q->Get(1).toInt());
            optional_ = static_cast<int16_t>(q->Get(2).toInt());
        }
    } else if (control == "Btn_enter") {
        // Only the person and the capacity are checked; the name and the capacity description are
        // not.
        if (capacityId_ != 0 && !personId_.isZero()) {
            // "F" marks an accepted dialog; VNObjDsp copies it out when the screen closes.
            cancel_ = "F";
            CloseRequested = true;
        } else {
            MsgBox("Por favor complete los campos obligatorios", MsgButtons::Ok,
                   MsgIcon::Information);
        }
    } else if (control == "Btn_cancel") {
        // "T" marks Cancelar, and all the values are still handed back with it.
        cancel_ = "T";
        CloseRequested = true;
    } else {
        // Controls not handled here return false without calling Show, so the boxes are left as
        // they are.
        return false;
    }
    Show();
    return true;
}

void PartyDialog::Vn_Enter_exec() { Show(); }

void PartyDialog::VNDspMnu(const std::string& id) {
    // No menu of its own: commands go to the window beneath.
    if (CallerForm) {
        CallerForm->VNDspMnu(id);
        return;
    }
    Screen::VNDspMnu(id);
}

bool PartyDialog::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Escape) {
        CloseRequested = true;  // closed without an answer: the flag stays empty
        return true;
    }
    return Screen::OnKeyDown(keyCode, shift);
}

}  // namespace kodavi
