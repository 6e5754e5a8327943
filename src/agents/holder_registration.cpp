/*
 * Registers the first holder: a person and its agent entered in one form. Typed text is kept in
 * member fields: ReadField copies each box in when it is left, and Texts shows the members back
 * through Display or ShowField. Leaving some boxes runs a check or moves the focus on. Document
 * type, province, locality and street come from prompt screens, and a change of province clears
 * the locality. Confirmar reads every box, composes the address and lists any missing fields;
 * Register then stores the person and the agent in one transaction. VNObjDsp returns the new
 * person's id, or zero when nothing was stored.
 */
#include "agents/holder_registration.h"

#include "agents/agent_rules.h"
#include "agents/agent_registration.h"
#include "registries/document_types.h"
#include "registries/person_insert.h"
#include "registries/cuit_check.h"
#include "registries/person_checks.h"
#include "registries/place_prompts.h"
#include "registries/registries_common.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/values/utf8.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

using registries::Box;
using registries::ComboBox;
using registries::DigitsOf;
using registries::ImageButton;
using registries::Label;
using registries::NumberBox;

namespace {

// Two digits, eight digits and a check digit, joined by dashes; ReadField removes the dashes again
// through DigitsOf.
constexpr const char* kCuitPicture = "##-########-0;-#-########-0";

void Inform(const std::string& text) { MsgBox(text, MsgButtons::Ok, MsgIcon::Information); }

// Display only: the box is locked and left out of the tab order, since its value comes from a
// prompt or is composed.
ControlDef LockedBox(ControlDef d) {
    d.locked = true;
    d.tabIndex = -1;
    return d;
}

// The small "..." button beside a box, which opens a chooser screen.
ControlDef Prompt(const char* name, int left, int top, int tabIndex) {
    ControlDef d = ImageButton(name, "imagenes\\btnPrompt.jpg", left, top, 315, 315, tabIndex);
    d.caption = "...";
    return d;
}

// Both overloads format by a picture; the double one also serves the short and long fields.
std::string Num(double v, const char* picture) { return field_text::FormatNumber(v, picture); }
std::string Num(const Money& v, const char* picture) { return field_text::FormatNumber(v, picture); }

}  // namespace

HolderRegistration::HolderRegistration() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& HolderRegistration::View() const {
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Ingreso de Usuario Titular";
        d.left = 45;
        d.top = 420;
        d.width = 8220;
        d.height = 7215;
        d.border = BorderStyle::FixedSingle;
        d.background = "Imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        // The full address is never typed; ComposeAddress fills it.
        ControlDef address = LockedBox(Box(kAddress, 1900, 4290, 6100, -1, 70));
        ControlDef password = Box(kPassword, 5500, 5250, 2500, 21, 32);
        ControlDef confirm = Box(kConfirm, 5500, 5640, 2500, 22, 32);
        ControlDef enter = ImageButton("Btn_enter", "Imagenes\\btnConfirmar.jpg", 5500, 6750, 1215,
                                       405, 25, "Confirmar");
        enter.caption = "Confirmar";
        enter.isDefault = true;
        ControlDef cancel = ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", 6800, 6750, 1215,
                                        405, 26, "Cerrar");
        cancel.caption = "Cerrar";
        cancel.isCancel = true;
        // Light grey section titles over the dark background.
        ControlDef lightTitle = Label("lblDatosAgente", "Datos Agente", 120, 4890, 3000, 255, true);
        lightTitle.foreColor = Rgb(192, 192, 192);
        ControlDef personTitle = Label("lblDatosPersonales", "Datos Personales", 120, 120, 3000, 255, true);
        personTitle.foreColor = Rgb(192, 192, 192);
        d.controls = {
            personTitle,
            {.name = "linPersonales", .kind = ControlKind::Line, .left = 120, .top = 400, .width = 7900,
             .height = 15},
            Label("lblNombre", "Nombre o R. Social *", 120, 540, 1750),
            Box(kName, 1900, 510, 6100, 0, 70),
            Label("lblDoccod", "Cod. Doc. *", 120, 960, 1750),
            NumberBox(kDocType, 1900, 930, 500, 1, 3, InputType::Short, 3, "##0;-#0"),
            Prompt("Btn_seltipodoc", 2450, 930, 2),
            Label("lblBaja", "Dado de Baja:", 4300, 960, 1400),
            LockedBox(ComboBox(kBaja, 5700, 930, 1000, -1)),
            Label("lblDocdesc", "Tipo Doc.", 120, 1380, 1750),
            LockedBox(Box(kDocDesc, 1900, 1350, 2300, -1, 20)),
            Label("lblNrodoc", "Nº Documento *", 4300, 1380, 1400),
            NumberBox(kDocNumber, 5700, 1350, 1500, 3, 11, InputType::Currency, 11,
                      "##########0;-#########0"),
            Label("lblTipoiva", "Tipo IVA *", 120, 1800, 1750),
            ComboBox(kVat, 1900, 1770, 2600, 4),
            Label("lblCuit", "Cuit *", 4600, 1800, 1000),
            NumberBox(kCuit, 5700, 1770, 1700, 5, 13, InputType::Text, 0, kCuitPicture),
            Label("lblProvincia", "Provincia *", 120, 2220, 1750),
            LockedBox(NumberBox(kProvince, 1900, 2190, 400, -1, 2, InputType::Short, 2, "#0;-0")),
            Prompt("Btn_selprov", 2350, 2190, 6),
            LockedBox(Box(kProvinceName, 2750, 2190, 5250, -1, 50)),
            Label("lblLocalidad", "Cod. de Localidad", 120, 2640, 1750),
            LockedBox(
                NumberBox(kLocality, 1900, 2610, 600, -1, 4, InputType::Short, 4, "###0;-##0")),
            Prompt("Btn_selloc", 2550, 2610, 7),
            Label("lblCpost", "Código Postal", 3000, 2640, 1200),
            NumberBox(kPostal, 4200, 2610, 600, 8, 4, InputType::Short, 4, "###0;-##0"),
            Label("lblSpost", "Sub Postal", 5000, 2640, 1000),
            NumberBox(kSubPostal, 6000, 2610, 500, 9, 3, InputType::Short, 3, "##0;-#0"),
            Label("lblLocdesc", "Localidad", 120, 3060, 1750),
            LockedBox(Box(kLocalityName, 1900, 3030, 3000, -1, 20)),
            Label("lblCalle", "Calle *", 120, 3480, 1750),
            LockedBox(NumberBox(kStreet, 1900, 3450, 600, -1, 4, InputType::Short, 4, "###0;-##0")),
            Prompt("Btn_selcalle", 2550, 3450, 10),
            Box(kStreetName, 2950, 3450, 5050, 11, 50),
            Label("lblPuertaNro", "Nro Puerta", 120, 3900, 1750),
            NumberBox(kDoor, 1900, 3870, 600, 12, 4, InputType::Short, 4, "###0;-##0"),
            Label("lblPiso", "Piso", 2700, 3900, 500),
            NumberBox(kFloor, 3200, 3870, 600, 13, 4, InputType::Short, 4, "###0;-##0"),
            Label("lblDto", "Depto.", 4000, 3900, 700),
            Box(kFlat, 4700, 3870, 800, 14, 5),
            Label("lblDomicilio", "Domicilio Completo", 120, 4320, 1750),
            address,
            Label("lblDomicilio2", "Domicilio completo (Calle - Nº puerta - piso - Depto.)", 1900,
                  4620, 6100),
            lightTitle,
            {.name = "linAgente", .kind = ControlKind::Line, .left = 120, .top = 5150, .width = 7900,
             .height = 15},
            Label("lblUsuario", "Usuario *", 120, 5280, 1750),
            Box(kUser, 1900, 5250, 2000, 20, 15),
            Label("lblClave", "Contraseña *", 4100, 5280, 1350),
            password,
            Label("lblConfirma", "Confirmar Contraseña *", 3300, 5670, 2150),
            confirm,
            Label("lblNroagente", "Nº Agente *", 120, 6060, 1750),
            NumberBox(kAgentNumber, 1900, 6030, 1400, 23, 10, InputType::Currency, 10,
                      "#########0;-########0"),
            Label("lblCondicion", "Condición *", 3500, 6060, 1100),
            LockedBox(ComboBox(kCondition, 4600, 6030, 1400, -1)),
            Label("lblRegnotarial", "Reg. Notarial *", 120, 6450, 1750),
            NumberBox(kRegister, 1900, 6420, 1100, 24, 8, InputType::Long, 8, "#######0;-######0"),
            Label("lblObligatorios", "* Campos Obligatorios", 120, 6870, 3000),
            enter,
            cancel,
        };
        return d;
    }();
    return v;
}

// Nothing is passed in; on return personId carries personId_, the stored person's id or zero.
int16_t HolderRegistration::VNObjDsp(Money& personId) {
    return Envelope({}, [&] { personId = personId_; });
}

void HolderRegistration::vn_Init_all() {
    cuitWarned_.reset();
    name_.clear();
    docDesc_.clear();
    provinceName_.clear();
    localityName_.clear();
    streetName_.clear();
    flat_.clear();
    address_.clear();
    user_.clear();
    password_.clear();
    confirm_.clear();
    active_.clear();
    // Zero codes mean that nothing is chosen; MissingFields counts a zero document type as
    // missing.
    docType_ = baja_ = province_ = locality_ = postal_ = subPostal_ = street_ = door_ = floor_ = 0;
    // VAT type 3 is preselected, shown with the third of kVatNames.
    vat_ = 3;
    // condition_ stays zero, which the locked condition list shows as Titular and which Register
    // stores.
    docNumber_ = cuit_ = agentNumber_ = condition_ = personId_ = Money();
    register_ = 0;
}

void HolderRegistration::Start() {
    // Each list is tied to its box and filled here, before Display selects the current values.
    bajaList_.SourceControl(*this, kBaja);
    bajaList_.Clear();
    bajaList_.AddItem(Value(1), "Si");
    bajaList_.AddItem(Value(0), "No");
    vatList_.SourceControl(*this, kVat);
    vatList_.Clear();
    // Codes 1 to 5 map to kVatNames[0] to kVatNames[4].
    for (int code = 1; code <= 5; ++code)
        vatList_.AddItem(Value(code), registries::kVatNames[code - 1]);
    conditionList_.SourceControl(*this, kCondition);
    conditionList_.Clear();
    // Codes 0 to 5 get kConditionNames in order, so 0 is Titular and 4 is Foraneo.
    for (int i = 0; i < 6; ++i) conditionList_.AddItem(Value(i), agent_rules::kConditionNames[i]);
    SetCaption("Alta de Usuarios del sistema");
    SetMasked(kPassword, true);
    SetMasked(kConfirm, true);
    Display();
    SetFocusTo({kName});
}

std::vector<std::pair<const char*, std::string>> HolderRegistration::Texts() const {
    // The one table from field to shown text, shared by Display and ShowField. The three lists are
    // set by value in Display instead.
    return {
        {kName, person_checks::Upper(TrimTrailingBlanks(name_))},
        {kDocType, Num(docType_, "##0;-#0")},
        {kDocDesc, person_checks::Upper(TrimTrailingBlanks(docDesc_))},
        {kDocNumber, Num(docNumber_, "##########0;-#########0")},
        {kCuit, Num(cuit_, kCuitPicture)},
        {kProvince, Num(province_, "#0;-0")},
        {kProvinceName, TrimTrailingBlanks(provinceName_)},
        {kLocality, Num(locality_, "###0;-##0")},
        {kPostal, Num(postal_, "###0;-##0")},
        {kSubPostal, Num(subPostal_, "##0;-#0")},
        {kLocalityName, TrimTrailingBlanks(localityName_)},
        {kStreet, Num(street_, "###0;-##0")},
        {kStreetName, person_checks::Upper(TrimTrailingBlanks(streetName_))},
        {kDoor, Num(door_, "###0;-##0")},
        {kFloor, Num(floor_, "###0;-##0")},
        {kFlat, person_checks::Upper(TrimTrailingBlanks(flat_))},
        {kAddress, person_checks::Upper(TrimTrailingBlanks(address_))},
        {kUser, TrimTrailingBlanks(user_)},
        {kPassword, TrimTrailingBlanks(password_)},
        {kConfirm, TrimTrailingBlanks(confirm_)},
        {kAgentNumber, Num(agentNumber_, "#########0;-########0")},
        {kRegister, Num(static_cast<double>(register_), "#######0;-######0")},
    };
}

void HolderRegistration::Display() {
    for (const auto& [control, text] : Texts()) SetText(control, text);
    bajaList_.SetIdx(Value(baja_));
    vatList_.SetIdx(Value(vat_));
    conditionList_.SetIdx(Value(condition_));
}

// Shows again the one field that was left (what is typed in the others
// stays as typed).
void HolderRegistration::ShowField(const std::string& control) {
    // A linear search of the same table, so a box not in it, such as a list, is left as it is.
    for (const auto& [c, text] : Texts())
        if (control == c) SetText(c, text);
}

void HolderRegistration::OnChange(const std::string& control) {
    const std::string c = control;
    // Text boxes are upper-cased while typing. SetText runs only when the text differs, so text
    // that is already upper-case is not set again.
    if (c == kName || c == kDocDesc || c == kStreetName || c == kFlat || c == kAddress) {
        const std::string upper = person_checks::Upper(Text(c));
        if (upper != Text(c)) SetText(c, upper);
    } else if (c == kVat && !vatList_.InSet) {
        vat_ = static_cast<int16_t>(vatList_.Value().toInt());
    }
}

void HolderRegistration::ReadField(const std::string& control) {
    const std::string c = control;
    const std::string t = Text(c);
    if (c == kName) name_ = t;
    else if (c == kDocType) docType_ = form_helpers::ValShort(t, 3);
    else if (c == kDocNumber) docNumber_ = form_helpers::ValCurrency(t, 11, 0);
    else if (c == kCuit) cuit_ = form_helpers::ValCurrency(DigitsOf(t), 11, 0);
    else if (c == kPostal) postal_ = form_helpers::ValShort(t, 4);
    else if (c == kSubPostal) subPostal_ = form_helpers::ValShort(t, 3);
    else if (c == kStreetName) streetName_ = t;
    else if (c == kDoor) door_ = form_helpers::ValShort(t, 4);
    else if (c == kFloor) floor_ = form_helpers::ValShort(t, 4);
    else if (c == kFlat) flat_ = t;
    else if (c == kUser) user_ = t;
    else if (c == kPassword) password_ = t;
    else if (c == kConfirm) confirm_ = t;
    else if (c == kAgentNumber) agentNumber_ = form_helpers::ValCurrency(t, 10, 0);
    else if (c == kRegister) register_ = form_helpers::ValLong(t, 8);
    else if (c == kVat) vat_ = static_cast<int16_t>(vatList_.Value().toInt());
}

void HolderRegistration::ReadAll() {
    // Locked fields and fields filled by prompts are not read here, since their values are already
    // in the members.
    for (const char* c : {kName, kDocType, kDocNumber, kCuit, kPostal, kSubPostal, kStreetName,
                          kDoor, kFloor, kFlat, kUser, kPassword, kConfirm, kAgentNumber, kRegister,
                          kVat})
        ReadField(c);
}

void HolderRegistration::OnLostFocus(const std::string& control) {
    // A control name that this view lacks is ignored.
    if (!HasControl(control)) return;
    ReadField(control);
    const std::string c = control;
    // A rule that leads on to the next thing to fill does not stop
    // "Confirmar" or Enter: only a refusal (the focus sent back to put the
    // value right) does.
    if (c == kName) {
        // A filled name leads on to the document type button.
        if (!registries::Blank(name_)) MoveFocusOn("Btn_seltipodoc");
    } else if (c == kDocType) {
        // A typed type skips the chooser; zero leaves the focus where it goes next.
        if (docType_ != 0) MoveFocusOn(kDocNumber);
    } else if (c == kDocNumber) {
        CheckDocument();
    } else if (c == kCuit) {
        CheckCuit();
    } else if (c == kPostal) {
        // The locality found by postal code is shown at once, in both its code box and its name
        // box.
        PostalLookup();
        ShowField(kLocality);
        ShowField(kLocalityName);
    } else if (c == kLocalityName) {
        MoveFocusOn("Btn_selcalle");
    } else if (c == kStreetName) {
        MoveFocusOn(kDoor);
    } else if (c == kFlat) {
        // The flat is the last part of the address, so leaving it recomposes the full address.
        address_ = ComposeAddress(streetName_, door_, floor_, flat_, localityName_, provinceName_);
        ShowField(kAddress);
    }
    // Shows the value back, formatted by its picture or upper-cased, unless the form is not loaded
    // or an event is done.
    if (Loaded() && !DoneEvent) ShowField(c);
}

void HolderRegistration::CheckDocument() {
    // A zero number is refused and the focus goes back to the type button.
    if (docNumber_.isZero()) {
        Inform("No se puede dejar en cero el número de documento");
        SetFocusTo({"Btn_seltipodoc"});
        return;
    }
    auto q = ProgramDatabase().Select(
        "SELECT COUNT(*) FROM CONTRIBUYENTESSELLOS WHERE DocCod = ? AND ContribuyentesSellosNroDoc = ?",
        {Value(docType_), Value(docNumber_)});
    // A person with the same type and number only draws a warning; the number is kept.
    if (!q->Eof() && q->Get(0).toInt() > 0) Inform("Atencion, el Documento ingresado ya existe");
}

void HolderRegistration::CheckCuit() {
    if (!cuit_check::IsValid(cuit_)) {
        // A warning, not a refusal: the CUIT keeps its value and a button
        // pressed to leave it still runs. Left again unchanged, the user has
        // seen the warning and goes on.
        if (cuitWarned_ == cuit_) return;
        cuitWarned_ = cuit_;
        ShowField(kCuit);
        Inform("Por favor revise el ingreso del CUIT, parece haber errores");
        ReturnFocusAfterWarning(kCuit);
        return;
    }
    // A valid CUIT leads on to the province chooser.
    MoveFocusOn("Btn_selprov");
}

// Among the localities of the chosen province only, so that a person never
// gets another province's locality; with several matches the last in code
// order stays, and without one the locality stays as it is.
void HolderRegistration::PostalLookup() {
    // Zero means no postal code, and the locality is left untouched.
    if (postal_ == 0) return;
    auto q = ProgramDatabase().Select(
        "SELECT LocCod, LocDescripcion FROM PROVINCIASLOCALIDADES WHERE ProCod = ? AND LocCPost = ? "
        "ORDER BY LocCod",
        {Value(province_), Value(postal_)});
    // Each match overwrites the one before, so if localities 3 and 7 both match, 7 stays.
    for (; !q->Eof(); q->MoveNext()) {
        locality_ = static_cast<int16_t>(q->Get(0).toInt());
        localityName_ = q->Get(1).toText();
    }
}

void HolderRegistration::DocTypePrompt() {
    IsBusy = true;
    // The prompt writes the chosen code and its description straight into the members.
    ScreenInstance<DocumentTypePrompt>().VNObjDsp(docType_, docDesc_);
    IsBusy = false;
    Display();
    SetFocusTo({kDocNumber});
}

// A locality and its postal code belong to the province: another province
// leaves none.
void HolderRegistration::ChooseProvince() {
    // The old province is kept so that a change can be detected after the prompt.
    const int16_t province = province_;
    IsBusy = true;
    int16_t home = 0;
    // home is required by the prompt's signature and is not used here.
    ScreenInstance<ProvincePrompt>().VNObjDsp(province_, provinceName_, home);
    IsBusy = false;
    // Example: changing province 2 to 5 clears the locality, postal and sub-postal codes, while
    // choosing 2 again keeps them. The street is kept either way.
    if (province_ != province) {
        locality_ = postal_ = subPostal_ = 0;
        localityName_.clear();
    }
    Display();
    SetFocusTo({"Btn_selloc"});
}

void HolderRegistration::ChooseLocality() {
    IsBusy = true;
    int16_t spare = 0;
    // The prompt also writes the postal and sub-postal codes; spare is not read.
    ScreenInstance<LocalityPrompt>().VNObjDsp(province_, locality_, localityName_, postal_,
                                               subPostal_, spare);
    IsBusy = false;
    Display();
    SetFocusTo({"Btn_selcalle"});
}

void HolderRegistration::ChooseStreet() {
    IsBusy = true;
    // The chosen street name can still be edited afterwards in its own box.
    ScreenInstance<StreetPrompt>().VNObjDsp(locality_, street_, streetName_);
    IsBusy = false;
    Display();
    SetFocusTo({kStreetName});
}

bool HolderRegistration::OnClick(const std::string& control) {
    if (control == "Btn_seltipodoc") DocTypePrompt();
    else if (control == "Btn_selprov") ChooseProvince();
    else if (control == "Btn_selloc") ChooseLocality();
    else if (control == "Btn_selcalle") ChooseStreet();
    else return false;
    return true;
}

void HolderRegistration::VNMoveMnu(int index) {
    // Index 4 only redisplays the members, which discards typed text not yet read; index 7
    // confirms.
    if (index == 4) RunHandler([this] { Display(); });
    else if (index == 7) Screen::VNMoveMnu(index);  // as a click on "Confirmar"
}

std::string HolderRegistration::ComposeAddress(const std::string& street, int16_t door, int16_t floor,
                                        const std::string& flat, const std::string& locality,
                                        const std::string& province) {
    // Built as the trimmed street, a space, door and floor each from NumToStr with 4 and 0 and
    // joined without a space, another space, the untrimmed flat, then a dash with the trimmed
    // locality and a dash with the trimmed province.
    std::string a = TrimBlanks(street) + " " +
                    field_text::NumToStr(static_cast<double>(door), 4, 0) +
                    field_text::NumToStr(static_cast<double>(floor), 4, 0) + " " + flat + "-" +
                    TrimBlanks(locality) + "-" + TrimBlanks(province);
    // The parts keep their own fields; the composed text fits the stored one.
    return utf8::Cut(person_checks::Upper(a), person_checks::kAddressLength);
}

std::string HolderRegistration::MissingFields() const {
    // Each missing item adds its name framed by spaces, so an empty result means the form is
    // complete. A password that does not match its confirmation is listed too, so it also blocks.
    std::string list;
    if (cuit_.isZero()) list += " CUIT ";
    if (registries::Blank(name_)) list += " Nombre ";
    if (docType_ == 0) list += " Código Documento ";
    if (docNumber_.isZero()) list += " Nº Documento ";
    if (registries::Blank(password_)) list += " Clave ";
    if (agentNumber_.isZero()) list += " Nº Inscripción Agente ";
    if (register_ == 0) list += " Registro Notarial ";
    if (TrimTrailingBlanks(confirm_) != TrimTrailingBlanks(password_)) list += " Clave no confirmada ";
    if (registries::Blank(user_)) list += " Usuario ";
    return list;
}

void HolderRegistration::Vn_Enter_exec() {
    ReadAll();
    // Recomposed here so the address is current even when the flat box was never left.
    address_ = ComposeAddress(streetName_, door_, floor_, flat_, localityName_, provinceName_);
    Display();
    const std::string missing = MissingFields();
    if (!missing.empty()) {
        Inform(person_checks::kMissingFieldsMessage + missing);
        // Focus goes to the name whatever is missing.
        SetFocusTo({kName});
        return;
    }
    Register();
}

// The person and its agent are stored together or not at all: a person
// without its agent would end the first run for good (the welcome would
// not come back) while nobody could log in.
void HolderRegistration::Register() {
    Database& db = ProgramDatabase();
    // Money() is passed as self because no agent exists yet, so any agent with this name is a
    // clash.
    if (agent_rules::UserNameTaken(db, user_, Money())) {
        Inform(agent_rules::kMsgUserTaken);
        SetFocusTo({kUser});
        return;
    }
    PersonRecord person;
    person.name = name_;
    person.docType = docType_;
    person.docNumber = docNumber_;
    person.cuit = cuit_;
    person.province = province_;
    person.locality = locality_;
    person.street = street_;
    person.door = door_;
    person.floor = floor_;
    person.flat = flat_;
    person.address = address_;
    person.vat = vat_;

    Money added;
    bool stored = false;
    try {
        // The person and agent writes share this transaction; a DaoError from either one reaches
        // the catch before the commit.
        Transaction tx(db);
        const StoreOutcome out = person_insert::Execute(db, person, added);
        // An ok outcome with a zero id stores nothing, and the transaction is left without a
        // commit.
        if (out.ok() && !added.isZero()) {
            // Condition zero makes the agent a holder; the active flag is passed empty.
            Money id = added, number = agentNumber_, condition = Money();
            std::string active, user = user_, password = password_;
            int32_t reg = register_;
            int16_t result = 0;
            agent_registration::Execute(db, id, number, active, condition, reg, user, password, result);
            // agent_registration returns 0 both for an existing agent and for a refused write; in
            // either case the person is not committed.
            if (result == 1) {
                tx.Commit();
                stored = true;
            }
        }
    } catch (const DaoError&) {
        stored = false;
    }
    if (!stored) {
        // Zero tells the caller that nothing was stored; the form stays open with its values.
        personId_ = Money();
        Inform(kMsgFailed);
        return;
    }
    personId_ = added;
    Display();
    CloseRequested = true;
}

}  // namespace kodavi
