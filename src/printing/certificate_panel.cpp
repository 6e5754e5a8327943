/*
 * Shows one DECJURESCRIBANOSSELLOS declaration as a deposit panel and prints its retention
 * certificate for a chosen party. VNObjDsp sets the key, and StartSteps reads the declaration and
 * its agents into d_ and the member amounts. StartSteps then checks PARAMETROS and calls Totals:
 * Totals runs Interest, computes the subtotals, the total and the words into f_, and Display
 * writes every box. The grid lists the declaration's parties through PartyRows, and ticking one
 * stores it in f_.chosenParty. Print sends a copy of d_ with the live interest, payment date and
 * party to certificate_report. Editing the payment date recomputes the totals.
 */
#include "printing/certificate_panel.h"

#include "printing/amount_words.h"
#include "liquidation/late_interest.h"
#include "liquidation/payments_on_account.h"
#include "printing/report_kit.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/trim.h"

namespace kodavi {
namespace {

constexpr const char* kTitle = "BoletaDeposito";
constexpr const char* kLongDate = "dd/mm/yyyy";
constexpr const char* kTotalPicture = "#,###,##0.00;-####,##0.00";
constexpr const char* kAmountPicture = "########0.00;-#######0.00";
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kGrey = Rgb(224, 224, 224);
constexpr uint32_t kTint = Rgb(255, 224, 192);

// A null column reads as zero money.
Money MoneyOf(const Value& v) {
    return v.isNull() ? Money() : v.toMoney();
}
// A null column reads as the empty Date; otherwise the time part is dropped.
Date DateOf(const Value& v) {
    return v.isNull() ? Date() : date_rules::DateOnly(v.toDate());
}
// Whole units of m, truncated toward zero, because raw counts steps of Money::kScale.
int64_t Whole(Money m) {
    return m.raw() / Money::kScale;
}

// The parties of one declaration with their names and CUITs, in line order.
class PartyRows : public GridRowSource {
public:
    PartyRows(Database& db, Money key) : db_(db), key_(key) {}
    // Reloads every row on each call: it queries the parties of key_ in line order, then looks
    // each one up in CONTRIBUYENTESSELLOS.
    void First() override {
        rows_.clear();
        at_ = 0;
        // The key is bound as whole units, so any fraction of key_ is dropped.
        auto q = db_.Select(
            "SELECT ContratantesId FROM DECJURESCRIBANOSSELLOSCONTRATA "
            "WHERE DecJurEscribanosSellosid = ? ORDER BY DecJurEscribanosSellosContrId",
            {Value(Money::fromInt(Whole(key_)))});
        for (; !q->Eof(); q->MoveNext()) {
            const Money person = MoneyOf(q->Get(0));
            std::string name;
            Money cuit;
            auto p = db_.Select(
                "SELECT ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT "
                "FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
                {Value(static_cast<long long>(Whole(person)))});
            // A party missing from CONTRIBUYENTESSELLOS still gets a row, with an empty name and a
            // zero CUIT.
            if (!p->Eof()) {
                name = p->Get(0).isNull() ? "" : p->Get(0).toText();
                cuit = MoneyOf(p->Get(1));
            }
            // Cells follow PartyColumns: party id, declaration, Sel starting at 0, name, CUIT.
            rows_.push_back({Value(person), Value(Money::fromInt(Whole(key_))), Value(0),
                             Value(name), Value(cuit)});
        }
    }
    bool AtEnd() override { return at_ >= rows_.size(); }
    void Next() override { ++at_; }
    // Precondition: AtEnd() is false, because at_ indexes rows_ without a check.
    bool Read(std::vector<Value>& row) override {
        row = rows_[at_];
        return true;
    }

private:
    Database& db_;
    Money key_;
    std::vector<std::vector<Value>> rows_;
    size_t at_ = 0;
};

// Column 0 holds the party id that Choose compares across rows; Sel is a one-digit check box set
// with locked false.
std::vector<GridColumn> PartyColumns() {
    return {
        {.field = "ContratantesId", .type = FieldType::Currency, .caption = "Nro",
         .picture = "##########0", .visible = false},
        {.field = "DecJurEscribanosSellosid", .type = FieldType::Currency,
         .caption = "Declaración", .picture = "#########0", .visible = false},
        {.field = "Select", .type = FieldType::Int16, .caption = "Sel", .width = 450,
         .locked = false, .digits = 1, .checkBox = true},
        {.field = "ContratantesNombre", .type = FieldType::Text, .size = 70, .caption = "Nombre",
         .width = 3600},
        {.field = "ContratantesCUIT", .type = FieldType::Currency, .caption = "CUIT",
         .picture = "##-########-0;-#-########-0", .width = 1500},
    };
}

// A locked, right-aligned box of fixed height 285; tab defaults to -1 and the fill to kNoColor.
ControlDef Box(const char* name, int left, int top, int width, int tab = -1,
               uint32_t back = kNoColor) {
    return {.name = name, .kind = ControlKind::TextBox, .left = left, .top = top, .width = width,
            .height = 285, .tabIndex = tab, .locked = true, .align = Align::Right,
            .font = "Courier New", .fontSize = 9, .backColor = back};
}

// A white, transparent caption, bold unless told otherwise.
ControlDef Label(const char* name, const char* caption, int left, int top, int width,
                 bool bold = true) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top, .width = width, .height = 225, .transparent = true,
            .font = "MS Sans Serif", .fontSize = 8.25, .bold = bold, .foreColor = kWhite};
}

}  // namespace

// Ties the kGrid control to the party columns.
CertificatePanel::CertificatePanel()
    : GridListScreen(kCode, ScreenKind::Panel, kGrid, PartyColumns(), true) {}

const ViewDef& CertificatePanel::View() const {
    // Built once, on the first call, as a function-local static and shared by every panel.
    static const ViewDef v = [] {
        ViewDef v;
        v.caption = "Constancia de Retención";
        v.width = 11475;
        v.height = 7125;
        v.icon = "Imagenes\\Folder.ico";
        v.background = "imagenes\\Boleta.jpg";
        v.backColor = Rgb(33, 114, 152);
        // ax and bx place the amounts column. Each amount label sits 30 below its box's top, and
        // the rows step by 315.
        const int ax = 8400, bx = 9720, bw = 1620;  // the amounts column
        v.controls = {
            {.name = "lbl6", .kind = ControlKind::Label,
             .caption = "PROVINCIA DE VALDORRA Ministerio de Erarium DIRECCION GENERAL DE "
                        "FISCORRA",
             .left = 120, .top = 120, .width = 2600, .height = 700, .transparent = true,
             .align = Align::Center, .font = "MS Sans Serif", .fontSize = 8.25,
             .foreColor = Rgb(255, 255, 128)},
            {.name = "lbl4", .kind = ControlKind::Label,
             .caption = "IMPUESTO DE ZEDORO VIVIZAZERA VODIZUDO", .left = 2900, .top = 180,
             .width = 5000, .height = 780, .transparent = true, .align = Align::Center,
             .font = "Times New Roman", .fontSize = 15.75, .bold = true, .foreColor = kWhite},
            Label("lblVtoInst", "Vto. Instrumento", 8200, 120, 1500, false),
            Box("edtVNVDecjurescribanossellosvencimiento", 9720, 90, 1500),
            Label("lblVtoPres", "Vto. Presentación", 8200, 435, 1500, false),
            Box("edtVNVVencimientopresentacion", 9720, 405, 1500),
            Label("lblFechaPago", "Fecha de Pago", 8200, 750, 1500, false),
            Box(kPaymentDate, 9720, 720, 1500),
            Label("lblAgente", "Denominación del Agente", 120, 1050, 4000),
            {.name = "edtVNVAgentessellosnombre", .kind = ControlKind::TextBox, .left = 120,
             .top = 1290, .width = 5400, .height = 285, .locked = true, .font = "Courier New",
             .fontSize = 9},
            Label("lblInscripcion", "Nº Inscripción", 5700, 1050, 1500),
            Box("edtVNVAgentessellosnroinscripcion", 5700, 1290, 1500),
            Label("lblCuit", "C.U.I.T.", 120, 1680, 1500),
            Box("edtVNVAgentesselloscuit", 120, 1920, 1800),
            Label("lblInstrumento", "Instrumento", 2100, 1680, 1300),
            Box("edtVNVDecjurescribanossellosescritura", 2100, 1920, 1300),
            Label("lblGuion", "_", 3450, 1920, 120),
            Box("edtVNVDecjurescribanossellosrectificativa", 3600, 1920, 450),
            Label("lblAnio", "Año", 4200, 1680, 700),
            Box("edtVNVDecjurescribanossellosanio", 4200, 1920, 700),
            Label("lblFechaInst", "Fecha Instrumento", 5100, 1680, 1600),
            Box("edtVNVDecjurescribanossellosfechaescrit", 5100, 1920, 1500),
            Label("lblContratante", "Contratante a mostrar en la constancia de retención", 120,
                  2400, 6000),
            {.name = kGrid, .kind = ControlKind::Grid, .left = 120, .top = 2640, .width = 7800,
             .height = 2100, .tabIndex = 0},
            Label("lblObs", "Observaciones:", 120, 4860, 1500),
            {.name = kNotes, .kind = ControlKind::TextBox, .left = 120, .top = 5100,
             .width = 7800, .height = 900, .tabIndex = 2, .maxLength = 254, .multiline = true,
             .font = "Courier New", .fontSize = 9, .backColor = kGrey},
            Label("lblSonPesos", "Son Pesos:", 120, 6150, 1000),
            {.name = kWords, .kind = ControlKind::TextBox, .left = 1200, .top = 6120,
             .width = 10100, .height = 285, .locked = true, .font = "Courier New",
             .fontSize = 9, .backColor = kGrey},
            Label("lblTotImp", "Total Impuestos", ax, 1320, 1300),
            Box("edtVNVBoletaimpuestosellostotalimp", bx, 1290, bw),
            Label("lblCef", "(Colegio Escr. )", ax, 1635, 1300),
            Box("edtVNVDecjurescribanosselloscef", bx, 1605, bw),
            Label("lblACtaA", "(Pago a Cuenta)", ax, 1950, 1300),
            Box("edtVNVDecjurescribanossellosactaalic", bx, 1920, bw),
            Label("lblFojasI", "Fojas Impuestos", ax, 2265, 1300),
            Box("edtVNVDecjurescribanossellostfojasi", bx, 2235, bw),
            Label("lblIntA", "Intereses Imp.", ax, 2580, 1300),
            Box("edtVNVDecjurescribanossellosinteresa", bx, 2550, bw),
            Label("lblSubImp", "Subt. Impuestos", ax, 2895, 1300),
            Box("edtVNVSubtotalimpuestos", bx, 2865, bw, -1, kTint),
            Label("lblTotTas", "Total Tasas", ax, 3330, 1300),
            Box("edtVNVBoletaimpuestosellostotaltasas", bx, 3300, bw),
            Label("lblACtaT", "(Pago a Cuenta)", ax, 3645, 1300),
            Box("edtVNVDecjurescribanossellosactatas", bx, 3615, bw),
            Label("lblIntT", "Intereses Tasas", ax, 3960, 1300),
            Box("edtVNVDecjurescribanossellosinterest", bx, 3930, bw),
            Label("lblFojasT", "Fojas Tasas", ax, 4275, 1300),
            Box("edtVNVDecjurescribanossellostfojast", bx, 4245, bw),
            Label("lblSubTas", "Subt. Tasas", ax, 4590, 1300),
            Box("edtVNVSubtotaltasas", bx, 4560, bw, -1, kTint),
            Label("lblTotal", "Total a Depositar", ax - 300, 5100, 1600),
            Box(kTotal, bx, 5070, bw, -1, kTint),
            {.name = "Btn_print", .kind = ControlKind::Button, .caption = "Imprimir",
             .left = 6600, .top = 6600, .width = 1500, .height = 375, .tabIndex = 3,
             .image = "Imagenes\\btnImprimir.jpg", .tooltip = "Imprimir"},
            {.name = "Btn_help", .kind = ControlKind::Button, .caption = "Ayuda", .left = 8200,
             .top = 6600, .width = 1500, .height = 375, .tabIndex = 4,
             .image = "Imagenes\\btnAyuda.jpg", .tooltip = "Ayuda"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
             .left = 9800, .top = 6600, .width = 1500, .height = 375, .tabIndex = 5,
             .isCancel = true, .image = "Imagenes\\btnCerrar.jpg", .tooltip = "Cerrar"},
        };
        return v;
    }();
    return v;
}

// The key set in the lambda is what StartSteps and OpenSource later query by.
int16_t CertificatePanel::VNObjDsp(Money declarationId) {
    return Envelope([&] { key_ = declarationId; });
}

// Clears every figure, date and the notes, so nothing from an earlier declaration reaches the next
// display.
void CertificatePanel::vn_Init_all() {
    key_ = Money();
    d_ = certificate_report::Receipt{};
    taxWithInterest_ = taxOnAccount_ = feesWithInterest_ = taxFolios_ = feeFolios_ = Money();
    dueDate_ = filingDate_ = taxPaymentDate_ = feePaymentDate_ = Date();
    f_ = Figures{};
    notes_.clear();
}

// Loads the declaration by key. When the declaration is missing, or PARAMETROS is empty, it shows
// a message and asks to close without computing totals.
void CertificatePanel::StartSteps() {
    Database& db = ProgramDatabase();
    auto q = db.Select("SELECT * FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
                       {Value(static_cast<long long>(Whole(key_)))});
    if (q->Eof()) {
        MsgBox("No se encontró la declaración jurada a imprimir", MsgButtons::Ok,
               MsgIcon::Information);
        CloseRequested = true;
        return;
    }
    const Money responsible = MoneyOf(q->Get("StAgenteResponsableId"));
    const Money foreign = MoneyOf(q->Get("StAgenteForaneoId"));
    d_.instrument = MoneyOf(q->Get("DecJurEscribanosSellosEscritur"));
    // The rectification and the year keep only the whole part of their stored numbers.
    d_.rectification = static_cast<int16_t>(MoneyOf(q->Get("DecJurEscribanosSellosRectific")).raw() /
                                            Money::kScale);
    d_.year = static_cast<int16_t>(Whole(MoneyOf(q->Get("DecJurEscribanosSellosAnio"))));
    d_.instrumentDate = DateOf(q->Get("DecJurEscribanosSellosFechaEsc"));
    filingDate_ = DateOf(q->Get("DecJurEscribanosSellosVtoPres"));
    dueDate_ = DateOf(q->Get("DecJurEscribanosSellosVencimie"));
    d_.totalTax = MoneyOf(q->Get("DecJurEscribanosSellosTAF"));
    taxOnAccount_ = MoneyOf(q->Get("DecJurEscribanosSellosACtaAlic"));
    d_.totalFees = MoneyOf(q->Get("DecJurEscribanosSellosTTF"));
    feesWithInterest_ = MoneyOf(q->Get("DecJurEscribanosSellosTTFi"));
    taxFolios_ = MoneyOf(q->Get("DecJurEscribanosSellosTFojasI"));
    feeFolios_ = MoneyOf(q->Get("DecJurEscribanosSellosTFojasT"));
    d_.feeOnAccount = MoneyOf(q->Get("DecJurEscribanosSellosACtaTas"));
    d_.college = MoneyOf(q->Get("DecJurEscribanosSellosCEF"));
    taxPaymentDate_ = DateOf(q->Get("DecJurEscribanosSellosFecACtaA"));
    feePaymentDate_ = DateOf(q->Get("DecJurEscribanosSellosFecACtaT"));
    // The receipt keeps its own copy of the tax paid on account for the report.
    d_.taxOnAccount = taxOnAccount_;
    // The declaration query is released before the person lookups open theirs.
    q.reset();

    // Fills name and cuit only when the person is found; otherwise both keep what vn_Init_all left
    // in them.
    auto person = [&](Money id, std::string& name, Money& cuit) {
        auto p = db.Select(
            "SELECT ContribuyentesSellosNombreRs, ContribuyentesSellosCUIT FROM "
            "CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
            {Value(static_cast<long long>(Whole(id)))});
        if (!p->Eof()) {
            name = p->Get(0).isNull() ? "" : p->Get(0).toText();
            cuit = MoneyOf(p->Get(1));
        }
    };
    person(responsible, d_.agentName, d_.agentCuit);
    // Trailing blanks are trimmed from the agent's name only; the foreign party's name stays as
    // read.
    d_.agentName = TrimTrailingBlanks(d_.agentName);
    auto a = db.Select(
        "SELECT AgentesSellosNroInscripcion FROM AGENTESSELLOS WHERE AgentessellosId = ?",
        {Value(responsible)});
    // Without an AGENTESSELLOS row, agentNumber stays zero.
    if (!a->Eof()) d_.agentNumber = MoneyOf(a->Get(0));
    // A zero foreign id means there is no foreign agent, so its name and CUIT stay empty.
    if (!foreign.isZero()) person(foreign, d_.foreignName, d_.foreignCuit);

    // U15V1Y2: the tax interest base, today as payment date, the check of
    // the parameters record, then the totals.
    f_.taxBase = d_.totalTax - d_.college;
    // The payment date starts as today; the user can move it later through the date box.
    f_.paymentDate = Clock::today();
    auto params = db.Select("SELECT COUNT(*) FROM PARAMETROS");
    // An empty PARAMETROS stops here, before Totals, so no interest is computed.
    if (params->Get(0).toInt() == 0) {
        MsgBox("No existen valores en la tabla de parametros, por favor asignelos desde la "
               "pantalla de parametros, para poder continuar",
               MsgButtons::Ok, MsgIcon::Information);
        CloseRequested = true;
        return;
    }
    Totals();
}

std::unique_ptr<GridRowSource> CertificatePanel::OpenSource() {
    // The source reads the parties of key_ in First, so it uses the key current when the list is
    // filled.
    return std::make_unique<PartyRows>(Data(), key_);
}

// Tax and fees pick their interest routine the same way. With an amount paid on account,
// payments_on_account also gets that amount and its payment date. Without one, late_interest gets
// only the due date, the payment date and the base.
void CertificatePanel::Interest() {
    Database& db = ProgramDatabase();
    if (!taxOnAccount_.isZero())
        payments_on_account::Execute(db, dueDate_, taxPaymentDate_, f_.paymentDate, f_.taxBase,
                                   taxOnAccount_, f_.taxInterest);
    else
        late_interest::Execute(db, dueDate_, f_.paymentDate, f_.taxBase, f_.taxInterest);
    if (!d_.feeOnAccount.isZero())
        payments_on_account::Execute(db, dueDate_, feePaymentDate_, f_.paymentDate,
                                   feesWithInterest_, d_.feeOnAccount, f_.feeInterest);
    else
        late_interest::Execute(db, dueDate_, f_.paymentDate, feesWithInterest_, f_.feeInterest);
}

void CertificatePanel::Totals() {
    // Every figure is cleared before Interest runs, so each recompute starts from zero.
    f_.taxSubtotal = f_.feeSubtotal = f_.total = f_.taxInterest = f_.feeInterest = Money();
    Interest();
    // Example: tax 1000, on account 200, folios 50, college 100 and interest 30 give a subtotal of
    // 780.
    f_.taxSubtotal = d_.totalTax - taxOnAccount_ + taxFolios_ - d_.college + f_.taxInterest;
    // Example: fees 500, folios 20, on account 100 and interest 10 give 430.
    f_.feeSubtotal = d_.totalFees + feeFolios_ - d_.feeOnAccount + f_.feeInterest;
    f_.total = f_.taxSubtotal + f_.feeSubtotal;
    // A negative total shows as the dashes TotalInWords returns, and upper-casing leaves them as
    // they are.
    f_.words = report_kit::Upper(TotalInWords(f_.total));
    Display();
}

// Writes every box from d_, f_ and the member dates; the CUIT picture lays the digits out as 2, 8
// and 1 with dashes.
void CertificatePanel::Display() {
    using field_text::FormatNumber;
    auto date = [](Date d) { return date_rules::FormatDate(d, kLongDate); };
    SetText("edtVNVDecjurescribanossellosvencimiento", date(dueDate_));
    SetText("edtVNVVencimientopresentacion", date(filingDate_));
    SetText(kPaymentDate, date(f_.paymentDate));
    SetText("edtVNVAgentessellosnombre", d_.agentName);
    SetText("edtVNVAgentessellosnroinscripcion",
            FormatNumber(d_.agentNumber, "#########0;-########0"));
    SetText("edtVNVAgentesselloscuit", FormatNumber(d_.agentCuit, "00-00000000-0;-0-00000000-0"));
    SetText("edtVNVDecjurescribanossellosescritura",
            FormatNumber(d_.instrument, "#########0;-########0"));
    // The rectification and the year become Money only so the number pictures can format them.
    SetText("edtVNVDecjurescribanossellosrectificativa",
            FormatNumber(Money::fromInt(d_.rectification), "#0;-0"));
    SetText("edtVNVDecjurescribanossellosanio", FormatNumber(Money::fromInt(d_.year), "###0;-##0"));
    SetText("edtVNVDecjurescribanossellosfechaescrit", date(d_.instrumentDate));
    SetText(kNotes, notes_);
    SetText(kWords, f_.words);
    SetText("edtVNVBoletaimpuestosellostotalimp", FormatNumber(d_.totalTax, kTotalPicture));
    SetText("edtVNVDecjurescribanosselloscef", FormatNumber(d_.college, kAmountPicture));
    SetText("edtVNVDecjurescribanossellosactaalic", FormatNumber(taxOnAccount_, kAmountPicture));
    SetText("edtVNVDecjurescribanossellostfojasi", FormatNumber(taxFolios_, kAmountPicture));
    SetText("edtVNVDecjurescribanossellosinteresa", FormatNumber(f_.taxInterest, kTotalPicture));
    SetText("edtVNVSubtotalimpuestos", FormatNumber(f_.taxSubtotal, "######0.00;-#####0.00"));
    SetText("edtVNVBoletaimpuestosellostotaltasas", FormatNumber(d_.totalFees, kTotalPicture));
    SetText("edtVNVDecjurescribanossellosactatas", FormatNumber(d_.feeOnAccount, kAmountPicture));
    SetText("edtVNVDecjurescribanossellosinterest", FormatNumber(f_.feeInterest, kTotalPicture));
    SetText("edtVNVDecjurescribanossellostfojast", FormatNumber(feeFolios_, kAmountPicture));
    SetText("edtVNVSubtotaltasas", FormatNumber(f_.feeSubtotal, kTotalPicture));
    SetText(kTotal, FormatNumber(f_.total, kTotalPicture));
}

// Enter and a double click on the grid both refill the party list.
void CertificatePanel::Vn_Enter_exec() {
    RefreshList();
}

void CertificatePanel::OnDoubleClick(const std::string& control) {
    if (control == kGrid) RefreshList();
}

// Leaving the notes stores changed text and requests a refresh. Leaving the payment date validates
// it, moves a past date to today and recomputes the totals.
void CertificatePanel::OnLostFocus(const std::string& control) {
    if (control == kNotes) {
        if (Text(kNotes) != notes_) {
            notes_ = Text(kNotes);
            RequestRefresh();
        }
        return;
    }
    if (control != kPaymentDate) return;
    bool error = false;
    const Date d = field_text::StrToDateTime(Text(kPaymentDate), kLongDate, f_.paymentDate, error);
    // An empty date is rejected like one that cannot be parsed, and focus returns to the box
    // without touching any figure.
    if (error || d.isEmpty()) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, kTitle);
        FocusControl(kPaymentDate);
        return;
    }
    const Date before = f_.paymentDate;
    // A date before today is refused and becomes today, not the previous choice.
    if (d < Clock::today()) {
        MsgBox("No puede ingresar una fecha anterior a la actual", MsgButtons::Ok,
               MsgIcon::Information);
        f_.paymentDate = Clock::today();
    } else {
        f_.paymentDate = date_rules::DateOnly(d);
    }
    // Totals runs even when the date did not change, rewriting the boxes; only a changed date
    // requests a refresh.
    if (f_.paymentDate != before) RequestRefresh();
    Totals();
}

void CertificatePanel::OnMouseDown(const std::string& control, int button) {
    // Only button 2 on the date box opens the picker. The picked text goes straight into the box,
    // and validation waits until the box loses focus.
    if (control != kPaymentDate || button != 2) return;
    const std::string picked =
        date_picker::PickDate(Text(kPaymentDate), *this, kPaymentDate, kLongDate);
    SetText(kPaymentDate, picked);
    FocusControl(kPaymentDate);
}

bool CertificatePanel::OnGridCheck(const std::string& grid, int row, int column, bool) {
    // Checks on other grids or columns are not handled here and return false.
    if (grid != kGrid || column != kSelColumn) return false;
    // Ticking or clearing a tick chooses the row's party.
    Choose(row);
    return true;
}

// Works like a radio group: it stores the row's party id, ticks every row with that id and clears
// the rest. A row with no values leaves the choice as it was.
void CertificatePanel::Choose(int row) {
    SubfileGrid& g = Grid();
    const std::vector<Value> values = g.RowValues(row);
    if (values.empty()) return;
    f_.chosenParty = values[0].toMoney();
    for (int r = 0; r < g.RowCount(); ++r) {
        const std::vector<Value> v = g.RowValues(r);
        // Rows are compared by party id, so two rows of the same party are both ticked.
        g.SetCell(r, kSelColumn, Value(v[0].toMoney() == f_.chosenParty ? 1 : 0));
    }
}

// Every other control returns false.
bool CertificatePanel::OnClick(const std::string& control) {
    if (control == "Btn_print") {
        Print();
        return true;
    }
    return false;
}

void CertificatePanel::Print() {
    // Notes typed into the focused box are taken even though its lost-focus handler has not run
    // yet.
    if (FocusedControl() == kNotes) notes_ = Text(kNotes);
    // A zero party means none was ticked, and printing needs one.
    if (f_.chosenParty.isZero()) {
        MsgBox("Debe seleccionar un contratante para imprimir la constancia de retención",
               MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The report gets a copy of d_ with the live interest, payment date and chosen party; d_
    // itself is left unchanged.
    certificate_report::Receipt r = d_;
    r.taxInterest = f_.taxInterest;
    r.feeInterest = f_.feeInterest;
    r.paymentDate = f_.paymentDate;
    r.party = f_.chosenParty;
    certificate_report::Execute(ProgramDatabase(), r);
    // After printing, the list is refilled and the boxes are rewritten.
    RefreshList();
    Display();
}

}  // namespace kodavi

