#include "registries/exchange_rate_entry.h"

#include "registries/code_table_look.h"
#include "registries/registries_common.h"
#include "registries/rate_procedures.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi {

using namespace code_table_look;

namespace {
constexpr const char* kDatePicture = "dd/mm/yyyy";

}  // namespace

ExchangeRateEntry::ExchangeRateEntry()
    : RecordEntryScreen(kCode, "COTIZACIONES",
                        {{kKey, "CotizacionesId"},
                         {kDate, "CotizacionesFecha"},
                         {kAmount, "CotizacionesImporte"},
                         {kCurrency, "MonedaId", &currencies_}}) {}

const ViewDef& ExchangeRateEntry::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Cotizaciones", .left = 45, .top = 360, .width = 4620,
                  .height = 2430, .background = kBackground, .backColor = kEntryBlue};
        ControlDef key = Box(kKey, 2800, 120, 1700, -1, 14);
        key.type = InputType::Currency;
        key.digits = 14;
        key.picture = "#############0;-############0";
        key.align = Align::Right;
        key.locked = true;
        ControlDef date = Box(kDate, 1440, 840, 1300, 0, 10);
        date.picture = kDatePicture;
        date.tooltip = "Botón derecho: calendario";
        ControlDef amount = Box(kAmount, 1440, 1200, 1300, 1, 10);
        amount.type = InputType::Currency;
        amount.digits = 10;
        amount.decimals = 3;
        amount.picture = "#####0.000;-####0.000";
        amount.align = Align::Right;
        ControlDef enter = Button("Btn_enter", "Confirmar", "imagenes\\btnConfirmar.jpg", 120,
                                  1860, 1335, 345, 2);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel", "Cerrar", "imagenes\\btnCerrar.jpg", 3165, 1860,
                                   1335, 345, 4);
        cancel.isCancel = true;
        v.controls = {
            key,
            Label("lblVNA65", "Moneda", 240, 480, 1100),
            {.name = kCurrency, .kind = ControlKind::ComboBox, .left = 1440, .top = 480,
             .width = 3000, .height = 315, .tabIndex = 5, .locked = true, .font = "Courier New",
             .fontSize = 9},
            Label("lblVNA454", "Fecha", 240, 840, 1100),
            date,
            Label("lblVNA455", "Importe", 240, 1200, 1100),
            amount,
            enter,
            Button("Btn_delete", "Eliminar", "imagenes\\btnEliminar.jpg", 1642, 1860, 1335, 345,
                   3),
            cancel,
        };
        return v;
    }();
    return view;
}

int16_t ExchangeRateEntry::VNObjDsp(Money& MonedaId, Money& CotizacionesId, ScreenMode& mode) {
    if (IsRunning) return 0;
    currency_ = MonedaId;
    const int16_t r = EntryCall(CotizacionesId, mode);
    MonedaId = currency_;
    return r;
}

void ExchangeRateEntry::StartSteps() {
    // The key is the caller's; the user never sees or types it.
    SetVisible(kKey, false);
    registries::ListCurrencies(currencies_, *this, kCurrency, Data());
    SetVar(4, Value(currency_));
    // In "UPD" the base then puts the first focus on the date, which reads
    // the rate at once: a key that is not stored closes the window before
    // anything is typed.
}

bool ExchangeRateEntry::CheckField(int field) {
    if (field == 2) {
        // The text as typed: an unreadable date is refused before it is
        // shown again by the picture.
        const std::string text = TrimBlanks(Text(kDate));
        if (!text.empty()) {
            std::string picture = kDatePicture;
            bool error = false;
            const Date d = field_text::CharToDate(text, picture, error);
            if (error) {
                MsgBox(kMsgBadDate, MsgButtons::Ok, MsgIcon::None, "Cotizaciones");
                SetFocusTo({kDate});
                return false;
            }
            if (!DateInRange(d)) {
                SetFocusTo({kDate});
                return false;
            }
        }
    }
    return RecordEntryScreen::CheckField(field);
}

bool ExchangeRateEntry::DateInRange(Date date) {
    if (date >= Date()) return true;
    MsgBox(kMsgDateOutOfRange, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

bool ExchangeRateEntry::Rule(int field) {
    if (field == 3 && Var(3).toMoney() < Money()) {
        MsgBox(kMsgNegative, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (field == 4) {
        // The rate belongs to the caller's currency, which cannot be changed here.
        SetVar(4, Value(currency_));
    }
    return true;
}

void ExchangeRateEntry::OnMouseDown(const std::string& control, int button) {
    if (control != kDate || button != 2 || Vn_mode == Mode::Display) return;
    Date picked;
    date_picker::PickDateForField(*this, kDate, kDatePicture, picked);
}

void ExchangeRateEntry::OnUnload() {
    // The stored row decides, after whatever the screen itself wrote: a rate
    // whose stored amount is 0 goes, one with an amount stays.
    const Value key = Var(1);
    RecordEntryScreen::OnUnload();
    exchange_rate_delete_blank::Execute(Data(), Money::fromInt(key.toInt()));
}

}  // namespace kodavi
