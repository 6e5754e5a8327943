/*
 * Drives the person entry window. The mode given to VNObjDsp picks the caption, the starting
 * values and which boxes are locked. Field handlers copy box text into member fields when a box
 * loses focus, and Display rewrites every box from those fields, so the fields hold the truth.
 * Province, locality and street form a chain: changing an upper code clears the codes below it.
 * Enter composes the address, tests completeness, and then inserts, updates or deletes through the
 * store modules.
 */
#include "registries/person_entry.h"

#include "registries/person_insert.h"
#include "registries/person_delete.h"
#include "registries/cuit_check.h"
#include "registries/person_checks.h"
#include "registries/home_locality.h"
#include "registries/place_prompts.h"
#include "registries/person_update.h"
#include "registries/name_letters.h"
#include "registries/registries_common.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/home_place.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/text_functions.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/values/trim.h"

namespace kodavi {

using registries::Box;
using registries::ImageButton;
using registries::Label;
using registries::NumberBox;

namespace {

// Pictures for FormatNumber; the section after the semicolon formats negative values.
constexpr const char* kNumberPicture = "###########;-##########";
constexpr const char* kShortPicture = "####;-###";

// The capital of the home province: where a new person starts when the
// stored places hold no home locality.
constexpr int16_t kHomeProvince = 12;
constexpr const char* kHomeProvinceName = "VALDORRA";
constexpr int16_t kHomeLocality = 68;
constexpr const char* kHomeLocalityName = "PUERTO LENAR";

// Two overloads let both the int16_t codes (through double) and the Money numbers format under one
// name.
std::string Num(double v, const char* picture) { return field_text::FormatNumber(v, picture); }
std::string Num(const Money& v, const char* picture) {
    return field_text::FormatNumber(v, picture);
}

// The three prompt buttons beside the province, locality and street codes.
ControlDef PromptButton(const char* name, int left, int top, int tabIndex, const char* tooltip) {
    // Every prompt button shares one image, a 315 by 315 size and "..." as its caption.
    ControlDef d = ImageButton(name, "imagenes\\btnPrompt.jpg", left, top, 315, 315, tabIndex, tooltip);
    d.caption = "...";
    return d;
}

void Inform(const std::string& text) { MsgBox(text, MsgButtons::Ok, MsgIcon::Information); }

// A refusal to delete that comes from the record-entry pattern's checks
// carries its exclamation icon; the check of the declarations' parties
// informs.
void ShowRefusal(const std::string& text) {
    // rfind at position 0 is a starts-with test. Only a text beginning "Eliminación no válida"
    // gets the exclamation icon, so the DDJJ refusal informs.
    const bool pattern = text.rfind("Eliminación no válida", 0) == 0;
    MsgBox(text, MsgButtons::Ok, pattern ? MsgIcon::Exclamation : MsgIcon::Information);
}

// A write of the store that did not happen: the reason, never the success.
void ShowStoreFailure(const StoreOutcome& out) {
    // NotFound has its own message; every other failing kind goes to the shared database error
    // handler with the store's text.
    if (out.kind == StoreOutcome::NotFound) {
        MsgBox("No se encontró el registro", MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    db_errors::HandleError(out.error, out.text);
}

}  // namespace

PersonEntry::PersonEntry() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& PersonEntry::View() const {
    // Built once on the first call and shared by every instance. The CUIT and document pairs sit
    // at the same place, and ShowPair keeps only one of them visible.
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Registro de Personas";
        d.left = 45;
        d.top = 360;
        d.width = 8190;
        d.height = 6720;
        d.border = BorderStyle::FixedSingle;
        d.background = "Imagenes\\Maestros.jpg";
        d.backColor = registries::kBack;
        ControlDef sw{.name = kSwitch, .kind = ControlKind::CheckBox, .caption = "Posee CUIT/CUIL",
                      .left = 1900, .top = 600, .width = 2200, .height = 255, .tabIndex = 0,
                      .transparent = true, .font = "MS Sans Serif", .fontSize = 8.25,
                      .foreColor = registries::kWhite};
        ControlDef vat{.name = kVat, .kind = ControlKind::ComboBox, .left = 4900, .top = 960,
                       .width = 3100, .height = 315, .tabIndex = 2, .font = "Courier New",
                       .fontSize = 9};
        // The document-type list copies the IVA combo's look and position, changing only its name
        // and tab order.
        ControlDef docType = vat;
        docType.name = kDocType;
        docType.tabIndex = 4;
        ControlDef address = Box(kAddress, 1900, 4440, 6100, -1, 70, 600);
        address.multiline = true;
        address.locked = true;
        ControlDef enter = ImageButton("Btn_enter", "Imagenes\\btnConfirmar.jpg", 5500, 6060, 1215,
                                       450, 17, "Confirmar");
        enter.caption = "Confirmar";
        enter.isDefault = true;
        ControlDef cancel = ImageButton("Btn_cancel", "Imagenes\\btnCerrar.jpg", 6800, 6060, 1215,
                                        450, 18, "Cerrar");
        cancel.caption = "Cerrar";
        cancel.isCancel = true;
        // A locked box also leaves the tab order (-1), so tabbing skips the derived names and the
        // street code.
        auto locked = [](ControlDef c) {
            c.locked = true;
            c.tabIndex = -1;
            return c;
        };
        d.controls = {
            Label("lblDatos", "Datos Personales", 120, 180, 3000, 255, true),
            sw,
            Label("lblCuit", "Cuit /Cuil  *", 120, 990, 1750),
            NumberBox(kCuit, 1900, 960, 1700, 1, 11, kNumberPicture),
            Label("lblTipoiva", "Tipo IVA *", 3800, 990, 1050),
            vat,
            Label("lblNrodoc", "Nº Documento *", 120, 990, 1750),
            NumberBox(kDocNumber, 1900, 960, 1700, 3, 11, kNumberPicture),
            Label("lblDoccod", "Tipo Doc.", 3800, 990, 1050),
            docType,
            Label("lblNombre", "Apellido y Nombres\n o Razón Social *", 120, 1400, 1750, 600),
            Box(kName, 1900, 1500, 6100, 5, 70),
            Label("lblProvincia", "Provincia *", 120, 2070, 1750),
            NumberBox(kProvince, 1900, 2040, 450, 6, 2, "##;-#"),
            PromptButton("Btn_selprov", 2400, 2040, 7, "Provincias"),
            locked(Box(kProvinceName, 2800, 2040, 5200, -1, 50)),
            Label("lblLocalidad", "Cod. de Localidad *", 120, 2550, 1750),
            NumberBox(kLocality, 1900, 2520, 600, 8, 4, kShortPicture),
            PromptButton("Btn_selloc", 2550, 2520, 9, "Localidades"),
            Label("lblLocdesc", "Localidad", 3000, 2550, 900),
            locked(Box(kLocalityName, 3900, 2520, 4100, -1, 20)),
            Label("lblCpost", "Código Postal", 120, 3030, 1750),
            NumberBox(kPostal, 1900, 3000, 600, 10, 4, kShortPicture),
            Label("lblSpost", "Sub Postal", 3000, 3030, 900),
            NumberBox(kSubPostal, 3900, 3000, 500, 11, 3, "##0;-#0"),
            Label("lblCalle", "Calle ", 120, 3510, 1750),
            locked(NumberBox(kStreet, 1900, 3480, 600, -1, 4, kShortPicture)),
            PromptButton("Btn_selcalle", 2550, 3480, 12, "Calles"),
            Box(kStreetName, 3000, 3480, 5000, 13, 50),
            Label("lblPuerta", "Nro Puerta", 120, 3990, 1750),
            NumberBox(kDoor, 1900, 3960, 600, 14, 4, kShortPicture),
            Label("lblPiso", "Piso", 3000, 3990, 600),
            NumberBox(kFloor, 3600, 3960, 600, 15, 4, kShortPicture),
            Label("lblDto", "Depto.", 4600, 3990, 800),
            Box(kFlat, 5400, 3960, 800, 16, 5),
            Label("lblDomicilio", "Domicilio Completo", 120, 4470, 1750, 480),
            address,
            Label("lblDomicilio2", "Domicilio completo (Calle - Nº puerta - piso - Depto.)", 1900,
                  5100, 6300),
            Label("lblObligatorios", "* Campos Obligatorios", 120, 6150, 3000),
            enter,
            cancel,
        };
        return d;
    }();
    return v;
}

int16_t PersonEntry::VNObjDsp(Money& personKey, ScreenMode& mode) {
    // The first lambda copies the caller's key and mode in, and the second copies them back. The
    // caller then sees the key an insert produced or a duplicate document found, and Display as
    // the mode after that duplicate.
    return Envelope(
        [&] {
            key_ = personKey;
            mode_ = mode;
            Vn_mode = mode_;
        },
        [&] {
            personKey = key_;
            mode = mode_;
        });
}

// Zeroes every held field, openedHasCuit_ included, which only Update sets again from the loaded
// record.
void PersonEntry::vn_Init_all() {
    key_ = Money();
    mode_ = ScreenMode();
    hasCuit_ = docType_ = vat_ = 0;
    docNumber_ = cuit_ = Money();
    name_.clear();
    province_ = locality_ = postal_ = subPostal_ = street_ = door_ = floor_ = 0;
    provinceName_.clear();
    localityName_.clear();
    streetName_.clear();
    streetCodeName_.clear();
    openedHasCuit_ = 0;
    flat_.clear();
    address_.clear();
}

void PersonEntry::Start() {
    // The IVA list holds the fixed codes 1 to 5, each named from kVatNames at index code-1. The
    // document types are read sorted from DOCUMENTO.
    vatList_.SourceControl(*this, kVat);
    vatList_.Clear();
    for (int code = 1; code <= 5; ++code)
        vatList_.AddItem(Value(code), registries::kVatNames[code - 1]);
    docTypes_.SourceControl(*this, kDocType);
    docTypes_.SourceDB = &ProgramDatabase();
    docTypes_.SourceTbl = "DOCUMENTO";
    docTypes_.SourceKey = "DocCod";
    docTypes_.SourceField = "Docdescripcion";
    docTypes_.Sorted = true;
    docTypes_.FillControl();
    // The derived boxes are locked before ModeStart, and Unlock never touches them, so they stay
    // read-only in Insert and Update too.
    LockDerived();
    ModeStart();
    Display();
}

void PersonEntry::OnUnload() {}

void PersonEntry::ModeStart() {
    // Insert starts from defaults with the CUIT switch on, and Update records the loaded switch in
    // openedHasCuit_ for Prepare. Display and Delete lock every box and prompt button.
    if (mode_ == Mode::Insert) {
        SetCaption("Alta de Personas");
        Defaults();
        Unlock();
        // Defaults has already redrawn with the old switch; ShowPair shows the CUIT pair now, and
        // the Display at the end of Start ticks the box.
        hasCuit_ = 1;
        ShowPair();
    } else if (mode_ == Mode::Update) {
        SetCaption("Edición de Personas");
        LoadPerson();
        openedHasCuit_ = hasCuit_;
        ShowPair();
        Unlock();
    } else if (mode_ == Mode::Display) {
        SetCaption("Visualizar Personas");
        LoadPerson();
        ShowPair();
        LockAll();
    } else if (mode_ == Mode::Delete) {
        SetCaption("Borrar Personas");
        LoadPerson();
        ShowPair();
        LockAll();
    }
}

void PersonEntry::Defaults() {
    name_.clear();
    docType_ = 6;
    docNumber_ = Money();
    cuit_ = Money();
    // A new person starts in the home locality under the numbers the last
    // import gave it, so that the codes stored agree with the names shown.
    const int homePostal = home_place::HomePostalCode();
    if (auto home = home_locality::Find(ProgramDatabase(), homePostal)) {
        province_ = static_cast<int16_t>(home->province);
        provinceName_ = home->provinceName;
        locality_ = static_cast<int16_t>(home->locality);
        localityName_ = home->localityName;
    } else {
        province_ = kHomeProvince;
        provinceName_ = kHomeProvinceName;
        locality_ = kHomeLocality;
        localityName_ = kHomeLocalityName;
    }
    // The postal code is the home one even when the fixed fallback place is used, and the
    // sub-postal code is left as it was.
    postal_ = static_cast<int16_t>(homePostal);
    street_ = 0;
    streetName_.clear();
    streetCodeName_.clear();
    door_ = 0;
    address_.clear();
    floor_ = 0;
    flat_.clear();
    vat_ = 2;
    Display();
}

void PersonEntry::Unlock() {
    SetEnabled(kSwitch, true);
    for (const char* c : {kName, kDocNumber, kCuit, kDoor, kFloor, kFlat, kVat}) SetLocked(c, false);
}

void PersonEntry::LockAll() {
    for (const char* c : {kName, kDocType, kDocNumber, kCuit, kDoor, kProvince, kProvinceName,
                          kLocality, kPostal, kSubPostal, kLocalityName, kStreet, kFloor, kFlat,
                          kAddress})
        SetLocked(c, true);
    SetEnabled(kSwitch, false);
    for (const char* c : {"Btn_selprov", "Btn_selloc", "Btn_selcalle"}) SetEnabled(c, false);
}

void PersonEntry::LockDerived() {
    for (const char* c : {kProvinceName, kLocalityName, kStreet, kAddress}) SetLocked(c, true);
}

void PersonEntry::ShowPair() {
    // Shows exactly one pair: the CUIT and IVA type when hasCuit_ is 1, and the document number
    // and type for any other value.
    const bool cuit = hasCuit_ == 1;
    for (const char* c : {"lblCuit", kCuit, "lblTipoiva", kVat}) SetVisible(c, cuit);
    for (const char* c : {"lblNrodoc", kDocNumber, "lblDoccod", kDocType}) SetVisible(c, !cuit);
}

void PersonEntry::LoadPerson() {
    Database& db = ProgramDatabase();
    auto rs = db.OpenTable("CONTRIBUYENTESSELLOS", "ICONTRIBUYENTESSELLOS");
    // Seek ">=" lands on the first key not below key_. The equality check makes a missing key load
    // nothing and leave the fields as they were.
    rs->Seek(">=", {Value(key_)});
    if (!rs->NoMatch() && rs->Get("ContribuyentesSellosid").toMoney() == key_) {
        name_ = rs->Get("ContribuyentesSellosNombreRs").toText();
        docType_ = static_cast<int16_t>(rs->Get("DocCod").toInt());
        docNumber_ = rs->Get("ContribuyentesSellosNroDoc").toMoney();
        cuit_ = rs->Get("ContribuyentesSellosCUIT").toMoney();
        province_ = static_cast<int16_t>(rs->Get("ProCod").toInt());
        locality_ = static_cast<int16_t>(rs->Get("LocCod").toInt());
        street_ = static_cast<int16_t>(rs->Get("CalCod").toInt());
        door_ = static_cast<int16_t>(rs->Get("ContribuyentesSellosNroPuerta").toInt());
        floor_ = static_cast<int16_t>(rs->Get("ContribuyentesSellosPiso").toInt());
        flat_ = rs->Get("ContribuyentesSellosDto").toText();
        address_ = rs->Get("ContribuyentesSellosDomicilio").toText();
        vat_ = static_cast<int16_t>(rs->Get("ContribuyentesSellosTipoIva").toInt());
        // Each name lookup uses its own query. A missing row gives an empty name, and postal code
        // 0, instead of stopping the load.
        auto one = [&](const std::string& sql, std::vector<Value> keys) {
            return db.Select(sql, keys);
        };
        auto p = one("SELECT ProDenominacion FROM PROVINCIAS WHERE ProCod = ?", {Value(province_)});
        provinceName_ = p->Eof() ? std::string() : p->Get(0).toText();
        auto l = one("SELECT LocDescripcion, LocCPost FROM PROVINCIASLOCALIDADES WHERE ProCod = ? AND LocCod = ?",
                     {Value(province_), Value(locality_)});
        localityName_ = l->Eof() ? std::string() : l->Get(0).toText();
        // The postal code comes from the locality row and is not stored with the person;
        // subPostal_ is not reloaded here.
        postal_ = l->Eof() ? int16_t(0) : static_cast<int16_t>(l->Get(1).toInt());
        auto s = one("SELECT CalDescripcion FROM PROVINCIASLOCALIDADESCALLES WHERE ProCod = ? AND LocCod = ? "
                     "AND CalCod = ?",
                     {Value(province_), Value(locality_), Value(street_)});
        streetName_ = s->Eof() ? std::string() : s->Get(0).toText();
        // streetCodeName_ remembers the name that belongs to street_, so StreetNameEdited can tell
        // when a typed name departs from it.
        streetCodeName_ = streetName_;
    }
    // The switch is derived, not stored. A person with no document number counts as having a CUIT,
    // so a person with both numbers opens on the document side.
    hasCuit_ = docNumber_.isZero() ? 1 : 0;
    Display();
}

void PersonEntry::Display() {
    // Text boxes are uppercased for display only; the held strings keep the case they were read or
    // typed with.
    SetChecked(kSwitch, hasCuit_ == 1);
    docTypes_.SetIdx(Value(docType_));
    vatList_.SetIdx(Value(vat_));
    SetText(kDocNumber, Num(docNumber_, kNumberPicture));
    SetText(kCuit, Num(cuit_, kNumberPicture));
    SetText(kName, person_checks::Upper(name_));
    SetText(kProvince, Num(province_, "##;-#"));
    SetText(kProvinceName, TrimTrailingBlanks(provinceName_));
    SetText(kLocality, Num(locality_, kShortPicture));
    SetText(kPostal, Num(postal_, kShortPicture));
    SetText(kSubPostal, Num(subPostal_, "##0;-#0"));
    SetText(kLocalityName, TrimTrailingBlanks(localityName_));
    SetText(kStreet, Num(street_, kShortPicture));
    SetText(kStreetName, person_checks::Upper(streetName_));
    SetText(kDoor, Num(door_, kShortPicture));
    SetText(kFloor, Num(floor_, kShortPicture));
    SetText(kFlat, person_checks::Upper(flat_));
    SetText(kAddress, person_checks::Upper(address_));
}

// Copies the fields the store writes; hasCuit_ and the postal and sub-postal codes are not copied.
PersonRecord PersonEntry::Held() const {
    PersonRecord p;
    p.name = name_;
    p.docType = docType_;
    p.docNumber = docNumber_;
    p.cuit = cuit_;
    p.province = province_;
    p.locality = locality_;
    p.street = street_;
    p.door = door_;
    p.floor = floor_;
    p.flat = flat_;
    p.address = address_;
    p.vat = vat_;
    return p;
}

// --- Typing -------------------------------------------------------------------------

void PersonEntry::OnChange(const std::string& control) {
    const std::string c = control;
    // SetText runs only when uppercasing changes something, so a box already in capitals is not
    // rewritten.
    if (c == kName || c == kStreetName || c == kFlat || c == kAddress) {
        const std::string upper = person_checks::Upper(Text(c));
        if (upper != Text(c)) SetText(c, upper);
    } else if (c == kVat || c == kDocType) {
        // A click on an entry stores its code at once.
        LookupCombo& list = c == kVat ? vatList_ : docTypes_;
        // While InSet is true, the change is ignored and the held code stays as it was.
        if (list.InSet) return;
        (c == kVat ? vat_ : docType_) = static_cast<int16_t>(list.Value().toInt());
    }
}

void PersonEntry::ReadField(const std::string& control) {
    const std::string c = control;
    const std::string t = Text(c);
    // Parses the box text into its field by control name, with the digit count the box allows, for
    // example 11 for the CUIT or 2 for the province. Any other control reads nothing.
    if (c == kDocNumber) docNumber_ = form_helpers::ValCurrency(t, 11, 0);
    else if (c == kCuit) cuit_ = form_helpers::ValCurrency(t, 11, 0);
    else if (c == kProvince) province_ = form_helpers::ValShort(t, 2);
    else if (c == kLocality) locality_ = form_helpers::ValShort(t, 4);
    else if (c == kPostal) postal_ = form_helpers::ValShort(t, 4);
    else if (c == kSubPostal) subPostal_ = form_helpers::ValShort(t, 3);
    else if (c == kStreet) street_ = form_helpers::ValShort(t, 4);
    else if (c == kDoor) door_ = form_helpers::ValShort(t, 4);
    else if (c == kFloor) floor_ = form_helpers::ValShort(t, 4);
    else if (c == kName) name_ = t;
    else if (c == kStreetName) streetName_ = t;
    else if (c == kFlat) flat_ = t;
    else if (c == kProvinceName) provinceName_ = t;
    else if (c == kLocalityName) localityName_ = t;
    else if (c == kAddress) address_ = t;
    else if (c == kVat) vat_ = static_cast<int16_t>(vatList_.Value().toInt());
    else if (c == kDocType) docType_ = static_cast<int16_t>(docTypes_.Value().toInt());
    else if (c == kSwitch) hasCuit_ = Checked(kSwitch) ? 1 : 0;
}

void PersonEntry::OnLostFocus(const std::string& control) {
    if (!HasControl(control)) return;
    // The old codes are saved before ReadField overwrites them, so PlaceChanged can tell whether
    // the province or the locality moved.
    const int16_t province = province_, locality = locality_;
    ReadField(control);
    const std::string c = control;
    if (c == kName) {
        CleanName();
    } else if (c == kCuit) {
        CheckCuit();
    } else if (c == kDocNumber) {
        CheckDocument();
    } else if (c == kProvince && InsOrUpd()) {
        ProvinceLookup();
        PlaceChanged(province, locality);
    } else if (c == kLocality && InsOrUpd()) {
        LocalityLookup();
        PlaceChanged(province, locality);
    } else if (c == kStreetName) {
        StreetNameEdited();
    }
    if (Loaded() && !DoneEvent) Display();
}

void PersonEntry::CleanName() { name_letters::Execute(name_); }

void PersonEntry::CheckCuit() {
    // In Insert every CUIT is checked, but in Update only with the switch on. Display before the
    // message keeps the rejected number visible while it is reported; the redraw at the end of
    // OnLostFocus then shows 0.
    if (mode_ == Mode::Insert || (mode_ == Mode::Update && hasCuit_ == 1)) {
        if (!cuit_check::IsValid(cuit_)) {
            Display();
            Inform("Por favor revise el ingreso del CUIT, parece haber errores");
            cuit_ = Money();
        }
    }
    // A duplicate CUIT in Insert puts the match's key in key_, warns, and resets the form to
    // defaults for a new entry instead of loading that person.
    if (mode_ == Mode::Insert && !cuit_.isZero() && hasCuit_ == 1) {
        int count = 0;
        const Money found = person_checks::LastWithCuit(ProgramDatabase(), cuit_, count);
        if (count > 0) {
            key_ = found;
            Display();
            Inform("Atencion, el CUIT ingresado ya existe");
            Defaults();
            Unlock();
        }
    }
}

void PersonEntry::CheckDocument() {
    // A duplicate document in Insert loads the existing person instead and switches to Display
    // with everything locked. VNObjDsp then hands back that key and mode.
    if (!(mode_ == Mode::Insert) || docNumber_.isZero() || hasCuit_ != 0) return;
    int count = 0;
    const Money found = person_checks::LastWithDocument(ProgramDatabase(), docNumber_, count);
    if (count == 0) return;
    key_ = found;
    Display();
    Inform("Atencion, el Documento ingresado ya existe");
    LoadPerson();
    mode_ = Mode::Display;
    Vn_mode = mode_;
    LockAll();
}

// A code that names no province leaves none: the code is stored beside the
// address text, and the save names a missing province.
void PersonEntry::ProvinceLookup() {
    auto q = ProgramDatabase().Select("SELECT ProDenominacion FROM PROVINCIAS WHERE ProCod = ?",
                                      {Value(province_)});
    // Example: province 99 with no row sets province_ to 0 and clears the name, so the redraw
    // shows 0.
    if (province_ != 0 && !q->Eof()) {
        provinceName_ = q->Get(0).toText();
    } else {
        province_ = 0;
        provinceName_.clear();
    }
}

// The same for a locality code, which names a locality of the province held.
void PersonEntry::LocalityLookup() {
    auto q = ProgramDatabase().Select(
        "SELECT LocDescripcion, LocCPost, LocSPost FROM PROVINCIASLOCALIDADES WHERE ProCod = ? AND LocCod = ?",
        {Value(province_), Value(locality_)});
    // On a match, the postal and sub-postal codes follow the locality. Otherwise the locality,
    // both postal codes and the name all become 0 or empty.
    if (province_ != 0 && locality_ != 0 && !q->Eof()) {
        localityName_ = q->Get(0).toText();
        postal_ = static_cast<int16_t>(q->Get(1).toInt());
        subPostal_ = static_cast<int16_t>(q->Get(2).toInt());
    } else {
        ClearLocality();
    }
}

void PersonEntry::ClearLocality() {
    locality_ = postal_ = subPostal_ = 0;
    localityName_.clear();
}

void PersonEntry::ClearStreet() {
    street_ = 0;
    streetName_.clear();
    streetCodeName_.clear();
}

// A locality belongs to its province and a street to its locality: another
// province (typed or chosen) leaves no locality and no street, another
// locality no street.
void PersonEntry::PlaceChanged(int16_t province, int16_t locality) {
    // Example: province 5 changed to 7 clears the locality, both postal codes and the street. In
    // the same province, locality 20 changed to 21 clears only the street.
    if (province_ != province) {
        ClearLocality();
        ClearStreet();
    } else if (locality_ != locality) {
        ClearStreet();
    }
}

// The street code stays only while the name is the one of its street.
void PersonEntry::StreetNameEdited() {
    if (street_ == 0) return;
    // Names compare after trimming trailing blanks and uppercasing, so "Mitre " still matches
    // "MITRE" and the code stays.
    auto same = [](const std::string& a, const std::string& b) {
        return person_checks::Upper(TrimTrailingBlanks(a)) == person_checks::Upper(TrimTrailingBlanks(b));
    };
    if (!same(streetName_, streetCodeName_)) {
        street_ = 0;
        streetCodeName_.clear();
    }
}

void PersonEntry::SwitchChanged() {
    const int16_t now = Checked(kSwitch) ? 1 : 0;
    // A click that leaves the box as it was does nothing. The hidden number keeps its value until
    // Prepare decides whether to clear it.
    if (now == hasCuit_) return;
    hasCuit_ = now;
    ShowPair();
    Display();
}

// --- Prompts ------------------------------------------------------------------------------

void PersonEntry::ChooseProvince() {
    const int16_t province = province_, locality = locality_;
    // The prompt is handed the members themselves, so a choice lands in them. PlaceChanged then
    // compares them with the codes saved just above.
    IsBusy = true;
    int16_t home = 0;
    ScreenInstance<ProvincePrompt>().VNObjDsp(province_, provinceName_, home);
    IsBusy = false;
    PlaceChanged(province, locality);
    Display();
}

void PersonEntry::ChooseLocality() {
    const int16_t province = province_, locality = locality_;
    IsBusy = true;
    int16_t spare = 0;
    ScreenInstance<LocalityPrompt>().VNObjDsp(province_, locality_, localityName_, postal_,
                                               subPostal_, spare);
    IsBusy = false;
    PlaceChanged(province, locality);
    Display();
}

void PersonEntry::ChooseStreet() {
    IsBusy = true;
    ScreenInstance<StreetPrompt>().VNObjDsp(locality_, street_, streetName_);
    IsBusy = false;
    // The chosen street's name becomes the reference that StreetNameEdited compares typed names
    // against.
    streetCodeName_ = streetName_;
    Display();
}

bool PersonEntry::OnClick(const std::string& control) {
    if (control == kSwitch) {
        SwitchChanged();
    } else if (control == "Btn_selprov") {
        ChooseProvince();
    } else if (control == "Btn_selloc") {
        ChooseLocality();
    } else if (control == "Btn_selcalle") {
        ChooseStreet();
    } else {
        return false;
    }
    return true;
}

void PersonEntry::VNDspMnu(const std::string& id) {
    if (id == "SelProv") RunHandler([this] { ChooseProvince(); });
    else if (id == "SelLoc") RunHandler([this] { ChooseLocality(); });
    else if (id == "SelCalle") RunHandler([this] { ChooseStreet(); });
    else Screen::VNDspMnu(id);
}

void PersonEntry::VNMoveMnu(int index) {
    // Only indexes 4 and 7 act; every other move-menu index is ignored here.
    if (index == 4) RunHandler([this] { Display(); });
    else if (index == 7) Screen::VNMoveMnu(index);  // as a click on "Confirmar"
}

// --- Confirm ----------------------------------------------------------------------------------

bool PersonEntry::ComposeAddress(bool remind) {
    // The held address is always replaced by the composed one. Example: "MITRE", door 120, floor
    // 0, flat "", locality "CENTRO", province "NORTE" gives "MITRE  120-CENTRO-NORTE".
    address_ = person_checks::ComposeAddress(streetName_, door_, floor_, flat_, localityName_,
                                             provinceName_);
    Display();
    // Only Insert reminds. In Update an empty address surfaces as " Domicilio " in Complete's
    // list.
    if (address_.empty() && remind)
        Inform("Recuerde que debe ingresar la calle y el número de puerta en el domicilio");
    return !address_.empty();
}

bool PersonEntry::Complete() {
    // The document type is named in the list when something else is missing,
    // but it is not a condition of its own.
    const PersonRecord p = Held();
    // Example: switch on, CUIT 0, everything else filled. valid is false, and the message lists "
    // CUIT ", plus " Código Documento " when the document type is also 0.
    const bool valid = !registries::Blank(p.name) && !registries::Blank(p.address) &&
                       (hasCuit_ != 1 || !p.cuit.isZero()) &&
                       (hasCuit_ != 0 || !p.docNumber.isZero()) && p.province != 0 &&
                       p.locality != 0;
    if (valid) return true;
    Inform(person_checks::kMissingFieldsMessage + person_checks::MissingFields(p, hasCuit_));
    return false;
}

// The number the switch hides is stored as 0 for a new person, and for a
// stored one only when the user turned the switch: a person stored with
// both numbers (the holder's, whose CUIT the export sends) keeps both when
// another field is corrected.
void PersonEntry::Prepare() {
    const bool clearHidden = mode_ != Mode::Update || hasCuit_ != openedHasCuit_;
    if (hasCuit_ == 1) {
        if (clearHidden) docNumber_ = Money();
        // Commas leave the name of every document holder, but for a CUIT holder only when docType_
        // is below 30.
        if (docType_ < 30) name_ = text_functions::StrReplace(name_, ",", "");
    } else {
        if (clearHidden) cuit_ = Money();
        name_ = text_functions::StrReplace(name_, ",", "");
    }
    Display();
}

void PersonEntry::Add() {
    Prepare();
    Money added;
    // key_ takes added whether or not the insert succeeded.
    const StoreOutcome out = person_insert::Execute(ProgramDatabase(), Held(), added);
    key_ = added;
    Display();
    if (!out.ok()) {
        ShowStoreFailure(out);
        return;
    }
    Inform("El registro se ha ingresado correctamente");
    IsBusy = true;
    // Yes restarts from defaults in the same window, whose boxes are still unlocked; No closes it.
    const MsgAnswer again = MsgBox("Desea ingresar un registro nuevo?", MsgButtons::YesNo, MsgIcon::Question);
    IsBusy = false;
    if (again == MsgAnswer::Yes) Defaults();
    else CloseRequested = true;
}

void PersonEntry::Modify() {
    Prepare();
    const StoreOutcome out = person_update::Execute(ProgramDatabase(), key_, Held());
    if (!out.ok()) {
        ShowStoreFailure(out);
        return;
    }
    // After a successful update every box and prompt button is locked while the window stays open,
    // and mode_ stays Update.
    LockAll();
    Display();
    Inform("El registro se ha modificado correctamente");
}

void PersonEntry::Delete() {
    // The refusal checks run before the question, and the window closes after a refusal, a
    // confirmed delete or a declined one alike.
    const std::string refusal = person_checks::DeleteRefusal(ProgramDatabase(), key_);
    if (!refusal.empty()) {
        ShowRefusal(refusal);
    } else {
        std::string answer;
        IsBusy = true;
        ScreenInstance<YesNoDialog>().Ask("Esta seguro que desea borrar el registro?", answer,
                                          YesNoFocus::Cancel);
        IsBusy = false;
        // Only "T" deletes; any other answer deletes nothing and still closes the window.
        if (answer == "T") {
            const StoreOutcome out = person_delete::Execute(ProgramDatabase(), key_);
            Display();
            if (out.ok()) Inform("El registro ha sido borrado exitosamente");
            else ShowStoreFailure(out);
        }
    }
    CloseRequested = true;
}

void PersonEntry::Vn_Enter_exec() {
    // The focused box is read first because Enter can come before it loses focus. Only ReadField
    // runs, not the lost-focus checks.
    if (!FocusedControl().empty()) ReadField(FocusedControl());
    if (mode_ == Mode::Delete) {
        Delete();
    } else if (mode_ == Mode::Insert) {
        address_.clear();
        ComposeAddress(true);
        if (Complete()) Add();
    } else if (mode_ == Mode::Update) {
        address_.clear();
        ComposeAddress(false);
        if (Complete()) Modify();
    }
    // No redraw once a handler has asked to close the window.
    if (Loaded() && !DoneEvent && !CloseRequested) Display();
}

}  // namespace kodavi
