/*
 * Prepares, stores and prints the deposit slip for the notaries' college contribution of one
 * declaration. Start enables the slip fields and locks all but the fixed amount. It then runs
 * Compute, which reads the declaration key stored by VNObjDsp and fills row_: deed data from
 * DECJURESCRIBANOSSELLOS, the responsible agent's name, address, CUIT and register number. Compute
 * also works out the two two-per-cent items, the total and its words, which Display shows. Leaving
 * the fixed-amount field reads it and recomputes. Print requires a positive fixed amount, replaces
 * the contents of BOLETAESCRIBANOS with row_ in one transaction, and only then runs the college
 * slip report.
 */
#include "printing/college_slip_panel.h"

#include "printing/amount_words.h"
#include "liquidation/money_ratio.h"
#include "printing/college_slip_report.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/values/utf8.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"
#include "runtime/values/trim.h"

namespace kodavi {
namespace {

// Caption of the invalid-date message.
constexpr const char* kTitle = "BoletaDepositoEscr";
// Shown by Print when the fixed amount is zero or negative.
constexpr const char* kMsgFixed =
    "El importe fijo para el colegio de escribanos no debe estar en blanco";
constexpr const char* kTotalPicture = "#,###,##0.00;-####,##0.00";
constexpr const char* kIncisoPicture = "######0.00;-#####0.00";
constexpr const char* kNumberPicture = "#########0;-########0";
constexpr const char* kLongDate = "dd/mm/yyyy";

// Colour of every label's text.
constexpr uint32_t kWhite = Rgb(255, 255, 255);

// The slip's data fields, the fixed amount among them.
const std::vector<std::string>& DataFields() {
    // Fourteen slip fields. Start enables all of them, then LockFields locks every one but kFixed.
    static const std::vector<std::string> f = {
        "edtVNVBoletaescribanosreg",   "edtVNVBoletaescribanosnom", "edtVNVBoletaescribanosdom",
        "edtVNVEscribanocuit",         "edtVNVBoletaescribanosesc", "edtVNVBoletaescribanosrec",
        "edtVNVBoletaescribanosfecha", "edtVNVBoletaescribanostas", "edtVNVBoletaescribanosimp",
        "edtVNVPorcentajecolegio",     "edtVNVPorcentajecolegio2",  "edtVNVImportefijocolegio",
        "edtVNVBoletaescribanostotal", "edtVNVBoletaescribanosletras"};
    return f;
}

// A Courier New 9 text box with the given tab order. With no type, digits or picture given, it
// takes plain text.
ControlDef Field(const char* name, int left, int top, int width, int height, int maxLength,
                 Align align, int tab, InputType type = InputType::Text, int digits = 0,
                 int decimals = 0, const char* picture = "") {
    return {.name = name, .kind = ControlKind::TextBox, .left = left, .top = top, .width = width,
            .height = height, .tabIndex = tab, .maxLength = maxLength, .type = type,
            .digits = digits, .decimals = decimals, .picture = picture, .align = align,
            .font = "Courier New", .fontSize = 9};
}

// A transparent, bold, white label 210 units high unless a height is given.
ControlDef Label(const char* name, const std::string& caption, int left, int top, int width,
                   int height = 210) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left, .top = top,
            .width = width, .height = height, .transparent = true, .font = "MS Sans Serif",
            .fontSize = 8.25, .bold = true, .foreColor = kWhite};
}

// Takes the law text from the report, so the panel's captions and the printed slip name the same
// law.
std::string Law() {
    return college_slip_report::kLawShort;
}

// A null column reads as zero.
Money MoneyOf(const Value& v) {
    return v.isNull() ? Money() : v.toMoney();
}

}  // namespace

// --- The slip table ------------------------------------------------------------

namespace slip_rows_clear {
// Empties the table; a DaoError yields false and other exceptions propagate.
bool Execute(Database& db) {
    try {
        db.Execute("DELETE FROM BOLETAESCRIBANOS");
        return true;
    } catch (const DaoError&) {
        return false;
    }
}
}  // namespace slip_rows_clear

namespace slip_row_insert {
// Adds row r as the table's one row under its own transaction. On a DaoError it returns false and
// puts a message in error.
bool Execute(Database& db, const SlipRow& r, std::string& error) {
    try {
        Transaction t(db);
        auto rs = db.OpenTable("BOLETAESCRIBANOS", "IBOLETAESCRIBANOS");
        rs->AddNew();
        rs->Set("BoletaEscribanosId", 0);
        rs->Set("BoletaEscribanosFecha", r.fecha);
        rs->Set("BoletaEscribanosReg", r.reg);
        rs->Set("BoletaEscribanosNom", r.nom);
        rs->Set("BoletaEscribanosDom", r.dom);
        rs->Set("BoletaEscribanosEsc", r.esc);
        rs->Set("BoletaEscribanosPorc", r.porc);
        rs->Set("BoletaEscribanosTotal", r.total);
        rs->Set("BoletaEscribanosLetras", r.letras);
        rs->Set("BoletaEscribanosTas", r.tas);
        rs->Set("BoletaEscribanosImp", r.imp);
        rs->Set("BoletaEscribanosFijo", r.fijo);
        rs->Set("BoletaEscribanosCUIT", r.cuit);
        rs->Set("BoletaEscribanosRec", static_cast<int>(r.rec));
        rs->Update();
        t.Commit();
        return true;
    } catch (const DaoError& e) {
        // DAO error 3022 is reported as "Ya existe el registro"; any other error gives its own
        // description.
        error = e.number() == 3022 ? std::string("Ya existe el registro") : e.description();
        return false;
    }
}
}  // namespace slip_row_insert

// --- The panel ----------------------------------------------------------------------

CollegeSlipPanel::CollegeSlipPanel() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& CollegeSlipPanel::View() const {
    // The layout is built once, on the first call, and the same object is returned afterwards.
    static const ViewDef v = [] {
        ViewDef v;
        v.caption = "Boleta Deposito Aporte Colegio Escribanos";
        v.width = 11850;
        v.height = 6885;
        v.icon = "Imagenes\\Folder.ico";
        v.background = "imagenes\\Boleta.jpg";
        v.backColor = Rgb(33, 114, 152);
        // The law text feeds the title and the three article labels.
        const std::string law = Law();
        v.controls = {
            {.name = "lbl6", .kind = ControlKind::Label, .left = 495, .top = 360, .width = 2655,
             .height = 1470, .transparent = true, .align = Align::Center,
             .font = "MS Sans Serif", .fontSize = 8.25, .foreColor = kWhite},
            {.name = "lbl4", .kind = ControlKind::Label,
             .caption = "COLEGIO ESCRIBANOS " + law, .left = 3960, .top = 540, .width = 4155,
             .height = 780, .transparent = true, .align = Align::Center,
             .font = "Times New Roman", .fontSize = 15.75, .bold = true, .foreColor = kWhite},
            {.name = "fraAgente", .kind = ControlKind::Frame, .caption = "AGENTE", .left = 9810,
             .top = 675, .width = 1575, .height = 390, .foreColor = kWhite},
            Label("lblReg", "REGISTRO NRO.", 9900, 1905, 1440),
            Field("edtVNVBoletaescribanosreg", 9900, 2145, 1440, 285, 10, Align::Center, 0,
                  InputType::Long, 10, 0, kNumberPicture),
            Label("lblNom", "ESCRIBANO", 405, 1905, 4680),
            Field("edtVNVBoletaescribanosnom", 405, 2145, 4680, 285, 50, Align::Left, 1),
            Field("edtVNVBoletaescribanosdom", 5160, 2145, 4320, 285, 70, Align::Left, 2),
            Label("lblCuit", "C.U.I.T.", 780, 2910, 1890),
            Field("edtVNVEscribanocuit", 780, 3150, 1890, 285, 13, Align::Center, 3),
            Label("lblEsc", "INSTRUMENTO", 3150, 2910, 1260),
            Field("edtVNVBoletaescribanosesc", 3150, 3150, 1260, 285, 10, Align::Center, 4,
                  InputType::Currency, 10, 0, kNumberPicture),
            Label("lblRec", "RECTIF", 4710, 2910, 600),
            Field("edtVNVBoletaescribanosrec", 4710, 3150, 600, 285, 4, Align::Right, 5,
                  InputType::Short, 4, 0, "###0;-##0"),
            Label("lblFecha", "FECHA", 5385, 2910, 1290),
            Field("edtVNVBoletaescribanosfecha", 5385, 3150, 1290, 285, 10, Align::Center, 6,
                  InputType::Date, 0, 0, kLongDate),
            Label("lblTas", "Total Tasa", 7800, 3090, 1500),
            Field("edtVNVBoletaescribanostas", 9360, 3045, 1950, 285, 14, Align::Right, 7,
                  InputType::Currency, 14, 2, kTotalPicture),
            Label("lblImp", "Total Impuesto", 7800, 3435, 1500),
            Field("edtVNVBoletaescribanosimp", 9375, 3390, 1935, 285, 14, Align::Right, 8,
                  InputType::Currency, 14, 2, kTotalPicture),
            Label("lblIncF", "Art. 46 Inciso F " + law, 7500, 3990, 2600),
            Field("edtVNVPorcentajecolegio", 10140, 3945, 1260, 285, 10, Align::Right, 9,
                  InputType::Currency, 10, 2, kIncisoPicture),
            Label("lblIncG", "Art. 46 Inciso G " + law, 7500, 4305, 2600),
            Field("edtVNVPorcentajecolegio2", 10140, 4260, 1260, 285, 10, Align::Right, 10,
                  InputType::Currency, 10, 2, kIncisoPicture),
            Label("lblFijo", "Imp. fijo Art. 46 inc. D " + law, 7500, 4620, 2600),
            Field("edtVNVImportefijocolegio", 10140, 4575, 1260, 285, 10, Align::Right, 11,
                  InputType::Currency, 10, 2, kIncisoPicture),
            Label("lblTotal", "Total Ingresado", 7800, 5385, 1500),
            Field("edtVNVBoletaescribanostotal", 9375, 5340, 1935, 285, 14, Align::Right, 12,
                  InputType::Currency, 14, 2, kTotalPicture),
            Label("lblLetras", "Son Pesos:", 1200, 4575, 1000),
            {.name = "edtVNVBoletaescribanosletras", .kind = ControlKind::TextBox, .left = 2265,
             .top = 4575, .width = 4725, .height = 1275, .tabIndex = 13, .maxLength = 140,
             .multiline = true, .border = false, .font = "Courier New", .fontSize = 9,
             .foreColor = 0, .backColor = kWhite},
            // Kept for the panel, not for the eye: borderless in the form's
            // background, under the buttons.
            {.name = "edtVNA34", .kind = ControlKind::TextBox, .left = 6840, .top = 6315,
             .width = 1425, .height = 285, .tabIndex = -1, .maxLength = 10, .locked = true,
             .border = false, .transparent = true, .align = Align::Right,
             .font = "Courier New", .fontSize = 9},
            {.name = "edtVNA42", .kind = ControlKind::TextBox, .left = 8295, .top = 6345,
             .width = 570, .height = 225, .tabIndex = -1, .maxLength = 4, .locked = true,
             .align = Align::Right, .font = "Courier New", .fontSize = 9},
            {.name = "Btn_print", .kind = ControlKind::Button, .caption = "Imprimir",
             .left = 6465, .top = 6285, .width = 1620, .height = 330, .tabIndex = 14,
             .image = "Imagenes\\btnImprimir.jpg", .tooltip = "Imprimir"},
            {.name = "Btn_help", .kind = ControlKind::Button, .caption = "Ayuda", .left = 8145,
             .top = 6285, .width = 1620, .height = 330, .tabIndex = 15,
             .image = "Imagenes\\btnAyuda.jpg", .tooltip = "Ayuda"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cerrar",
             .left = 9825, .top = 6285, .width = 1680, .height = 330, .tabIndex = 16,
             .isCancel = true, .image = "Imagenes\\btnCerrar.jpg", .tooltip = "Cerrar"},
        };
        return v;
    }();
    return v;
}

int16_t CollegeSlipPanel::VNObjDsp(Money& declarationId) {
    // The key is copied into declarationId_ inside Envelope, where Compute later reads it.
    return Envelope([&] { declarationId_ = declarationId; });
}

void CollegeSlipPanel::vn_Init_all() {
    // Every figure returns to zero, so values from an earlier opening never carry over.
    declarationId_ = Money();
    row_ = SlipRow{};
    incisoF_ = incisoG_ = Money();
    cutOver_ = Date();
    firstSlipDeclaration_ = Money();
    firstSlipId_ = 0;
}

void CollegeSlipPanel::Start() {
    SetText("lbl6", std::string("NOTA DE CREDITO\nColegio de Escribanos Provincia de Valdorra \n") +
                        college_slip_report::kLawLong);
    // Fields are enabled first so that LockFields, not a disabled state, keeps them read-only.
    for (const std::string& f : DataFields()) SetEnabled(f, true);
    LockFields();
    std::string picture = "dd/mm/yy";
    bool error = false;
    // Cut-over date for inciso G, parsed with a two-digit-year picture. It must be set before
    // Compute runs.
    cutOver_ = field_text::CharToDate("08/05/2019", picture, error);
    // With no fixed amount yet, the first total is the sum of the two items alone.
    row_.fijo = Money();
    Compute();
    Display();
    // The first row of BOLETAIMPUESTOSELLOS is only shown.
    auto q = ProgramDatabase().Select(
        "SELECT BoletaImpuestoSellosId, DecJurEscribanosSellosid FROM BOLETAIMPUESTOSELLOS "
        "ORDER BY BoletaImpuestoSellosId LIMIT 1");
    // When the table is empty, both ids stay at the zeros set by vn_Init_all.
    if (!q->Eof()) {
        firstSlipId_ = static_cast<int16_t>(q->Get(0).toInt());
        firstSlipDeclaration_ = MoneyOf(q->Get(1));
    }
    SetText("edtVNA34", field_text::FormatNumber(firstSlipDeclaration_, kNumberPicture));
    SetText("edtVNA42", field_text::FormatNumber(Money::fromInt(firstSlipId_), "###0;-##0"));
}

// kFixed is the only data field the user can type into.
void CollegeSlipPanel::LockFields() {
    for (const std::string& f : DataFields())
        if (f != kFixed) SetLocked(f, true);
}

void CollegeSlipPanel::Compute() {
    Database& db = ProgramDatabase();
    // The declaration key is bound as its integer part. When no declaration matches, row_ keeps
    // its current values and only the items and total are recomputed.
    auto d = db.Select(
        "SELECT StAgenteResponsableId, DecJurEscribanosSellosFechaEsc, "
        "DecJurEscribanosSellosEscritur, DecJurEscribanosSellosRectific, "
        "DecJurEscribanosSellosTTF, DecJurEscribanosSellosTAF, DecJurEscribanosSellosCEF "
        "FROM DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
        {Value(static_cast<long long>(declarationId_.raw() / Money::kScale))});
    if (!d->Eof()) {
        // One agent key serves both the person lookup and the register lookup.
        const Money agent = MoneyOf(d->Get(0));
        row_.fecha = d->Get(1).isNull() ? Date() : d->Get(1).toDate();
        row_.esc = MoneyOf(d->Get(2));
        row_.rec = static_cast<int16_t>(d->Get(3).isNull() ? 0 : d->Get(3).toInt());
        row_.tas = MoneyOf(d->Get(4));
        row_.imp = MoneyOf(d->Get(5));
        row_.porc = MoneyOf(d->Get(6));
        // Releases the declaration query before the person query opens.
        d.reset();
        // Cleared first, so a missing person shows blanks and not the previous person's data.
        row_.nom.clear();
        row_.dom.clear();
        row_.cuit = Money();
        auto p = db.Select(
            "SELECT ContribuyentesSellosNombreRs, ContribuyentesSellosDomicilio, "
            "ContribuyentesSellosCUIT FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
            {Value(static_cast<long long>(agent.raw() / Money::kScale))});
        if (!p->Eof()) {
            const std::string name = p->Get(0).isNull() ? "" : p->Get(0).toText();
            const std::string address = p->Get(1).isNull() ? "" : p->Get(1).toText();
            // The slip holds 50 characters of the name and the person's whole
            // address (70).
            row_.nom = utf8::Cut(TrimTrailingBlanks(name), 50);
            row_.dom = utf8::Cut(TrimBlanks(address), 70);
            row_.cuit = MoneyOf(p->Get(2));
        }
        // The register number is the responsible agent's, as name and CUIT.
        row_.reg = Money();
        auto a = db.Select(
            "SELECT AgentesSellosRegNotarial FROM AGENTESSELLOS WHERE AgentessellosId = ?",
            {Value(agent)});
        if (!a->Eof() && !a->Get(0).isNull()) row_.reg = Money::fromInt(a->Get(0).toInt());
    }
    // Two per cent of the declaration's stamp tax; the second one only for
    // deeds dated on or before the cut-over.
    incisoF_ = money_ratio::MulDiv(row_.imp, Money::fromInt(2), 100);
    incisoG_ = row_.fecha > cutOver_ ? Money() : incisoF_;
    row_.total = row_.fijo + incisoF_ + incisoG_;
    // Cut to 140 characters, the words field's maximum length.
    row_.letras = utf8::Cut(TotalInWords(row_.total), 140);
    Display();
}

void CollegeSlipPanel::Display() {
    using field_text::FormatNumber;
    SetText("edtVNVBoletaescribanosfecha", date_rules::FormatDate(row_.fecha, kLongDate));
    SetText("edtVNVBoletaescribanosreg", FormatNumber(row_.reg, kNumberPicture));
    SetText("edtVNVBoletaescribanosnom", row_.nom);
    SetText("edtVNVBoletaescribanosdom", row_.dom);
    // The CUIT is shown zero-filled in the 2-8-1 layout.
    SetText("edtVNVEscribanocuit", FormatNumber(row_.cuit, "00-00000000-0;-0-00000000-0"));
    SetText("edtVNVBoletaescribanosesc", FormatNumber(row_.esc, kNumberPicture));
    SetText("edtVNVBoletaescribanosrec",
            FormatNumber(Money::fromInt(row_.rec), "###0;-##0"));
    SetText("edtVNVBoletaescribanostas", FormatNumber(row_.tas, kTotalPicture));
    SetText("edtVNVBoletaescribanosimp", FormatNumber(row_.imp, kTotalPicture));
    SetText(kIncisoF, FormatNumber(incisoF_, kIncisoPicture));
    SetText(kIncisoG, FormatNumber(incisoG_, kIncisoPicture));
    SetText(kFixed, FormatNumber(row_.fijo, kIncisoPicture));
    SetText(kTotal, FormatNumber(row_.total, kTotalPicture));
    SetText(kWords, TrimTrailingBlanks(row_.letras));
}

void CollegeSlipPanel::ReadFixed() {
    // Parsed with 10 digits and 2 decimals, like the field's own definition.
    row_.fijo = form_helpers::ValCurrency(Text(kFixed), 10, 2);
}

void CollegeSlipPanel::Vn_Enter_exec() {
    // Enter only reads the amount; the total is recomputed when the field loses focus or at
    // printing.
    if (FocusedControl() == kFixed) ReadFixed();
}

void CollegeSlipPanel::OnLostFocus(const std::string& control) {
    if (control == kFixed) {
        ReadFixed();
        // A negative amount would lower the total and its words: it becomes 0
        // and the user types it again.
        const bool negative = row_.fijo < Money();
        if (negative) row_.fijo = Money();
        Compute();
        if (negative) {
            MsgBox(kMsgNegative, MsgButtons::Ok, MsgIcon::Information);
            SetFocusTo({kFixed});
        }
    } else if (control == kDate) {
        bool error = false;
        // On a bad date the message is shown, focus returns to the field, and row_.fecha keeps its
        // value. A good date is written back in the long format.
        const Date d =
            field_text::StrToDateTime(Text(kDate), kLongDate, row_.fecha, error);
        if (error) {
            MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, kTitle);
            FocusControl(kDate);
            return;
        }
        row_.fecha = d;
        SetText(kDate, date_rules::FormatDate(d, kLongDate));
    }
}

void CollegeSlipPanel::OnMouseDown(const std::string& control, int button) {
    // Only button 2 on the date field opens the picker, which works on row_.fecha.
    if (control == kDate && button == 2) date_picker::PickDateForField(*this, kDate, kLongDate, row_.fecha);
}

bool CollegeSlipPanel::OnClick(const std::string& control) {
    // Returns true only for the print button, the one click this panel handles.
    if (control == "Btn_print") {
        Print();
        return true;
    }
    return false;
}

void CollegeSlipPanel::VNDspMnu(const std::string& id) {
    if (id == "Imprimir") {
        // The menu's print runs through RunHandler; every other menu id goes to the base screen.
        RunHandler([this] { Print(); });
        return;
    }
    Screen::VNDspMnu(id);
}

void CollegeSlipPanel::VNMoveMnu(int index) {
    // Index 4 locks and redisplays the fields; index 7 does what Enter does.
    if (index == 4) {
        LockFields();
        Display();
    } else if (index == 7) {
        Vn_Enter_exec();
    }
}

void CollegeSlipPanel::Print() {
    // Reads the field first, so an amount still being typed counts.
    if (FocusedControl() == kFixed) ReadFixed();
    // A zero or negative fixed contribution is not a slip the college takes.
    if (row_.fijo <= Money()) {
        // Redisplays the stored figures before the message, replacing whatever was typed.
        Display();
        MsgBox(kMsgFixed, MsgButtons::Ok, MsgIcon::Information);
        SetFocusTo({kFixed});
        return;
    }
    // Recomputes with the accepted fixed amount, so the stored row and the report get the current
    // items.
    Compute();
    Database& db = ProgramDatabase();
    std::string error;
    bool written = false;
    {
        // The old slip goes only when the new one is stored.
        Transaction t(db);
        // If the delete fails, the insert is not tried and the transaction is not committed.
        if (slip_rows_clear::Execute(db) && slip_row_insert::Execute(db, row_, error)) {
            t.Commit();
            written = true;
        }
    }
    if (!written) {
        // Example: a duplicate key gives "...: Ya existe el registro"; a failed delete, which sets
        // no error text, ends with a period.
        MsgBox("No se pudo grabar la boleta del colegio de escribanos" +
                   (error.empty() ? std::string(".") : ": " + error),
               MsgButtons::Ok, MsgIcon::Exclamation);
        Display();
        return;
    }
    // Runs only after the row is stored, with the two items computed for it.
    college_slip_report::Execute(db, incisoF_, incisoG_);
    Display();
}

}  // namespace kodavi
