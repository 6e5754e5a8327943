/*
 * Lists the currencies of MONEDASELLOS through the IMONEDASELLOS index, with the identifier filter
 * box as the key on column 0, so the list starts at the typed identifier. VNObjDsp wraps the
 * screen in Envelope: the first step clears id_ and desc_, the second copies them to the caller.
 * TakeRow fills both from the chosen row, and Btn_enter reloads, makes sure a row is current and
 * calls Choose.
 */
#include "registries/currency_prompt.h"

#include "registries/code_table_look.h"
#include "runtime/shell/default_menu.h"
#include "runtime/values/trim.h"

namespace kodavi {

using namespace code_table_look;

CurrencyPrompt::CurrencyPrompt()
    : PromptScreen(kCode, kGrid,
                   {{.field = "MonedaId", .type = FieldType::Int32, .caption = "Id",
                     .picture = "#############0;-############0", .width = 1200},
                    {.field = "MonedaDescripcion", .type = FieldType::Text, .size = 30,
                     .caption = "Moneda", .width = 2900}},
                   {{.control = kIdFilter, .isKey = true, .column = 0}}) {}

const ViewDef& CurrencyPrompt::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Selección Moneda", .width = 4740, .height = 3465,
                  .background = kBackground, .backColor = kEntryBlue};
        ControlDef id = Box(kIdFilter, 1320, 120, 1650, 0, 14);
        id.type = InputType::Currency;
        id.digits = 14;
        id.picture = "#############0;-############0";
        id.align = Align::Right;
        ControlDef desc = Box(kDesc, 1320, 480, 3240, -1, 30);
        desc.locked = true;
        ControlDef enter = Button("Btn_enter", "Confirmar", "Imagenes\\btnConfirmar.jpg", 120,
                                  2940, 1335, 345, 2);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", 3225, 2940,
                                   1335, 345, 3);
        cancel.isCancel = true;
        v.controls = {
            Label("lblVNVCmonedaid", "Moneda Id", 120, 120, 1150),
            id,
            Label("lblVNVCmonedadescripcion", "Moneda", 120, 480, 1150),
            desc,
            {.name = kGrid, .kind = ControlKind::Grid, .left = 120, .top = 900, .width = 4440,
             .height = 1920, .tabIndex = 1},
            enter,
            cancel,
        };
        return v;
    }();
    return view;
}

void CurrencyPrompt::VNDspMnu(const std::string& id) { default_menu::DoStandardCommand(id); }

int16_t CurrencyPrompt::VNObjDsp(Money& MonedaId, std::string& MonedaDescripcion) {
    return Envelope(
        [&] {
            id_ = Money();
            desc_.clear();
        },
        [&] {
            MonedaId = id_;
            MonedaDescripcion = desc_;
        });
}

GridListScreen::BaseTable CurrencyPrompt::Base() const {
    return {"MONEDASELLOS", "IMONEDASELLOS", {"MonedaId", "MonedaDescripcion"}};
}

void CurrencyPrompt::TakeRow(const std::vector<Value>& row) {
    // A row with fewer than two values leaves the last choice in place.
    if (row.size() < 2) return;
    id_ = Money::fromInt(row[0].toInt());
    desc_ = row[1].toText();
    // desc_ keeps the stored text, trailing blanks included; only the locked box shows it trimmed
    // and in capitals, e.g. "dolar   " is shown as "DOLAR".
    SetText(kDesc, Capitals(TrimTrailingBlanks(desc_)));
}

bool CurrencyPrompt::OnClick(const std::string& control) {
    if (control == "Btn_enter") {
        // An identifier just typed reloads the list from it; its first row
        // is chosen.
        RefreshList();
        // When the reload leaves rows but none current, a current cell is set so Choose has a row
        // to take; an empty list reaches Choose with none.
        if (Grid().CurrentRow() < 0 && Grid().RowCount() > 0) Grid().EnsureCurrentCell();
        Choose();
        return true;
    }
    // Every other button, Btn_cancel included, goes to the PromptScreen handling.
    return PromptScreen::OnClick(control);
}

}  // namespace kodavi
