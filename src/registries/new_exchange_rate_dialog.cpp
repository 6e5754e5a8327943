#include "registries/new_exchange_rate_dialog.h"

#include "registries/code_table_look.h"
#include "registries/rate_procedures.h"
#include "runtime/values/clock.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/values/trim.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi {

using namespace code_table_look;

namespace {
constexpr const char* kDatePicture = "dd/mm/yyyy";
constexpr const char* kRatePicture = "#####0.000;-####0.000";
}  // namespace

NewExchangeRateDialog::NewExchangeRateDialog() : Screen(kCode, ScreenKind::Panel) {}

const ViewDef& NewExchangeRateDialog::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Agrega Cotización", .left = 45, .top = 420, .width = 5220,
                  .height = 2265, .background = kBackground, .backColor = kEntryBlue};
        ControlDef desc = Box(kDesc, 1440, 240, 3500, -1, 30);
        desc.locked = true;
        ControlDef date = Box(kDate, 1440, 600, 1300, 0, 10);
        date.tooltip = "Botón derecho: calendario";
        // Entered boxes show their text selected, ready to be typed over.
        date.selectOnFocus = true;
        ControlDef rate = Box(kRate, 1440, 960, 1300, 1, 10);
        rate.type = InputType::Currency;
        rate.digits = 10;
        rate.decimals = 3;
        rate.picture = kRatePicture;
        rate.align = Align::Right;
        rate.selectOnFocus = true;
        ControlDef cancel = Button("Btn_cancel", "Cancelar", "Imagenes\\btnCancelar.jpg", 3660,
                                   1620, 1335, 345, 3);
        cancel.isCancel = true;
        v.controls = {
            Label("lblVNVMonedadescripcion", "Moneda:", 240, 240, 1150),
            desc,
            Label("lblVNVMonedafecha", "Fecha:", 240, 600, 1150),
            date,
            Label("lblVNVMonedacotizacion", "Cotización:", 240, 960, 1150),
            rate,
            Button("Btn_aceptar", "Aceptar", "Imagenes\\btnAceptar.jpg", 240, 1620, 1335, 345, 2),
            cancel,
        };
        return v;
    }();
    return view;
}

int16_t NewExchangeRateDialog::VNObjDsp(Money MonedaId) {
    return Envelope([&] { currency_ = MonedaId; });
}

void NewExchangeRateDialog::vn_Init_all() {
    currency_ = Money();
    date_ = Date();
    rate_ = Money();
}

void NewExchangeRateDialog::Start() {
    date_ = Clock::today();
    SetText(kDate, date_rules::FormatDate(date_, kDatePicture));
    SetText(kRate, field_text::FormatNumber(rate_, kRatePicture));
    try {
        auto rs = ProgramDatabase().OpenTable("MONEDASELLOS", "IMONEDASELLOS");
        rs->Seek(">=", {Value(static_cast<int64_t>(currency_.raw() / Money::kScale))});
        if (!rs->NoMatch() && Money::fromInt(rs->Get("MonedaId").toInt()) == currency_)
            SetText(kDesc, Capitals(TrimTrailingBlanks(rs->Get("MonedaDescripcion").toText())));
    } catch (const DaoError& e) {
        db_errors::HandleError(e);
    }
    SetFocusTo({kDate, kRate});
}

bool NewExchangeRateDialog::StoreDate() {
    const std::string text = Text(kDate);
    if (text.find_first_not_of(' ') == std::string::npos) {
        date_ = Date();
        SetText(kDate, "");
        return true;
    }
    std::string picture = kDatePicture;
    bool error = false;
    const Date d = field_text::CharToDate(text, picture, error);
    if (error) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Cotizaciones");
        SetFocusTo({kDate});
        return false;
    }
    date_ = d;
    SetText(kDate, date_rules::FormatDate(date_, kDatePicture));
    return true;
}

void NewExchangeRateDialog::StoreRate() {
    rate_ = form_helpers::ValCurrency(Text(kRate), 10, 3);
    SetText(kRate, field_text::FormatNumber(rate_, kRatePicture));
}

void NewExchangeRateDialog::OnLostFocus(const std::string& control) {
    // Leaving for the close button adds nothing: the date is not checked
    // (no message on the way out). "Aceptar" reads both boxes again itself.
    if (FocusedControl() == "Btn_cancel") return;
    if (control == kDate) StoreDate();
    if (control == kRate) StoreRate();
}

void NewExchangeRateDialog::OnMouseDown(const std::string& control, int button) {
    if (control != kDate || button != 2) return;
    Date picked;
    if (date_picker::PickDateForField(*this, kDate, kDatePicture, picked)) date_ = picked;
}

void NewExchangeRateDialog::Vn_Enter_exec() {
    // Enter stores the field being typed; it does not add the rate.
    if (FocusedControl() == kDate) StoreDate();
    if (FocusedControl() == kRate) StoreRate();
}

void NewExchangeRateDialog::Accept() {
    // What is added is what the boxes show, whatever had the focus: a box
    // left for "Cancelar" (or still focused, by the menu) has not run its
    // rule, so the date is checked here as its rule checks it.
    if (!StoreDate()) return;
    StoreRate();
    // A refused rate keeps the dialog open with its reason, so nobody takes
    // a rate for saved that no deed will ever find.
    if (rate_ <= Money()) {
        MsgBox(kMsgRateNotAbove0, MsgButtons::Ok, MsgIcon::Information);
        SetFocusTo({kRate});
        return;
    }
    if (date_.isEmpty()) {
        MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Cotizaciones");
        SetFocusTo({kDate});
        return;
    }
    exchange_rate_insert::Execute(ProgramDatabase(), currency_, date_, rate_);
    CloseRequested = true;
}

bool NewExchangeRateDialog::OnClick(const std::string& control) {
    if (control == "Btn_aceptar") {
        Accept();
        return true;
    }
    return false;
}

void NewExchangeRateDialog::VNDspMnu(const std::string& id) {
    if (id == "Aceptar") {
        RunHandler([this] { Accept(); });
        return;
    }
    Screen::VNDspMnu(id);
}

}  // namespace kodavi
