/*
 * Lets the user tick which of the deed's properties, listed from TMPINMUEBLES, an act or a fee
 * applies to, with each property's undivided share, and then computes and stores the amounts.
 * VNObjDsp passes Envelope two lambdas: the first stores its inputs and clears the outputs, and
 * the second copies the outputs back only when confirmed_ is set. The confirm button, plain Enter
 * and a double-click on the grid all reach Confirm through Vn_Enter_exec, which closes the screen
 * only when Confirm returns true. OnGridEdit checks edited cells and raises shareRefused_, which
 * Confirm reads right after it forces the pending edit through.
 */
#include "acts/property_selection.h"

#include <cctype>

#include "acts/working_tables.h"
#include "liquidation/money_ratio.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/trim.h"

namespace kodavi {

namespace {
constexpr const char* kNoneSelected = "Atención!! - Debe seleccionar al menos un inmueble";
constexpr const char* kMoneyPic = "######0.00;-#####0.00";

// money(a × b / c): the money product first, then the division.
Money MulDiv(Money a, Money b, int64_t c) { return money_ratio::Div(a * b, c); }
}  // namespace

// Column order must match the kCol constants and the row built by OpenSource's reader: 0 to 5 are
// the table's fields, 6 is the share, 7 the prorated value, 8 the percent, 9 the selection
// checkbox and 10 the fee. Only the last five are marked unlocked.
PropertySelection::PropertySelection()
    : GridListScreen(
          kCode, ScreenKind::List, kGrid,
          {{.field = "tmpInmueblesId", .type = FieldType::Int16, .caption = "Nro",
            .picture = "###0;-##0", .visible = false},
           {.field = "tmpInmueblesCertificado", .type = FieldType::Currency,
            .caption = "Certificado", .picture = "#########0;-########0", .width = 1300},
           {.field = "tmpInmueblesCertLib", .type = FieldType::Currency,
            .caption = "Cert. Liberado", .picture = "#########0;-########0", .width = 1300},
           {.field = "tmpInmueblesPartida", .type = FieldType::Currency, .caption = "Partida",
            .picture = "#########0;-########0", .width = 1100},
           {.field = "tmpInmueblesValorEsp", .type = FieldType::Currency,
            .caption = "Valuación Especial", .picture = "#,###,##0.00;-####,##0.00",
            .width = 1700},
           {.field = "tmpInmueblesNControl", .type = FieldType::Currency,
            .caption = "tmp Inmuebles NControl", .picture = "#########0;-########0",
            .visible = false},
           {.field = "ParteIndivisa", .type = FieldType::Currency, .caption = "Parte Indivisa",
            .picture = kMoneyPic, .width = 1300, .locked = false, .digits = 10, .decimals = 2},
           {.field = "Prorrateo", .type = FieldType::Currency, .caption = "Valor Individual",
            .picture = kMoneyPic, .width = 1400, .locked = false, .digits = 10, .decimals = 2},
           {.field = "PorcP", .type = FieldType::Currency, .caption = "% Prop",
            .picture = "##0.00;-#0.00", .visible = false, .locked = false, .digits = 6,
            .decimals = 2},
           {.field = "Seleccion", .type = FieldType::Int16, .caption = "Selección",
            .width = 900, .locked = false, .checkBox = true},
           {.field = "ImporteTasa", .type = FieldType::Currency, .caption = "Importe Tasa",
            .picture = kMoneyPic, .visible = false, .locked = false, .digits = 10,
            .decimals = 2}},
          /*onePass=*/true) {}

const ViewDef& PropertySelection::View() const {
    static const ViewDef v = [] {
        ViewDef v{.caption = "Selecciona Inmuebles", .width = 9600, .height = 4800,
                  .icon = "Imagenes\\Folder.ico", .background = "imagenes\\Maestros.jpg",
                  .backColor = Rgb(48, 105, 139)};
        v.controls = {
            {.name = kGrid, .kind = ControlKind::Grid, .left = 120, .top = 120, .width = 9360,
             .height = 3900, .tabIndex = 0},
            {.name = "Btn_enter", .kind = ControlKind::Button, .caption = "Confirmar",
             .left = 6600, .top = 4200, .width = 1335, .height = 345, .tabIndex = 1,
             .isDefault = true, .image = "Imagenes\\btnConfirmar.jpg"},
            {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Cancelar",
             .left = 8040, .top = 4200, .width = 1335, .height = 345, .tabIndex = 2,
             .isCancel = true, .image = "Imagenes\\btnCancelar.jpg"},
        };
        return v;
    }();
    return v;
}

int16_t PropertySelection::VNObjDsp(Money actNumber, int16_t code, Money operationAmount,
                                       const std::string& side, int16_t rowCode, Money rate,
                                       Money& taxableBase, Money& amount, Money& selectedSum) {
    return Envelope(
        [&] {
            actNumber_ = actNumber;
            code_ = code;
            operationAmount_ = operationAmount;
            side_ = side;
            rowCode_ = rowCode;
            rate_ = rate;
            // Outputs are cleared on every call, so amounts from an earlier confirmation cannot
            // come back from a later cancelled one.
            taxableBase_ = amount_ = selectedSum_ = Money();
            confirmed_ = false;
        },
        [&] {
            // A close without a successful Confirm, including Btn_cancel and the Cancela menu,
            // hands back three zeros.
            taxableBase = confirmed_ ? taxableBase_ : Money();
            amount = confirmed_ ? amount_ : Money();
            selectedSum = confirmed_ ? selectedSum_ : Money();
        });
}

GridListScreen::BaseTable PropertySelection::Base() const {
    return {"TMPINMUEBLES", "ITMPINMUEBLES",
            {"tmpInmueblesId", "tmpInmueblesCertificado", "tmpInmueblesCertLib",
             "tmpInmueblesPartida", "tmpInmueblesValorEsp", "tmpInmueblesNControl"}};
}

std::unique_ptr<GridRowSource> PropertySelection::OpenSource() {
    auto rows = std::make_unique<TableRowSource>(Data(), "TMPINMUEBLES", "ITMPINMUEBLES",
                                                 Base().fields);
    // Each table row is padded to eleven values: share 100, prorated 0, percent 0, selection 0
    // (unticked) and fee 0. Every property therefore starts unticked with its whole share.
    rows->reader = [](Recordset& c, std::vector<Value>& row) {
        row = {c.Get("tmpInmueblesId"), c.Get("tmpInmueblesCertificado"),
               c.Get("tmpInmueblesCertLib"), c.Get("tmpInmueblesPartida"),
               c.Get("tmpInmueblesValorEsp"), c.Get("tmpInmueblesNControl"),
               Value(Money::fromInt(100)), Value(Money()), Value(Money()), Value(0),
               Value(Money())};
    };
    return rows;
}

void PropertySelection::ReadMinimums() {
    // Both minimums start at zero and each row overwrites them. The row with the highest
    // ParametrosId wins, and an empty PARAMETROS leaves both at zero.
    actMinimum_ = feeMinimum_ = Money();
    auto q = Data().Select(
        "SELECT ParametrosActoMinimo, ParametrosTasaMinimo FROM PARAMETROS ORDER BY ParametrosId");
    for (; !q->Eof(); q->MoveNext()) {
        actMinimum_ = q->Get(0).toMoney();
        feeMinimum_ = q->Get(1).toMoney();
    }
}

void PropertySelection::StartSteps() { ReadMinimums(); }

// Only rows whose selection is exactly 1 count, and each adds valuation × share / 100; for
// example, valuation 50000 at share 50 adds 25000. count reports how many rows were ticked.
Money PropertySelection::SelectedSum(int& count) const {  // U17V1X2
    Money sum;
    count = 0;
    for (const auto& row : Grid().ReadRows(0, Grid().RowCount())) {
        if (row[kColSelected].toInt() != 1) continue;
        ++count;
        sum += MulDiv(row[kColValuation].toMoney(), row[kColShare].toMoney(), 100);
    }
    return sum;
}

bool PropertySelection::Confirm() {
    // The share still being typed is checked first, as if its cell were
    // left: a refused one stops the confirmation.
    shareRefused_ = false;
    WriteCellBeingEdited(kGrid);
    if (shareRefused_) return false;
    int count = 0;
    const Money sum = SelectedSum(count);
    if (count == 0) {
        MsgBox(kNoneSelected, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    const std::string side = TrimTrailingBlanks(side_);
    if (side != "I" && side != "T") {
        MsgBox("No se ha especificado el tipo impuesto/tasa", MsgButtons::Ok, MsgIcon::Information);
        // An unknown side returns true without setting confirmed_. Vn_Enter_exec then closes the
        // screen, nothing is written and the caller gets zeros.
        return true;
    }
    const int rows = Grid().RowCount();
    if (side == "I") {  // U18V1X2
        // The act tax uses the larger of the operation amount and the ticked valuation sum as its
        // base, and the tax is base × rate / 1000, raised to the act minimum. For example,
        // operation 80000, sum 100000 and rate 10 give base 100000 and tax 1000, or 1500 if the
        // minimum is 1500.
        const Money base = operationAmount_ > sum ? operationAmount_ : sum;
        Money tax = MulDiv(base, rate_, 1000);
        if (tax < actMinimum_) tax = actMinimum_;
        taxableBase_ = base;
        amount_ = tax;
    } else {  // U20V1X2, with U21V1X2 first
        // The first pass spreads the operation amount over ticked rows with a positive share, in
        // proportion to each row's part of sum. For example, parts 30000 and 70000 of a sum of
        // 100000 give percents 30 and 70, and an operation of 200000 gives prorated values 60000
        // and 140000. A ticked row with share 0 keeps its earlier percent and prorated value.
        for (int i = 0; i < rows; ++i) {
            auto row = Grid().RowValues(i);
            if (row[kColSelected].toInt() != 1 || row[kColShare].toMoney() <= Money()) continue;
            const Money part = MulDiv(row[kColValuation].toMoney(), row[kColShare].toMoney(), 100);
            // With no valuation among the ticked rows there is nothing to
            // prorate by: the row keeps its values.
            if (sum.isZero()) continue;
            const Money percent =
                Money::fromDouble(part.toDouble() * (100.0 / sum.toDouble()));
            Grid().SetCell(i, kColPercent, Value(percent));
            Grid().SetCell(i, kColProrated, Value(MulDiv(operationAmount_, percent, 100)));
        }
        Money baseTotal, feeTotal;
        // The second pass takes each ticked row's base as the larger of its part and its prorated
        // value, and its fee as base × rate / 1000, raised to the fee minimum. Continuing the
        // example at rate 10, the first row gets base 60000 and fee 600, or the minimum if that is
        // higher.
        for (int i = 0; i < rows; ++i) {
            auto row = Grid().RowValues(i);
            if (row[kColSelected].toInt() != 1) continue;
            Money base = MulDiv(row[kColValuation].toMoney(), row[kColShare].toMoney(), 100);
            if (row[kColProrated].toMoney() > base) base = row[kColProrated].toMoney();
            Money fee = MulDiv(base, rate_, 1000);
            if (fee < feeMinimum_) fee = feeMinimum_;
            Grid().SetCell(i, kColFee, Value(fee));
            baseTotal += base;
            feeTotal += fee;
        }
        taxableBase_ = baseTotal;
        amount_ = feeTotal;
    }
    // U19V1X2: the act's share rows of this side are replaced, all or nothing.
    Database& db = Data();
    try {
        Transaction t(db);
        // This side's existing rows for the act are deleted first, so a confirmation replaces them
        // rather than adding to them.
        working_shares_delete::Execute(db, side, actNumber_);
        for (const auto& row : Grid().ReadRows(0, rows)) {
            if (row[kColSelected].toInt() != 1) continue;
            WorkingShare s;
            s.side = side;
            s.code = rowCode_;
            s.certificado = row[1].toMoney();
            s.certLib = row[2].toMoney();
            s.partida = row[3].toMoney();
            s.valuacion = row[kColValuation].toMoney();
            s.nControl = row[5].toMoney();
            s.parteIndivisa = row[kColShare].toMoney();
            // The act number passes through double and int16_t, which drops any fraction.
            s.actoNro = Money::fromInt(static_cast<int16_t>(actNumber_.toDouble()));
            // For an act, every row carries the whole act tax. For a fee, each row carries its own
            // fee and percent from the grid.
            if (side == "I") {
                s.impuesto = amount_;
            } else {
                s.tasa = row[kColFee].toMoney();
                s.porcTasa = row[kColPercent].toMoney();
            }
            // A refused insert is raised as DaoError, so the transaction is never committed. The
            // catch then keeps the screen open with confirmed_ still false.
            if (!working_share_add::Execute(db, s)) throw DaoError(0, "share row refused");
        }
        t.Commit();
    } catch (const DaoError&) {
        MsgBox("No se pudieron grabar los inmuebles del acto", MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    int again = 0;
    // Neither the share nor the selection column changed since the first SelectedSum, so this
    // equals sum; the count is not used.
    selectedSum_ = SelectedSum(again);
    confirmed_ = true;
    return true;
}

void PropertySelection::Vn_Enter_exec() {
    // The screen closes only when Confirm returns true. A refused share, no ticked row or a failed
    // write keeps it open.
    if (Confirm()) CloseRequested = true;
}

bool PropertySelection::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        Vn_Enter_exec();
        return true;
    }
    return GridListScreen::OnClick(control);  // Btn_cancel closes without writing
}

void PropertySelection::OnDoubleClick(const std::string& control) {
    if (control == kGrid) Vn_Enter_exec();
}

void PropertySelection::VNDspMnu(const std::string& id) {
    if (id == "Cancela") {
        // Closes without calling Confirm, so nothing is written and the caller gets zeros.
        RunHandler([this] { CloseRequested = true; });
        return;
    }
    GridListScreen::VNDspMnu(id);
}

bool PropertySelection::OnKeyDown(int keyCode, int shift) {
    // Plain Enter confirms; Shift+Enter and all other keys go to the base screen.
    if (keyCode == keys::Enter && (shift & keys::ShiftMask) == 0) {
        Vn_Enter_exec();
        return true;
    }
    return GridListScreen::OnKeyDown(keyCode, shift);  // F5 reloads: every tick is lost
}

bool PropertySelection::OnGridEdit(const std::string& grid, int row, int column,
                                      const std::string& text) {
    // Edits outside the grid's rows, or in any column other than share, prorated, percent and fee,
    // are refused.
    if (grid != kGrid || row < 0 || row >= Grid().RowCount()) return false;
    if (column != kColShare && column != kColProrated && column != kColPercent &&
        column != kColFee)
        return false;
    // Only digits, '.', ',', '-' and control characters are allowed; any other character refuses
    // the edit.
    for (char ch : text)
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == ',' ||
              ch == '-' || static_cast<unsigned char>(ch) < 32))
            return false;
    Value v = Grid().CellValue(column, text);
    if (column == kColShare) {
        const Money share = v.toMoney();
        // The accepted share is 0 to 100 inclusive. A value such as 150 is replaced by 100 and
        // flagged in shareRefused_, which stops a confirmation in progress.
        if (share < Money() || share > Money::fromInt(100)) {
            MsgBox("la parte indivisa debe estar 1 y 100", MsgButtons::Ok, MsgIcon::Information);
            v = Value(Money::fromInt(100));
            shareRefused_ = true;
            Grid().SetCell(row, column, v);
            FocusControl(kGrid);
            return true;
        }
    }
    Grid().SetCell(row, column, v);
    return true;
}

}  // namespace kodavi
