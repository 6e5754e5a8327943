/*
 * Shows and keeps one currency row of MONEDASELLOS: the constructor ties the key box to MonedaId
 * and the description box to MonedaDescripcion, and the RecordEntryScreen base reads and writes
 * them. VNObjDsp passes the caller's key and mode straight to EntryCall. DeleteChecks names the
 * two tables whose rows block a delete, and OnChange upper-cases the description before the base
 * handles the change.
 */
#include "registries/currency_entry.h"

#include "registries/code_table_look.h"

namespace kodavi {

using namespace code_table_look;

CurrencyEntry::CurrencyEntry()
    : RecordEntryScreen(kCode, "MONEDASELLOS",
                        {{kKey, "MonedaId"}, {kDesc, "MonedaDescripcion"}}) {}

const ViewDef& CurrencyEntry::View() const {
    // Built on the first call and kept in a static, so every instance shares one layout and any
    // change here applies to all of them.
    static const ViewDef view = [] {
        ViewDef v{.caption = "Tipos de Moneda", .left = 45, .top = 360, .width = 5175,
                  .height = 2370, .maxButton = false, .icon = "Imagenes\\Maletin.ico",
                  .background = "Imagenes\\Maestros.jpg", .backColor = kEntryBlue};
        ControlDef key = Box(kKey, 1560, 720, 1650, 0, 14);
        key.type = InputType::Currency;
        key.digits = 14;
        key.picture = "#############0;-############0";
        key.align = Align::Right;
        key.locked = true;
        ControlDef enter = Button("Btn_enter", "Confirmar", "Imagenes\\btnConfirmar.jpg", 120,
                                  1860, 1335, 345, 2);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", 3720, 1860,
                                   1335, 345, 4);
        cancel.isCancel = true;
        v.controls = {
            Label("lblVNA65", "Moneda Id", 240, 720, 1250),
            key,
            Label("lblVNA108", "Moneda", 240, 1080, 1250),
            Box(kDesc, 1560, 1080, 3400, 1, 30),
            enter,
            Button("Btn_delete", "Eliminar", "Imagenes\\btnEliminar.jpg", 1920, 1860, 1335, 345, 3),
            cancel,
        };
        // The disabling loop below must follow this call; before it the navigation buttons are not
        // in the control list, and the loop would find nothing to turn off.
        AddNavigationButtons(v, 240, 165, 5);
        for (auto& c : v.controls)
            if (c.name == "Btn_first" || c.name == "Btn_previous" || c.name == "Btn_next" ||
                c.name == "Btn_last" || c.name == "Btn_select") {
                // One currency per opening: the record navigation stays off.
                c.enabled = false;
            }
        return v;
    }();
    return view;
}

int16_t CurrencyEntry::VNObjDsp(Money& MonedaId, ScreenMode& mode) {
    return EntryCall(MonedaId, mode);
}

std::vector<DeleteCheck> CurrencyEntry::DeleteChecks() const {
    return {{"COTIZACIONES", "ICOTIZACIONES1", "Cotizaciones"},
            {"DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS4", "Declaración Jurada Escribanos"}};
}

void CurrencyEntry::OnChange(const std::string& control) {
    // Writing back only when the capitals differ keeps a rewrite from repeating: "usd" becomes
    // "USD", and "USD" is then left as it is.
    if (control == kDesc) {
        const std::string upper = Capitals(Text(control));
        if (upper != Text(control)) SetText(control, upper);
    }
    // The base still sees every change, the description's included, after the text has been
    // upper-cased.
    RecordEntryScreen::OnChange(control);
}

}  // namespace kodavi
