/*
 * Runs the panel where one act's stamp tax and service fee are entered and liquidated. Impl keeps
 * the working state; its ActPanelCalc owns the ActLiquidation record that every routine reads and
 * changes. ShowRecord writes all the controls from the record, TakeField reads one field back, and
 * each event takes in the field being edited first. Typing or choosing a code looks up the act or
 * fee, applies its compare mode (which may open the property share grid) and liquidates. VNObjDsp
 * passes two steps to Envelope, one taking the in-values and one handing back the result and, when
 * accepted, the act. OnUnload removes share rows the accepted act does not use.
 */
#include "acts/act_panel.h"

#include <map>

#include <QString>

#include "acts/yearly_minimums.h"
#include "acts/act_panel_calc.h"
#include "acts/single_dwelling_dialog.h"
#include "acts/property_selection.h"
#include "acts/act_prompt.h"
#include "acts/exemption_prompt.h"
#include "acts/fee_prompt.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {

constexpr const char* kMoneyPicture = "########0.00;-#######0.00";
constexpr const char* kCodePicture = "###0;-##0";
constexpr const char* kQtyPicture = "##0;-#0";
constexpr const char* kRatePicture = "#0.000;-0.000";
constexpr const char* kPercentPicture = "#00.000;-00.000";

constexpr const char* kNegative = "No se admiten valores negativos";
constexpr const char* kNeedsExemption =
    "Debe seleccionar una exención para asignarle porcentaje / valor fijo";
constexpr const char* kPercentAbove100 = "El porcentaje de exención no puede ser mayor a 100";
constexpr const char* kActNeedsProperty =
    "El impuesto que intenta cargar requiere al menos un inmueble, por favor, ingrese un "
    "inmueble desde la escritura y luego intente cargar el impuesto nuevamente";
constexpr const char* kFeeNeedsProperty =
    "La tasa que intenta cargar requiere al menos un inmueble, por favor, ingrese un inmueble "
    "desde la escritura y luego intente cargar la tasa nuevamente";
constexpr const char* kSingleDwellingOn =
    "Se ha activado el asistente de cálculo para compra de vivienda única con mutuo. Recuerde "
    "que para la Operatoria NUVIL es obligatorio ingresar en las observaciones: el importe de "
    "la operación y el nro. de resolución de otorgamiento de beneficio";

// Upper-cases through QString, which reads the text as UTF-8, so accented letters are upper-cased
// as well.
std::string Upper(const std::string& s) {
    return QString::fromStdString(s).toUpper().toStdString();
}
// In "V" and "H" the comparable amount comes from sharing the operation among the deed's
// properties (ShareAmong); "H" then clears that amount again.
bool SharedMode(const std::string& mode) { return mode == "V" || mode == "H"; }

}  // namespace

// Created by vn_Init_all; every method except Record and OnLostFocus dereferences d_ without
// checking it.
struct ActPanel::Impl {
    explicit Impl(Database& db) : calc(db) {}
    ActPanelCalc calc;
    ActPanelArgs in;       // the in-values of this opening
    // "F" when the act was accepted, "T" after the cancel button, empty after Escape or when no
    // property was found for a shared charge.
    std::string result;       // frAV23Cancel
    // Passed both to the share grid and to working_shares_delete, so the deletion hits the same
    // side's rows.
    std::string shareSide;    // "I" or "T", set before the share grid opens
    int propertyCount = 0;
    std::string actObs, feeObs;
    // The assistant's accepted total stands for the liquidation until the
    // next liquidation or the next act.
    bool assistantTotal = false;
};

ActPanel::ActPanel() : Screen(kCode, ScreenKind::Panel) {}
ActPanel::~ActPanel() = default;

// Before vn_Init_all has run there is no calculator, so a static empty record is returned.
const ActLiquidation& ActPanel::Record() const {
    static const ActLiquidation empty;
    return d_ ? d_->calc.record() : empty;
}

// Built once on first use. The tab counter advances for every unlocked box and every button in
// creation order, and locked boxes get -1, so the tab order follows the layout code.
const ViewDef& ActPanel::View() const {
    static const ViewDef view = [] {
        constexpr uint32_t kWhite = Rgb(255, 255, 255);
        ViewDef v{.caption = "Impuestos y Tasas", .width = 10365, .height = 6165,
                  .controlBox = false, .icon = "Imagenes\\Folder.ico",
                  .background = "Imagenes\\Actos.jpg", .backColor = Rgb(48, 105, 139)};
        int tab = 0;
        const auto label = [&](const std::string& name, const std::string& caption, int left,
                               int top, int width) {
            // Labels sit 30 units below the top of their row so they line up with the 300-high
            // boxes.
            v.controls.push_back({.name = name, .kind = ControlKind::Label, .caption = caption,
                                  .left = left, .top = top + 30, .width = width, .height = 240,
                                  .transparent = true, .wordWrap = false, .bold = true,
                                  .foreColor = kWhite});
        };
        const auto number = [&](const std::string& name, int left, int top, int width,
                                InputType type, int digits, int decimals,
                                const std::string& picture, bool locked = false) {
            // maxLength is two characters beyond the digit count, e.g. 16 for a 14-digit amount.
            v.controls.push_back({.name = name, .kind = ControlKind::TextBox, .left = left,
                                  .top = top, .width = width, .height = 300,
                                  .tabIndex = locked ? -1 : tab++, .maxLength = digits + 2,
                                  .type = type, .digits = digits, .decimals = decimals,
                                  .picture = picture, .locked = locked,
                                  .align = Align::Right, .font = "Courier New", .fontSize = 9});
        };
        const auto text = [&](const std::string& name, int left, int top, int width, int length,
                              bool locked) {
            v.controls.push_back({.name = name, .kind = ControlKind::TextBox, .left = left,
                                  .top = top, .width = width, .height = 300,
                                  .tabIndex = locked ? -1 : tab++, .maxLength = length,
                                  .locked = locked, .font = "Courier New", .fontSize = 9});
        };
        const auto button = [&](const std::string& name, const std::string& caption,
                                const std::string& image, int left, int top, int width,
                                int height, const std::string& tooltip = {}) {
            v.controls.push_back({.name = name, .kind = ControlKind::Button, .caption = caption,
                                  .left = left, .top = top, .width = width, .height = height,
                                  .tabIndex = tab++, .image = image, .tooltip = tooltip});
        };
        v.controls.push_back({.name = "lblTitulo", .kind = ControlKind::Label,
                              .caption = "Liquidación", .left = 120, .top = 60, .width = 3000,
                              .height = 360, .transparent = true, .wordWrap = false,
                              .fontSize = 14, .bold = true, .foreColor = kWhite});
        label("lblFecha", "Fecha Testimonio:", 6300, 90, 2050);
        v.controls.push_back({.name = kDeedDate, .kind = ControlKind::TextBox, .left = 8400,
                              .top = 90, .width = 1200, .height = 300, .picture = "dd/mm/yyyy",
                              .locked = true, .font = "Courier New", .fontSize = 9});

        // --- The act ("Impuesto") ----------------------------------------------
        const auto side = [&](bool fee, int top) {
            // The suffix builds the label names ("lblMOA", "lblMOT"...); ShowFeeSection hides the
            // fee labels by these "T" names.
            const std::string p = fee ? "T" : "A";
            const char* mo = fee ? kMOT : kMOA;
            const char* mc = fee ? kMCT : kMCA;
            const char* mi = fee ? kMIT : kMIA;
            label("lblMO" + p, "Mto Operación", 120, top, 1500);
            number(mo, 1650, top, 1650, InputType::Currency, 14, 2, kMoneyPicture);
            label("lblMC" + p, "Comparable", 3300, top, 1200);
            // Comparable and taxable amounts start locked; ActCompareMode and FeeCompareMode
            // unlock them according to the compare mode.
            number(mc, 4550, top, 1650, InputType::Currency, 14, 2, kMoneyPicture, true);
            label("lblMI" + p, "Imponible", 6200, top, 1000);
            number(mi, 7250, top, 1650, InputType::Currency, 14, 2, kMoneyPicture, true);
            // Rows are 400 apart, so the act side at 480 fills 480..2080 and the fee side at 2800
            // fills 2800..4400; the single-dwelling button shares the act's last row at 2080.
            const int row2 = top + 400;
            label("lblCod" + p, fee ? "Tasa" : "Actos", 120, row2, 1500);
            number(fee ? kFeeCode : kActCode, 1650, row2, 650, InputType::Short, 4, 0,
                   kCodePicture);
            button(fee ? "Btn_tasa" : "Btn_impuesto", "...", "imagenes\\btnPrompt.jpg", 2330, row2,
                   330, 300);
            text(fee ? kFeeDesc : kActDesc, 2700, row2, 4400, 70, true);
            label("lblCant" + p, "Cant", 7250, row2, 500);
            number(fee ? kFeeQty : kActQty, 7800, row2, 500, InputType::Short, 3, 0, kQtyPicture);
            const int row3 = row2 + 400;
            label("lblPorc" + p, "o/oo", 120, row3, 1500);
            number(fee ? kFeeRate : kActRate, 1650, row3, 900, InputType::Currency, 6, 3,
                   kRatePicture, true);
            label("lblFijo" + p, "Valor Fijo", 2700, row3, 1100);
            number(fee ? kFeeFixed : kActFixed, 3850, row3, 1650, InputType::Currency, 14, 2,
                   kMoneyPicture, true);
            const int row4 = row3 + 400;
            label("lblEx" + p, "Exención", 120, row4, 1500);
            number(fee ? kFeeExId : kActExId, 1650, row4, 650, InputType::Short, 4, 0,
                   kCodePicture);
            button(fee ? "Btn_extasa" : "Btn_eximpuesto", "...", "imagenes\\btnPrompt.jpg", 2330,
                   row4, 330, 300);
            text(fee ? kFeeExDesc : kActExDesc, 2700, row4, 3600, 70, true);
            number(fee ? kFeeExPorc : kActExPorc, 6400, row4, 900, InputType::Currency, 7, 3,
                   kPercentPicture);
            number(fee ? kFeeExValor : kActExValor, 7400, row4, 1650, InputType::Currency, 14, 2,
                   kMoneyPicture);
            const int row5 = row4 + 400;
            label("lblObs" + p, "Observaciones", 120, row5, 1500);
            text(fee ? kFeeObs : kActObs, 1650, row5, 3000, 20, false);
            label("lblTot" + p, "Total", 6200, row5, 1000);
            number(fee ? kFeeTotal : kActTotal, 7250, row5, 1650, InputType::Currency, 14, 2,
                   kMoneyPicture, true);
        };
        side(false, 480);
        // Disabled until an act code turns out to be the single-dwelling one.
        v.controls.push_back({.name = "Btn_vunica", .kind = ControlKind::Button,
                              .caption = "Vivienda Única", .left = 4750, .top = 2080,
                              .width = 1300, .height = 300, .tabIndex = tab++,
                              .image = "Imagenes\\IcoVUnica.jpg", .enabled = false,
                              .tooltip = "Asistente Liquidación Impuesto Compra-Venta de "
                                         "Vivienda Única con Mutuo"});
        // The frame's top at 2520 lies just above the fee side's first row at 2800; ShowFeeSection
        // hides it along with the fee controls.
        v.controls.push_back({.name = kFeeFrame, .kind = ControlKind::Frame, .caption = "Tasa",
                              .left = 60, .top = 2520, .width = 10200, .height = 2580,
                              .transparent = true, .bold = true, .foreColor = kWhite});
        side(true, 2800);
        label("lblCotiz", "Cotización Moneda:", 120, 5350, 2000);
        number(kExchange, 2200, 5350, 1650, InputType::Currency, 14, 3, kMoneyPicture, true);
        button("Btn_aceptar", "Aceptar", "Imagenes\\btnAceptar.jpg", 7300, 5700, 1335, 345);
        button("Btn_cancel", "Cancelar", "Imagenes\\btnCancelar.jpg", 8700, 5700, 1335, 345);
        return v;
    }();
    return view;
}

int16_t ActPanel::VNObjDsp(ActPanelArgs& args) {
    return Envelope(
        [&] {
            // The first step keeps a copy of the caller's values, with the deed date cut to a date
            // only.
            d_->in = args;
            d_->in.deedDate = date_rules::DateOnly(args.deedDate);
        },
        [&] {
            args.result = d_->result;
            // The act and the flag are reset before the result is checked, so a cancelled or
            // escaped opening hands back an empty act.
            args.act = WorkingAct{};
            args.valuationFlag = 0;
            if (d_->result != "F") return;
            const ActLiquidation& r = d_->calc.record();
            WorkingAct& w = args.act;
            // Codes, line ids and flags are narrowed to int16_t for the working act.
            w.actoId = static_cast<int16_t>(r.act.code);
            w.actoDetalle = r.act.description;
            w.actoLineaId = static_cast<int16_t>(r.act.lineId);
            w.actoPorc = r.act.rate;
            w.actoFijo = r.act.fixed;
            w.exActoId = static_cast<int16_t>(r.act.exemptionId);
            w.exActoDet = r.act.exemptionDescription;
            w.exActoValor = r.act.exemptionAmount;
            w.tasaId = static_cast<int16_t>(r.fee.code);
            w.tasaDetalle = r.fee.description;
            w.tasaLineaId = static_cast<int16_t>(r.fee.lineId);
            w.tasaPorc = r.fee.rate;
            w.tasaFijo = r.fee.fixed;
            w.exTasaId = static_cast<int16_t>(r.fee.exemptionId);
            w.exTasaDet = r.fee.exemptionDescription;
            w.exTasaValor = r.fee.exemptionAmount;
            w.totalImpuesto = r.act.total;
            w.totTasa = r.fee.total;
            // Act total plus fee total, without interest, which goes separately into interesesA
            // and interesesT.
            w.total = r.act.total + r.fee.total;
            w.actoLey = d_->actObs;
            w.tasaLey = d_->feeObs;
            w.moa = r.act.operationAmount;
            w.mca = r.act.comparableAmount;
            w.mia = r.act.taxableAmount;
            w.interesesA = r.act.interest;
            w.interesesT = r.fee.interest;
            w.mot = r.fee.operationAmount;
            w.mct = r.fee.comparableAmount;
            w.mit = r.fee.taxableAmount;
            w.actoNro = d_->in.actNumber;
            w.exActoPorc = r.act.exemptionPercent;
            w.exTasaPorc = r.fee.exemptionPercent;
            w.alicInteres = static_cast<int16_t>(r.act.interestFlag);
            w.tasaInteres = static_cast<int16_t>(r.fee.interestFlag);
            w.decJurId = d_->in.declarationId;
            // A fee's compare mode counts only while the act has a fee: an
            // act without one keeps the mode of the fee it hid.
            const bool feeValued = r.fee.code != 0 && r.fee.compareMode == "V";
            args.valuationFlag = (r.act.compareMode == "V" || feeValued) ? 1 : 0;
        });
}

// Must run before any other method that uses d_.
void ActPanel::vn_Init_all() { d_ = std::make_unique<Impl>(ProgramDatabase()); }

// --- Record <-> controls ----------------------------------------------------------

void ActPanel::Start() {
    // The deed's date, rectification and exchange rate come from the in-values, and both
    // quantities start at 1.
    ActLiquidation& r = d_->calc.record();
    r.deedDate = d_->in.deedDate;
    r.rectification = d_->in.rectification;
    r.exchangeRate = d_->in.exchangeRate;
    r.act.quantity = 1;
    r.fee.quantity = 1;
    // Start (U18V4K2): the yearly minimums for the deed's year ...
    int found = 0;
    yearly_minimums::Execute(ProgramDatabase(), r.deedDate, found);
    // ... then the parameters (U36V4K2).
    d_->calc.ReadParameters();
    // Stays off until an act code turns out to be the single-dwelling act.
    SetEnabled("Btn_vunica", false);
    ShowRecord();
    SetFocusTo({kMOA});
}

void ActPanel::ShowRecord() {
    // Writes every control from the record and reads none; the fee controls are written even while
    // hidden.
    const ActLiquidation& r = d_->calc.record();
    const auto money = [&](const char* c, Money v, const char* picture = kMoneyPicture) {
        SetText(c, field_text::FormatNumber(v, picture));
    };
    const auto whole = [&](const char* c, int v, const char* picture) {
        SetText(c, field_text::FormatNumber(static_cast<double>(v), picture));
    };
    // An empty date shows as a blank field rather than a formatted empty date.
    SetText(kDeedDate, r.deedDate.isEmpty() ? "" : date_rules::FormatDate(r.deedDate, "dd/mm/yyyy"));
    money(kExchange, r.exchangeRate);
    const auto side = [&](const ActCharge& c, bool fee) {
        money(fee ? kMOT : kMOA, c.operationAmount);
        money(fee ? kMCT : kMCA, c.comparableAmount);
        money(fee ? kMIT : kMIA, c.taxableAmount);
        whole(fee ? kFeeCode : kActCode, c.code, kCodePicture);
        // Descriptions are trimmed and upper-cased only on screen; the record keeps them as read
        // from the table.
        SetText(fee ? kFeeDesc : kActDesc, Upper(TrimTrailingBlanks(c.description)));
        whole(fee ? kFeeQty : kActQty, c.quantity, kQtyPicture);
        money(fee ? kFeeRate : kActRate, c.rate, kRatePicture);
        money(fee ? kFeeFixed : kActFixed, c.fixed);
        whole(fee ? kFeeExId : kActExId, c.exemptionId, kCodePicture);
        SetText(fee ? kFeeExDesc : kActExDesc, Upper(TrimTrailingBlanks(c.exemptionDescription)));
        money(fee ? kFeeExPorc : kActExPorc, c.exemptionPercent, kPercentPicture);
        money(fee ? kFeeExValor : kActExValor, c.exemptionAmount);
        money(fee ? kFeeTotal : kActTotal, c.total);
    };
    side(r.act, false);
    side(r.fee, true);
    SetText(kActObs, TrimTrailingBlanks(d_->actObs));
    SetText(kFeeObs, TrimTrailingBlanks(d_->feeObs));
}

void ActPanel::TakeField(const std::string& control) {
    // Only unlocked text boxes of the view are read, so computed fields (rates, fixed amounts,
    // totals and the comparable or taxable amount while locked) are never overwritten from their
    // text.
    if (control.empty() || !HasControl(control)) return;
    const ControlDef* def = View().Find(control);
    if (!def || def->kind != ControlKind::TextBox || Locked(control)) return;
    ActLiquidation& r = d_->calc.record();
    const std::string& t = Text(control);
    // Parsed with the digits and decimals of the control's own definition, and only in the branch
    // that matches the control.
    const auto cur = [&] { return form_helpers::ValCurrency(t, def->digits, def->decimals); };
    const auto shrt = [&] { return static_cast<int>(form_helpers::ValShort(t, def->digits, 0)); };
    if (control == kActObs) d_->actObs = TrimTrailingBlanks(t);
    else if (control == kFeeObs) d_->feeObs = TrimTrailingBlanks(t);
    else if (control == kMOA) r.act.operationAmount = cur();
    else if (control == kMCA) r.act.comparableAmount = cur();
    else if (control == kMIA) r.act.taxableAmount = cur();
    else if (control == kMOT) r.fee.operationAmount = cur();
    else if (control == kMCT) r.fee.comparableAmount = cur();
    else if (control == kMIT) r.fee.taxableAmount = cur();
    else if (control == kActCode) r.act.code = shrt();
    else if (control == kFeeCode) r.fee.code = shrt();
    else if (control == kActQty) r.act.quantity = shrt();
    else if (control == kFeeQty) r.fee.quantity = shrt();
    else if (control == kActExId) r.act.exemptionId = shrt();
    else if (control == kFeeExId) r.fee.exemptionId = shrt();
    else if (control == kActExPorc) r.act.exemptionPercent = cur();
    else if (control == kFeeExPorc) r.fee.exemptionPercent = cur();
    else if (control == kActExValor) r.act.exemptionAmount = cur();
    else if (control == kFeeExValor) r.fee.exemptionAmount = cur();
}

// --- Routines ----------------------------------------------------------------------

bool ActPanel::IsSingleDwelling(int code) const {
    // A code of 0 in the parameters means no single-dwelling act is set up.
    const Money sd = d_->calc.singleDwellingCode();
    // A single-dwelling code of zero makes this false for every code, and code 0 never matches.
    return !sd.isZero() && code != 0 && Money::fromInt(code) == sd;
}

// Any new liquidation ends the assistant's total, so Accept liquidates again.
void ActPanel::Liquidate() {
    d_->calc.Liquidate();  // U42V4K2
    d_->assistantTotal = false;
}

void ActPanel::LookUpAct() {  // U37V4K2
    ActLiquidation& r = d_->calc.record();
    auto q = ProgramDatabase().Select(
        "SELECT AlicuotasSellosDetalle, AlicuotasSellosConTasa, AlicuotasSellosCompara "
        "FROM ALICUOTASSELLOS WHERE AlicuotasSellosId = ?",
        {Value(r.act.code)});
    // On a miss the description, the fee flag and the compare mode of the previous act stay in the
    // record.
    actFound_ = !q->Eof();
    if (!actFound_) return;
    r.act.description = q->Get(0).toText();
    r.actCarriesFee = static_cast<int>(q->Get(1).toInt());
    // Trailing blanks are removed so the mode compares equal to "N", "C", "V", "H" or "I".
    r.act.compareMode = TrimTrailingBlanks(q->Get(2).toText());
}

void ActPanel::LookUpFee() {  // U44V4K2
    ActLiquidation& r = d_->calc.record();
    auto q = ProgramDatabase().Select(
        "SELECT TasasSellosDetalle, TasasSellosCompara FROM TASASSELLOS WHERE TasasSellosId = ?",
        {Value(r.fee.code)});
    feeFound_ = !q->Eof();
    if (!feeFound_) return;
    r.fee.description = q->Get(0).toText();
    r.fee.compareMode = TrimTrailingBlanks(q->Get(1).toText());
}

void ActPanel::LookUpExemption(ActCharge& c) {  // U43V4K2 / U48V4K2
    auto q = ProgramDatabase().Select(
        "SELECT ExensionesSellosDetalle FROM EXENSIONESSELLOS WHERE ExensionesSellosId = ?",
        {Value(c.exemptionId)});
    // On a miss the description stays as it was.
    if (!q->Eof()) c.exemptionDescription = q->Get(0).toText();
}

void ActPanel::ShowFeeSection(bool shown) {  // U39V4K2 / U49V4K2
    SetVisible(kFeeFrame, shown);
    for (const char* c : {kMOT, kMCT, kMIT, kFeeCode, kFeeDesc, kFeeQty, kFeeRate, kFeeFixed,
                          kFeeExId, kFeeExDesc, kFeeExPorc, kFeeExValor, kFeeObs, kFeeTotal,
                          "Btn_tasa", "Btn_extasa", "lblMOT", "lblMCT", "lblMIT", "lblCodT",
                          "lblCantT", "lblPorcT", "lblFijoT", "lblExT", "lblObsT", "lblTotT"})
        SetVisible(c, shown);
    if (shown) return;
    // Hiding the section clears the fee's code, rates and amounts; its description, compare mode,
    // quantity, total and interest stay, which is why VNObjDsp checks the fee code before the
    // fee's mode.
    ActCharge& f = d_->calc.record().fee;
    f.code = 0;
    f.rate = Money();
    f.fixed = Money();
    f.lineFixed = Money();
    f.exemptionId = 0;
    f.exemptionPercent = Money();
    f.exemptionAmount = Money();
    f.operationAmount = Money();
    f.comparableAmount = Money();
    f.taxableAmount = Money();
}

int ActPanel::CountProperties() const {
    auto q = ProgramDatabase().Select("SELECT COUNT(*) FROM TMPINMUEBLES");
    // No row counts as zero properties.
    return q->Eof() ? 0 : static_cast<int>(q->Get(0).toInt());
}

bool ActPanel::ShareAmong(bool fee) {
    ActLiquidation& r = d_->calc.record();
    d_->propertyCount = CountProperties();
    // Without properties the panel closes with an empty result and the caller stops its routine.
    if (d_->propertyCount == 0) {
        MsgBox(fee ? kFeeNeedsProperty : kActNeedsProperty, MsgButtons::Ok, MsgIcon::Information);
        d_->result.clear();
        CloseRequested = true;
        return false;
    }
    ActCharge& c = fee ? r.fee : r.act;
    // Only the fee's comparable amount is cleared here; ChooseAct clears the act's own before it
    // gets this far.
    if (fee) c.comparableAmount = Money();
    d_->shareSide = fee ? "T" : "I";
    // The grid replaces this side's rows when it is confirmed; closed
    // otherwise it hands back no selection, so rows of an earlier selection
    // (perhaps of another act or fee code) must not stay behind.
    working_shares_delete::Execute(ProgramDatabase(), d_->shareSide, d_->in.actNumber);
    Money base, amount, sum;
    ScreenInstance<PropertySelection>().VNObjDsp(
        d_->in.actNumber, static_cast<int16_t>(c.code), c.operationAmount, d_->shareSide,
        static_cast<int16_t>(c.code), c.rate, base, amount, sum);
    // The grid's sum becomes this side's comparable amount.
    c.comparableAmount = sum;
    return true;
}

bool ActPanel::ActCompareMode() {  // U40V4K2
    ActLiquidation& r = d_->calc.record();
    // The fee section follows the act's fee flag, so an act without a fee hides it and clears the
    // fee.
    ShowFeeSection(r.actCarriesFee != 0);
    const std::string& m = r.act.compareMode;
    // Mode "N" unlocks only the taxable amount and "C" only the comparable amount; any other mode
    // locks both.
    SetLocked(kMIA, m != "N");
    SetLocked(kMCA, m != "C");
    if (SharedMode(m)) {
        if (!ShareAmong(false)) return false;
        if (m == "H") r.act.comparableAmount = Money();
    }
    return true;
}

bool ActPanel::FeeCompareMode() {  // U46V4K2
    ActLiquidation& r = d_->calc.record();
    const std::string& m = r.fee.compareMode;
    // Modes outside "N", "C", "V" and "H" leave the lock and the liquidation as they were.
    if (m == "N" || m == "C" || SharedMode(m)) SetLocked(kMIT, m != "N");
    if (SharedMode(m)) {
        if (!ShareAmong(true)) return false;
        if (m == "H") r.fee.comparableAmount = Money();
    }
    if (m == "N" || m == "C" || SharedMode(m)) Liquidate();
    return true;
}

void ActPanel::SetListButtons(bool singleDwelling) {
    // While the single-dwelling act is set, the assistant is the only list that stays enabled
    // besides the act list.
    SetEnabled("Btn_vunica", singleDwelling);
    SetEnabled("Btn_eximpuesto", !singleDwelling);
    SetEnabled("Btn_tasa", !singleDwelling);
    SetEnabled("Btn_extasa", !singleDwelling);
}

void ActPanel::ChooseAct() {  // U11V4K2
    ActLiquidation& r = d_->calc.record();
    int16_t code = 0;
    // The list hands back the chosen code, 0 or less when nothing was chosen.
    ScreenInstance<ActPrompt>().VNObjDsp(code, d_->in.procedureType);
    r.act.code = code;
    d_->assistantTotal = false;
    LookUpAct();
    d_->calc.LookUpActRateLine();
    // The comparable amount of the previous act is dropped before the new compare mode is applied.
    r.act.comparableAmount = Money();
    // Shown first so that ActCompareMode can hide it again for an act without a fee.
    ShowFeeSection(true);
    // No code chosen: the lists go back to normal and focus returns to the operation amount.
    if (r.act.code <= 0) {
        SetListButtons(false);
        SetEnabled("Btn_vunica", false);
        MsgBox("Debe ingresar el importe de la operación antes de seleccionar el impuesto",
               MsgButtons::Ok, MsgIcon::Information);
        FocusControl(kMOA);
    } else if (IsSingleDwelling(r.act.code)) {
        // Its tax comes from the assistant: no liquidation here.
        if (!ActCompareMode()) return;
        // The act is not liquidated here; its tax comes from the assistant.
        SetListButtons(true);
    } else {
        if (!ActCompareMode()) return;
        // The taxable base is worked out before the liquidation that uses it.
        d_->calc.ActTaxableBase();
        Liquidate();
        SetListButtons(false);
        SetEnabled("Btn_vunica", false);
    }
    ShowRecord();
}

void ActPanel::ActCodeLeft() {  // U19V4K2
    ActLiquidation& r = d_->calc.record();
    const int code = r.act.code;
    // Code 0 is an empty field: nothing is checked.
    if (code == 0) return;
    d_->assistantTotal = false;
    const int type = d_->in.procedureType;
    // Allowed codes depend on the procedure type: with type 3 a code between 1 and 199 gets the
    // "escrituras" message, with any other type a code between 201 and 899 gets the other one.
    if (!ActPrompt::CodeAllowed(code, type)) {
        if (type == 3 && code > 0 && code < 200)
            MsgBox("Código solo permitido en escrituras", MsgButtons::Ok, MsgIcon::Information);
        else if (type != 3 && code > 200 && code < 900)
            MsgBox("Código solo permitido en Otros Trámites / Certificaciones", MsgButtons::Ok,
                   MsgIcon::Information);
        else
            // 200, the reserved codes (900 and up) and negative codes are no acts.
            MsgBox("El código ingresado no corresponde a un acto", MsgButtons::Ok,
                   MsgIcon::Information);
        // The description of an act typed before would stand beside code 0.
        r.act.code = 0;
        r.act.description.clear();
        FocusControl("Btn_impuesto");
        return;
    }
    // Checked against the parameters before the table lookup, so the assistant is offered as soon
    // as the code is typed.
    if (IsSingleDwelling(code)) {
        SetEnabled("Btn_vunica", true);
        MsgBox(kSingleDwellingOn, MsgButtons::Ok, MsgIcon::Information);
    } else {
        // Also gives back the lists that choosing the single-dwelling act
        // from its list disabled.
        SetListButtons(false);
    }
    // Shown before the lookup; ActCompareMode hides it again when the act carries no fee.
    ShowFeeSection(true);
    LookUpAct();
    if (!actFound_) {
        MsgBox("Ha realizado un ingreso manual y el impuesto no existe", MsgButtons::Ok,
               MsgIcon::Information);
        r.act.code = 0;
        r.act.description.clear();
        FocusControl(kActCode);
        return;
    }
    d_->calc.LookUpActRateLine();
    if (!ActCompareMode()) return;
    Liquidate();
}

void ActPanel::ChooseFee() {  // U14V4K2
    ActLiquidation& r = d_->calc.record();
    // A fee with no operation amount of its own takes the act's.
    if (r.fee.operationAmount.isZero()) r.fee.operationAmount = r.act.operationAmount;
    if (r.act.code == 0) {
        // With no act set, act code 107 is put in and its rate line looked up before the fee is
        // chosen.
        r.act.code = 107;
        d_->calc.LookUpActRateLine();
    }
    // The comparable amount of an earlier fee is dropped before the new one's mode applies.
    r.fee.comparableAmount = Money();
    int16_t code = 0;
    ScreenInstance<FeePrompt>().VNObjDsp(code);
    r.fee.code = code;
    LookUpFee();
    d_->calc.LookUpFeeRateLine();
    // When the share grid finds no property the panel is closing, so nothing else runs.
    if (!FeeCompareMode()) return;
    d_->calc.FeeTaxableBase();
    Liquidate();
    ShowRecord();
}

void ActPanel::FeeCodeLeft() {  // U23V4K2
    ActLiquidation& r = d_->calc.record();
    if (r.fee.code == 0) return;
    // A reserved code is no fee, whatever the table holds under it.
    const bool reserved = r.fee.code >= FeePrompt::kFirstReservedCode;
    // The table is only searched for codes below the reserved range, so feeFound_ is only read
    // when a lookup ran.
    if (!reserved) LookUpFee();
    if (reserved || !feeFound_) {
        MsgBox("La tasa no existe", MsgButtons::Ok, MsgIcon::Information);
        r.fee.code = 0;
        r.fee.description.clear();
        FocusControl(kFeeCode);
        return;
    }
    d_->calc.LookUpFeeRateLine();
    if (!FeeCompareMode()) return;
    Liquidate();
}

void ActPanel::ChooseExemption(bool fee) {  // U12V4K2 / U15V4K2
    ActCharge& c = fee ? d_->calc.record().fee : d_->calc.record().act;
    // The list opens at the exemption already set.
    int16_t code = static_cast<int16_t>(c.exemptionId);
    ScreenInstance<ExemptionPrompt>().VNObjDsp(code);
    c.exemptionId = code;
    if (code == 0) {
        // A cancelled list leaves no exemption: nothing may stay exempted
        // under code 0.
        c.exemptionDescription.clear();
        c.exemptionPercent = Money();
        c.exemptionAmount = Money();
    }
    // After a cancelled list the description was just cleared, so a miss leaves it blank.
    LookUpExemption(c);
    Liquidate();
    ShowRecord();
}

void ActPanel::RunAssistant() {  // U13V4K2
    ActLiquidation& r = d_->calc.record();
    // The assistant always works with fee 30, looked up with its rate line.
    r.fee.code = 30;
    LookUpFee();  // its compare mode, not the one of the fee it replaces
    d_->calc.LookUpFeeRateLine();
    // The rate lines of acts 80 and 121 are looked up as the assistant's
    // companions; the assistant works with its own default rates.
    for (int companion : {80, 121}) {
        r.act.code = companion;
        d_->calc.LookUpActRateLine();
    }
    // The single-dwelling code is kept as Money and truncated to an int here.
    r.act.code = static_cast<int>(d_->calc.singleDwellingCode().toDouble());
    d_->calc.LookUpActRateLine();
    // The dialog starts from the act's taxable amount, not its operation amount.
    Money operation = r.act.taxableAmount;
    Money saleRate, loanRate, total;
    std::string accepted;
    ScreenInstance<SingleDwellingDialog>().VNObjDsp(operation, saleRate, loanRate, total, accepted);
    if (accepted != "F") {
        ShowRecord();
        return;  // cancelled: the act stays as it was
    }
    // The assistant's total becomes both the act's fixed amount and its total, and the fee is set
    // to zero.
    r.act.fixed = total;
    r.act.total = total;
    r.fee.total = Money();
    r.fee.interest = Money();
    d_->calc.ActInterest();  // on the assistant's total
    r.total = r.act.total + r.fee.total;
    // Marks the total so Accept keeps it instead of liquidating again.
    d_->assistantTotal = true;
    ShowRecord();
}

// An exemption may not leave a negative base or total: the amounts, the
// quantity or the code may have changed since it was typed.
bool ActPanel::ExemptionsLeaveNoNegative() {
    const ActLiquidation& r = d_->calc.record();
    // The act is checked before the fee, so only the first negative side is reported.
    if (r.act.taxableAmount < Money() || r.act.total < Money()) {
        MsgBox("La exención del impuesto supera su base imponible o su importe; revise la "
               "exención",
               MsgButtons::Ok, MsgIcon::Information);
        FocusControl(kActExValor);
        return false;
    }
    if (r.fee.taxableAmount < Money() || r.fee.total < Money()) {
        MsgBox("La exención de la tasa supera su base imponible o su importe; revise la "
               "exención",
               MsgButtons::Ok, MsgIcon::Information);
        FocusControl(kFeeExValor);
        return false;
    }
    return true;
}

void ActPanel::Accept() {  // U16V4K2
    const ActLiquidation& r = d_->calc.record();
    // An act whose fee flag is set cannot be accepted without a fee; this is checked before the
    // act code itself.
    if (r.actCarriesFee != 0 && r.fee.code == 0) {
        MsgBox("El Acto requiere una tasa", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (r.act.code == 0) {
        MsgBox("Se requiere el ingreso de un impuesto", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The assistant's accepted total stands; any other act, the
    // single-dwelling one included, is liquidated now.
    if (!(IsSingleDwelling(r.act.code) && d_->assistantTotal)) Liquidate();
    ShowRecord();
    // The record has just been liquidated, so the check sees the amounts that would be handed
    // back.
    if (!ExemptionsLeaveNoNegative()) return;
    // Only this path sets "F", the one result for which VNObjDsp fills in the act.
    d_->result = "F";
    CloseRequested = true;
}

// --- Events ------------------------------------------------------------------------

bool ActPanel::OnClick(const std::string& control) {
    // Every event first takes in the text of the field being edited.
    TakeField(FocusedControl());
    // Unknown controls return false so the caller can handle them.
    if (control == "Btn_impuesto") ChooseAct();
    else if (control == "Btn_eximpuesto") ChooseExemption(false);
    else if (control == "Btn_tasa") ChooseFee();
    else if (control == "Btn_extasa") ChooseExemption(true);
    else if (control == "Btn_vunica") RunAssistant();
    else if (control == "Btn_aceptar") Accept();
    else if (control == "Btn_cancel") {
        // "T" closes without an act, as Escape does, but leaves a result the caller can tell apart
        // from Escape's empty one.
        d_->result = "T";
        CloseRequested = true;
    } else return false;
    return true;
}

void ActPanel::VNDspMnu(const std::string& id) {
    // Maps menu ids to the buttons whose click they stand for.
    static const std::map<std::string, std::string> buttons = {
        {"pAlicuota", "Btn_impuesto"}, {"pExAlicuota", "Btn_eximpuesto"},
        {"pTasa", "Btn_tasa"},         {"pExTasa", "Btn_extasa"},
        {"Cancel", "Btn_cancel"},      {"Aceptar", "Btn_aceptar"},
        {"vUnica", "Btn_vunica"}};
    if (auto it = buttons.find(id); it != buttons.end()) {
        // The assistant's menu entry does nothing while its button is disabled.
        if (id == "vUnica" && !Enabled("Btn_vunica")) return;
        RunHandler([&] { OnClick(it->second); });
        return;
    }
    Screen::VNDspMnu(id);
}

void ActPanel::Vn_Enter_exec() {
    // Enter only takes in the focused field; it neither runs the field's
    // rule nor accepts the act.
    TakeField(FocusedControl());
    ShowRecord();
}

bool ActPanel::OnKeyDown(int keyCode, int shift) {
    // Escape is handled before the base screen sees the key.
    if (keyCode == keys::Escape) {
        // Escape closes at once, without a result.
        d_->result.clear();
        CloseRequested = true;
        return true;
    }
    return Screen::OnKeyDown(keyCode, shift);
}

void ActPanel::OnChange(const std::string& control) {
    // Descriptions are typed in capitals.
    if (control == kActDesc || control == kFeeDesc || control == kActExDesc ||
        control == kFeeExDesc) {
        const std::string up = Upper(Text(control));
        // Rewrites only when the text changes, so text already in capitals is not set again.
        if (up != Text(control)) SetText(control, up);
    }
}

void ActPanel::ExemptionLeft(bool fee, bool percent) {
    ActCharge& c = fee ? d_->calc.record().fee : d_->calc.record().act;
    // The percentage and the fixed amount exclude each other: a nonzero value in one clears the
    // other.
    Money& value = percent ? c.exemptionPercent : c.exemptionAmount;
    Money& other = percent ? c.exemptionAmount : c.exemptionPercent;
    const char* control = fee ? (percent ? kFeeExPorc : kFeeExValor)
                              : (percent ? kActExPorc : kActExValor);
    // Exemptions take away from the charge: never negative, never more
    // than all of it.
    if (value < Money()) {
        MsgBox(kNegative, MsgButtons::Ok, MsgIcon::Information);
        value = Money();
        FocusControl(control);
        return;
    }
    // A percentage of, say, 150 is reset to zero and the field keeps the focus.
    if (percent && value > Money::fromInt(100)) {
        MsgBox(kPercentAbove100, MsgButtons::Ok, MsgIcon::Information);
        value = Money();
        FocusControl(control);
        return;
    }
    if (!value.isZero()) other = Money();
    // A nonzero value needs a selected exemption with a description; otherwise it is reset and
    // focus moves to that side's exemption list.
    if (!value.isZero() && (c.exemptionId == 0 || TrimTrailingBlanks(c.exemptionDescription).empty())) {
        MsgBox(kNeedsExemption, MsgButtons::Ok, MsgIcon::Information);
        value = Money();
        FocusControl(fee ? "Btn_extasa" : "Btn_eximpuesto");
    }
    // Reached after the last check whether or not it reset the value; the two early returns skip
    // the liquidation.
    Liquidate();
}

void ActPanel::OnLostFocus(const std::string& control) {
    if (!d_) return;
    // The field is taken in before its rule runs, so each rule works on what was typed.
    TakeField(control);
    ActLiquidation& r = d_->calc.record();
    if (control == kActExId || control == kFeeExId) {
        ActCharge& c = control == kActExId ? r.act : r.fee;
        // Clearing the exemption code also drops its description, percentage and fixed amount.
        if (c.exemptionId == 0) {
            c.exemptionDescription.clear();
            c.exemptionPercent = Money();
            c.exemptionAmount = Money();
        }
    } else if (control == kActExPorc) ExemptionLeft(false, true);
    else if (control == kActExValor) ExemptionLeft(false, false);
    else if (control == kFeeExPorc) ExemptionLeft(true, true);
    else if (control == kFeeExValor) ExemptionLeft(true, false);
    else if (control == kMOA) {
        if (r.act.operationAmount < Money()) {
            MsgBox(kNegative, MsgButtons::Ok, MsgIcon::Information);
            r.act.operationAmount = Money();
            FocusControl(kMOA);
        } else if (!r.act.operationAmount.isZero()) {
            r.fee.operationAmount = r.act.operationAmount;
            Liquidate();
        }
    } else if (control == kMOT) {
        if (r.fee.operationAmount < Money()) {
            MsgBox(kNegative, MsgButtons::Ok, MsgIcon::Information);
            r.fee.operationAmount = Money();
            FocusControl(kMOT);
        } else {
            Liquidate();
        }
    } else if (control == kMIA || control == kMCA || control == kMIT || control == kMCT) {
        Liquidate();
    } else if (control == kActQty || control == kFeeQty) {
        const bool fee = control == kFeeQty;
        // The calculator decides whether the quantity is acceptable; only an accepted one ends the
        // assistant's total.
        const bool ok = fee ? d_->calc.FeeQuantityLeft() : d_->calc.ActQuantityLeft();
        if (!ok) {
            MsgBox("La cantidad no puede ser cero", MsgButtons::Ok, MsgIcon::Information);
            FocusControl(control);
        } else {
            d_->assistantTotal = false;
        }
    } else if (control == kActCode) {
        ActCodeLeft();
    } else if (control == kFeeCode) {
        FeeCodeLeft();
    }
    // Every field leaves the controls redrawn from the record, whichever branch ran.
    ShowRecord();
}

// --- Closing -----------------------------------------------------------------------

void ActPanel::OnUnload() {
    // The share rows this act's grid wrote and the accepted act does not use
    // would be saved, printed and exported with it: remove them.
    Database& db = ProgramDatabase();
    const ActLiquidation& r = d_->calc.record();
    // Only an accepted act may keep its share rows; a cancelled or escaped one loses both sides.
    const bool accepted = d_->result == "F";
    // Rows written for another code (an act or fee that was replaced
    // without its grid opening again) are not this act's either.
    const auto onlyOfCode = [&](const char* table, const char* actField, const char* codeField,
                                int code) {
        auto q = db.Select(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + actField +
                               " = ? AND " + codeField + " <> ?",
                           {Value(static_cast<int>(d_->in.actNumber.toDouble())), Value(code)});
        return q->Eof() || q->Get(0).toInt() == 0;
    };
    try {
        // The tax keeps its rows only when the accepted act is in mode "V" or "H" and every row
        // belongs to its code.
        const bool keepTax =
            accepted && SharedMode(r.act.compareMode) &&
            onlyOfCode("TMPINMUEBLESIMP", "tmpInmueblesImpActo", "tmpInmueblesImpCod", r.act.code);
        // A hidden fee (code 0) never keeps its rows, even in a shared mode.
        const bool keepFee =
            accepted && r.fee.code != 0 && SharedMode(r.fee.compareMode) &&
            onlyOfCode("TMPINMUEBLESTAS", "tmpInmueblesTasActo", "tmpInmueblesTasCod", r.fee.code);
        // Both deletions are committed together; a DaoError leaves the commit unreached.
        Transaction t(db);
        if (!keepTax) working_shares_delete::Execute(db, "I", d_->in.actNumber);
        if (!keepFee) working_shares_delete::Execute(db, "T", d_->in.actNumber);
        t.Commit();
    } catch (const DaoError&) {
        // The database refused: nothing was removed. Shares of an act that
        // was never added go with the next renumbering of the acts.
    }
    // Runs after the catch as well, so the status panels 1 to 3 are cleared either way.
    for (int panel = 1; panel <= 3; ++panel) Host().SetStatusText(panel, "");
}

}  // namespace kodavi
