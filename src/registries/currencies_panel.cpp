/*
 * Shows the rate history of one currency picked from a combo box and lets the user add, edit or
 * delete its rates. selected_ holds the chosen id and is the single parameter of the history
 * query. Each action that changes it or the rates calls Reload to query again. Buttons and the
 * panel's own menu entries run the same methods, each opening its screen inside WhileBusy. With a
 * zero id, the rate actions return at once.
 */
#include "registries/currencies_panel.h"

#include "registries/code_table_look.h"
#include "registries/registries_common.h"
#include "registries/exchange_rate_entry.h"
#include "registries/currency_entry.h"
#include "registries/new_exchange_rate_dialog.h"
#include "registries/currency_prompt.h"
#include "runtime/values/clock.h"
#include "runtime/values/trim.h"
#include "runtime/values/date_rules.h"

namespace kodavi {

using namespace code_table_look;

namespace {
constexpr const char* kIdPicture = "#############0;-############0";
}

// Only Fecha and Cotización are shown. The ids stay as hidden columns because OpenRate reads the
// rate id from column 1 of the current row.
CurrenciesPanel::CurrenciesPanel()
    : GridListScreen(
          kCode, ScreenKind::List, kGrid,
          {{.field = "MonedaId", .type = FieldType::Currency, .caption = "Moneda Id",
            .picture = kIdPicture, .visible = false},
           {.field = "CotizacionesId", .type = FieldType::Currency, .caption = "Cotizaciones Id",
            .picture = kIdPicture, .visible = false},
           {.field = "CotizacionesFecha", .type = FieldType::Date, .caption = "Fecha",
            .picture = "dd/mm/yyyy", .width = 1900},
           {.field = "CotizacionesImporte", .type = FieldType::Currency, .caption = "Valor",
            .picture = "#####0.000;-####0.000", .visible = false},
           {.field = "Cotizacion", .type = FieldType::Currency, .caption = "Cotización",
            .picture = "#########0.000;-########0.000", .width = 2700}},
          /*onePass=*/true) {}

const ViewDef& CurrenciesPanel::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Monedas y Cotizaciones", .left = 45, .top = 360, .width = 5295,
                  .height = 4680, .background = kBackground, .backColor = kEntryBlue};
        ControlDef today = Box(kToday, 3960, 120, 1140, -1, 10);
        today.locked = true;
        today.border = false;
        today.foreColor = kWhite;
        today.backColor = kEntryBlue;
        ControlDef desc = Box(kDesc, 1080, 960, 3000, -1, 30);
        desc.visible = false;
        ControlDef cancel = Button("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", 3840, 4155,
                                   1335, 345, 5);
        cancel.isCancel = true;
        const auto small = [](const char* name, const char* caption, const char* image, int left,
                              int top, int tab, const char* tip) {
            ControlDef b = Button(name, caption, image, left, top, 420, 360, tab);
            b.tooltip = tip;
            return b;
        };
        ControlDef newCurrency = small("Btn_nuevamoneda", "+", "Imagenes\\BotonMas.jpg", 4680,
                                       540, -1, "Nueva moneda");
        newCurrency.visible = false;
        ControlDef prompt = small("Btn_selmoneda", "...", "imagenes\\btnPrompt.jpg", 4200, 540, -1,
                                  "Seleccionar moneda");
        prompt.visible = false;
        ControlDef newLabel = Label("Lbl_nuevamoneda", "Nueva moneda", 3300, 960, 1300);
        newLabel.visible = false;
        v.controls = {
            Label("lblVNVToday", "Fecha Actual:", 2520, 120, 1400),
            today,
            Label("lblVNVMonedaid", "Moneda", 120, 540, 900),
            {.name = kCurrency, .kind = ControlKind::ComboBox, .left = 1080, .top = 540,
             .width = 3000, .height = 315, .tabIndex = 0, .font = "Courier New", .fontSize = 9},
            prompt,
            newCurrency,
            newLabel,
            desc,
            Label("lblctrS12gs", "Histórico", 120, 1020, 1200),
            small("Btn_mas", "+", "Imagenes\\BotonMas.jpg", 3840, 960, 2, "Agregar cotización"),
            small("Btn_edit", "E", "Imagenes\\BotonEdit.jpg", 4290, 960, 3, "Modificar cotización"),
            small("Btn_menos", "-", "Imagenes\\BotonMenos.jpg", 4740, 960, 4, "Eliminar cotización"),
            {.name = kGrid, .kind = ControlKind::Grid, .left = 120, .top = 1380, .width = 5040,
             .height = 2640, .tabIndex = 1},
            cancel,
        };
        return v;
    }();
    return view;
}

std::vector<std::string> CurrenciesPanel::OwnMenuEntries() const {
    return {"SelMoneda", "CotizMas", "CotizMenos", "CotizEdit", "NuevaMoneda"};
}

// A zero id means no currency is chosen, so the rate actions do nothing until one is picked.
void CurrenciesPanel::vn_Init_all() {
    selected_ = Money();
    description_.clear();
}

// With no currency chosen the parameter is 0, and the MonedaId <> 0 test then leaves the history
// empty.
GridListScreen::BaseQuery CurrenciesPanel::BaseSelect() const {
    // The whole history of the chosen currency, newest first; the currency
    // is a bound parameter.
    return {"SELECT MonedaId, CotizacionesId, CotizacionesFecha, CotizacionesImporte, "
            "CotizacionesImporte AS Cotizacion FROM COTIZACIONES "
            "WHERE MonedaId <> 0 AND MonedaId = ? "
            "ORDER BY CotizacionesFecha DESC, CotizacionesId",
            {}};
}

std::vector<Value> CurrenciesPanel::QueryParameters() const { return {Value(selected_)}; }

// Rewrites the date before each reload, so the date shown stays current for as long as the panel
// is open.
void CurrenciesPanel::BeforeRefresh() {
    SetText(kToday, date_rules::FormatDate(Clock::today(), "dd/mm/yy"));
}

void CurrenciesPanel::StartSteps() {
    // Fills the combo, then sets its index from an empty value, in step with the zero id left by
    // vn_Init_all.
    registries::ListCurrencies(currencies_, *this, kCurrency, Data());
    currencies_.SetIdx(Value());
    SetText(kToday, date_rules::FormatDate(Clock::today(), "dd/mm/yy"));
    SetEnabled("Btn_edit", true);
    SetEnabled("Btn_menos", true);
    SetFocusTo({kCurrency});
}

// Queries again with the current selected_ and, if rows came back, moves to the first row, which
// is the newest rate.
void CurrenciesPanel::Reload() {
    RequestRefresh(false);
    RefreshList();
    if (Grid().RowCount() > 0) Grid().MoveTo(0, 0);
}

void CurrenciesPanel::ChooseCurrency() {
    const Money chosen = currencies_.Value().toMoney();
    // Picking the currency already shown does not query again.
    if (chosen == selected_) return;
    selected_ = chosen;
    description_ = TrimTrailingBlanks(currencies_.Text());
    SetText(kDesc, Capitals(description_));
    Reload();
}

void CurrenciesPanel::AddRate() {
    // After the dialog the list is reloaded whether or not a rate was saved.
    if (selected_ == Money()) return;
    WhileBusy([&] { ScreenInstance<NewExchangeRateDialog>().VNObjDsp(selected_); });
    Reload();
}

void CurrenciesPanel::OpenRate(Mode mode) {
    if (selected_ == Money()) return;
    // The rate under the cursor; 0 on an empty history (the rate screen then
    // says that it found nothing).
    Money key;
    const auto row = CurrentRowValues();
    // Column 1 is CotizacionesId. A shorter row leaves the key at 0.
    if (row.size() > 1) key = row[1].toMoney();
    // Copies are passed, so the rate screen cannot change selected_ through its parameters.
    Money currency = selected_;
    ScreenMode m = mode;
    WhileBusy([&] { ScreenInstance<ExchangeRateEntry>().VNObjDsp(currency, key, m); });
    Reload();
}

void CurrenciesPanel::NewCurrency() {
    // Opens with a zero key in insert mode. Nothing is reloaded afterwards, and the combo is not
    // refilled.
    Money key;
    ScreenMode mode = Mode::Insert;
    WhileBusy([&] { ScreenInstance<CurrencyEntry>().VNObjDsp(key, mode); });
}

void CurrenciesPanel::PromptCurrency() {
    Money id = selected_;
    std::string desc = description_;
    WhileBusy([&] { ScreenInstance<CurrencyPrompt>().VNObjDsp(id, desc); });
    // The prompt's results are taken as they come back, even if unchanged, and the combo,
    // description and history are all brought in line with them.
    selected_ = id;
    description_ = TrimTrailingBlanks(desc);
    currencies_.SetIdx(Value(selected_));
    SetText(kDesc, Capitals(description_));
    Reload();
}

bool CurrenciesPanel::OnClick(const std::string& control) {
    // Any other control returns false, leaving it unhandled here.
    if (control == kCurrency) ChooseCurrency();
    else if (control == "Btn_mas") AddRate();
    else if (control == "Btn_edit") OpenRate(Mode::Update);
    else if (control == "Btn_menos") OpenRate(Mode::Delete);
    else if (control == "Btn_nuevamoneda") NewCurrency();
    else if (control == "Btn_selmoneda") PromptCurrency();
    else return false;
    return true;
}

void CurrenciesPanel::VNDspMnu(const std::string& id) {
    // Each entry runs the same method as its button through RunHandler. Ids not listed fall
    // through to the grid list's own menu handling.
    if (id == "SelMoneda") RunHandler([this] { PromptCurrency(); });
    else if (id == "CotizMas") RunHandler([this] { AddRate(); });
    else if (id == "CotizMenos") RunHandler([this] { OpenRate(Mode::Delete); });
    else if (id == "CotizEdit") RunHandler([this] { OpenRate(Mode::Update); });
    else if (id == "NuevaMoneda") RunHandler([this] { NewCurrency(); });
    else GridListScreen::VNDspMnu(id);
}

// Enter only runs the history query again for the currency already chosen.
void CurrenciesPanel::Vn_Enter_exec() { RefreshList(); }

}  // namespace kodavi
