/*
 * A modal assistant that computes the stamp tax of a single-dwelling sale financed by a loan.
 * VNObjDsp copies the operation and both rates into the screen, and copies the operation, rates,
 * total and result back when the screen closes. Start loads the exempt maximum and the default
 * rates and shows the figures. The loan box is the only input: it is checked when it loses focus
 * and then fed to Compute, which derives halved bases and taxes and shows them. Aceptar or Enter
 * recomputes and marks the result "F", and Imprimir hands the current figures to the
 * sale-with-loan sheet.
 */
#include "acts/single_dwelling_dialog.h"

#include "acts/sale_loan_sheet.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/form_values.h"
#include "runtime/values/field_text.h"

namespace kodavi {

namespace {
// One picture serves as the boxes' input picture and as the display format in ShowValues, so typed
// and shown figures share one layout.
constexpr const char* kPicture = "########0.00;-#######0.00";
}

SingleDwellingDialog::SingleDwellingDialog() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& SingleDwellingDialog::View() const {
    // An immediately invoked lambda builds the view once, on the first call, and every instance
    // returns that same ViewDef.
    static const ViewDef view = [] {
        constexpr uint32_t kWhite = Rgb(255, 255, 255);
        ViewDef v{.caption = "Pantalla Auxiliar - Actos de Vivienda Única", .width = 6600,
                  .height = 5400, .icon = "Imagenes\\Folder.ico", .backColor = Rgb(48, 105, 139)};
        // Only input boxes and buttons draw from this counter, so the loan box gets 0, then
        // Aceptar gets 1, Imprimir 2 and Cancelar 3.
        int tab = 0;
        const auto frame = [&](const char* name, const char* caption, int top, int height) {
            v.controls.push_back({.name = name, .kind = ControlKind::Frame, .caption = caption,
                                  .left = 120, .top = top, .width = 6360, .height = height,
                                  .transparent = true, .bold = true, .foreColor = kWhite});
        };
        // Each field adds two controls: a label named "lbl" plus the box name, placed 30 units
        // lower to line up with the text, and a currency box. Boxes that are not input are locked
        // and get tab index -1.
        const auto field = [&](const char* name, const char* caption, int top, bool input) {
            v.controls.push_back({.name = std::string("lbl") + name, .kind = ControlKind::Label,
                                  .caption = caption, .left = 360, .top = top + 30,
                                  .width = 2900, .height = 240, .transparent = true,
                                  .wordWrap = false, .bold = true, .foreColor = kWhite});
            v.controls.push_back({.name = name, .kind = ControlKind::TextBox, .left = 3600,
                                  .top = top, .width = 2400, .height = 300,
                                  .tabIndex = input ? tab++ : -1, .maxLength = 16,
                                  .type = InputType::Currency, .digits = 14, .decimals = 2,
                                  .picture = kPicture, .locked = !input, .align = Align::Right,
                                  .font = "Courier New", .fontSize = 9});
        };
        frame("fraOperacion", "Datos de la Operación", 120, 1560);
        field(kOperation, "Imponible Compra-Venta", 420, false);
        field(kLoan, "* Monto imponible Mutuo", 820, true);
        field(kExemptMax, "Importe Máximo Exento", 1220, false);
        frame("fraCompraVenta", "Compra - Venta", 1800, 1100);
        field(kBuyer, "Impuesto Comprador", 2100, false);
        field(kSeller, "Impuesto Vendedor", 2500, false);
        frame("fraMutuo", "Liquidación Mutuo", 3020, 700);
        field(kLoanTax, "Impuesto Mutuo", 3320, false);
        field(kTotal, "Total Impuesto", 3950, false);
        const auto button = [&](const char* name, const char* caption, const char* image,
                                int left) {
            v.controls.push_back({.name = name, .kind = ControlKind::Button, .caption = caption,
                                  .left = left, .top = 4750, .width = 1335, .height = 345,
                                  .tabIndex = tab++, .image = image});
        };
        button("Btn_enter", "Aceptar", "Imagenes\\btnAceptar.jpg", 1900);
        // back() is the Aceptar button just pushed, which becomes the default button.
        v.controls.back().isDefault = true;
        button("Btn_imprimir", "Imprimir", "Imagenes\\btnImprimir.jpg", 3300);
        button("Btn_cancel", "Cancelar", "Imagenes\\btnCancelar.jpg", 4700);
        return v;
    }();
    return view;
}

int16_t SingleDwellingDialog::VNObjDsp(Money& operation, Money& saleRate, Money& loanRate, Money& total,
                               std::string& result) {
    // Envelope runs the first lambda with the caller's values before the screen runs and the
    // second after it, so the references are written only at the end. The operation comes back as
    // it went in, and the rates come back as Start may have replaced them with their defaults.
    return Envelope(
        [&] {
            operation_ = operation;
            saleRate_ = saleRate;
            loanRate_ = loanRate;
        },
        [&] {
            operation = operation_;
            saleRate = saleRate_;
            loanRate = loanRate_;
            total = total_;
            result = result_;
        });
}

void SingleDwellingDialog::vn_Init_all() {
    // result_ left empty here is what the caller receives unless the Aceptar path sets it.
    operation_ = saleRate_ = loanRate_ = loan_ = exemptMax_ = Money();
    buyerBase_ = sellerBase_ = loanBase_ = Money();
    buyerTax_ = sellerTax_ = loanTax_ = total_ = Money();
    result_.clear();
}

void SingleDwellingDialog::Start() {
    auto q = ProgramDatabase().Select(
        "SELECT ParametrosExentoMax FROM PARAMETROS ORDER BY ParametrosId");
    // Each row overwrites the value, so the last row in ParametrosId order wins; with no rows, or
    // a zero there, 100000 is used.
    for (; !q->Eof(); q->MoveNext()) exemptMax_ = q->Get(0).toMoney();
    if (exemptMax_.isZero()) exemptMax_ = Money::fromInt(100000);
    // A zero rate from the caller means the default, and that default is what VNObjDsp hands back.
    if (saleRate_.isZero()) saleRate_ = Money::fromDouble(0.03);
    if (loanRate_.isZero()) loanRate_ = Money::fromDouble(0.01);
    // Start shows no loan. HalfBases zeroes the three taxes, and total_ is shown as it stands,
    // without calling Compute.
    loan_ = Money();
    HalfBases();
    ShowValues();
    SetFocusTo({kLoan});
}

// The bases are halves computed through double: an operation of 80000 with a loan of 20000 gives
// buyer 30000, seller 40000 and loan 10000. The taxes are zeroed so that a branch of Compute that
// does not set them shows 0.
void SingleDwellingDialog::HalfBases() {
    buyerBase_ = Money::fromDouble((operation_ - loan_).toDouble() / 2);
    sellerBase_ = Money::fromDouble(operation_.toDouble() / 2);
    loanBase_ = Money::fromDouble(loan_.toDouble() / 2);
    buyerTax_ = sellerTax_ = loanTax_ = Money();
}

void SingleDwellingDialog::Compute() {  // U19V4B2
    HalfBases();
    // The bound is inclusive. With rates 0.03 and 0.01 and the bases above, the taxes are 900,
    // 1200 and 100, for a total of 2200. Above the bound, say an operation of 150000 and a loan of
    // 50000 against 100000, the total is 4500 + 500 = 5000 while the three per-party boxes stay at
    // 0.
    if (operation_ <= exemptMax_) {
        buyerTax_ = buyerBase_ * saleRate_;
        sellerTax_ = sellerBase_ * saleRate_;
        loanTax_ = loanBase_ * loanRate_;
        total_ = buyerTax_ + sellerTax_ + loanTax_;
    } else {
        // Above the exempt maximum the whole operation and loan are taxed.
        total_ = operation_ * saleRate_ + loan_ * loanRate_;
    }
    ShowValues();
}

void SingleDwellingDialog::ShowValues() {
    // Each figure is written through the shared picture; the rates are never shown.
    const auto show = [&](const char* c, Money v) {
        SetText(c, field_text::FormatNumber(v, kPicture));
    };
    show(kOperation, operation_);
    show(kLoan, loan_);
    show(kExemptMax, exemptMax_);
    show(kBuyer, buyerTax_);
    show(kSeller, sellerTax_);
    show(kLoanTax, loanTax_);
    show(kTotal, total_);
}

void SingleDwellingDialog::TakeLoan() {
    // The box is read only while it still has the focus. Otherwise loan_ already holds what
    // OnLostFocus parsed or reset to 0.
    if (FocusedControl() == kLoan) loan_ = form_helpers::ValCurrency(Text(kLoan), 14, 2);
}

void SingleDwellingDialog::OnLostFocus(const std::string& control) {
    if (control != kLoan) return;
    loan_ = form_helpers::ValCurrency(Text(kLoan), 14, 2);
    // A negative loan is replaced by 0 and falls through to Compute, whose ShowValues writes the 0
    // back into the box. A loan above the operation is also zeroed but returns before any
    // computation, which is why that branch resets the box itself.
    if (loan_ < Money()) {
        MsgBox("No se admiten valores negativos", MsgButtons::Ok, MsgIcon::Information);
        loan_ = Money();
        FocusControl(kLoan);
    } else if (loan_ > operation_) {
        MsgBox("El mutuo no puede ser mayor al importe de compra-venta", MsgButtons::Ok,
               MsgIcon::Information);
        loan_ = Money();
        FocusControl(kLoan);
        SetText(kLoan, field_text::FormatNumber(loan_, kPicture));
        return;  // the figures shown stay those of the last computation
    }
    Compute();
}

void SingleDwellingDialog::Vn_Enter_exec() {
    TakeLoan();
    // When the loan is out of range, OnLostFocus shows its message and resets it, and the dialog
    // stays open with no result set.
    if (loan_ < Money() || loan_ > operation_) {
        // The confirmation runs the loan's checks first.
        OnLostFocus(kLoan);
        return;
    }
    Compute();
    // Only this path sets "F".
    result_ = "F";
    CloseRequested = true;
}

void SingleDwellingDialog::VNMoveMnu(int index) {
    // Index 4 only redisplays the figures, inside RunHandler; every other index goes to the base
    // screen.
    if (index == 4) {
        RunHandler([this] { ShowValues(); });
        return;
    }
    Screen::VNMoveMnu(index);
}

bool SingleDwellingDialog::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        Vn_Enter_exec();
        return true;
    }
    if (control == "Btn_cancel") {
        // Cancelar returns a zero total and an empty result, and the zero is shown before the
        // screen closes.
        total_ = Money();
        ShowValues();
        result_.clear();
        CloseRequested = true;
        return true;
    }
    if (control == "Btn_imprimir") {
        // The loan just typed is picked up, but the taxes passed are those of the last Compute;
        // nothing is recomputed before the sheet is drawn.
        TakeLoan();
        sale_loan_sheet::Execute(operation_, loan_, exemptMax_, buyerTax_, sellerTax_,
                                       loanTax_, total_);
        ShowValues();
        return true;
    }
    return false;
}

bool SingleDwellingDialog::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::Escape) {
        CloseRequested = true;  // the last computation's total goes back; not accepted
        return true;
    }
    // Enter is a click on "Aceptar": the loan box is left first.
    if (keyCode == keys::Enter && (shift & keys::ShiftMask) == 0) return false;
    return true;  // the default menu's key handler does nothing with the rest
}

}  // namespace kodavi
