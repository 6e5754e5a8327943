/*
 * Builds the civil-status entry window. The constructor ties the one-digit code box and the
 * description box to the ESTCIVIL fields, and View lays out the controls. Menu commands go to the
 * default menu. SelectKey opens the civil-status prompt and hands back the code chosen there.
 */
#include "registries/civil_status_entry.h"

#include "registries/code_table_look.h"
#include "registries/civil_status_prompt.h"
#include "runtime/shell/default_menu.h"

namespace kodavi {

using namespace code_table_look;

CivilStatusEntry::CivilStatusEntry()
    : BrowsingEntryScreen(kCode, "ESTCIVIL", {{kCodeBox, "EstCod"}, {kDesc, "EstDesc"}}) {}

const ViewDef& CivilStatusEntry::View() const {
    // The layout is built once, on the first call, and the same object is returned on every later
    // call.
    static const ViewDef view = [] {
        ViewDef v{.caption = "Estado Civil", .width = 6345, .height = 2850, .controlBox = false,
                  .background = kBackground, .backColor = kEntryBlue};
        // One digit wide and tab index 0, so the code is the first field reached.
        ControlDef code = NumberBox(kCodeBox, 2640, 900, 330, 0, 1, "0");
        code.selectOnFocus = true;
        v.controls = {
            Label("lblVNA125", "Código de estado civil", 360, 900, 2200),
            code,
            Label("lblVNA124", "Estado civil", 360, 1320, 2200),
            Box(kDesc, 2640, 1320, 2100, 1, 15),
        };
        AddNavigationButtons(v, 360, 165, 6);
        ControlDef enter = Button("Btn_enter", "Confirmar", "imagenes\\btnConfirmar.jpg", 135,
                                  2295, 1335, 345, 2);
        enter.isDefault = true;
        ControlDef cancel = Button("Btn_cancel", "Cerrar", "imagenes\\btnCerrar.jpg", 4875, 2295,
                                   1335, 345, 5);
        cancel.isCancel = true;
        v.controls.push_back(enter);
        v.controls.push_back(Button("Btn_delete", "Eliminar", "imagenes\\btnEliminar.jpg", 1715,
                                    2295, 1335, 345, 3));
        v.controls.push_back(Button("Btn_help", "Ayuda", "imagenes\\btnAyuda.jpg", 3295, 2295,
                                    1335, 345, 4));
        v.controls.push_back(cancel);
        return v;
    }();
    return view;
}

void CivilStatusEntry::VNDspMnu(const std::string& id) { default_menu::DoStandardCommand(id); }

std::optional<Value> CivilStatusEntry::SelectKey() {
    // The prompt does not read this value. It writes the chosen code, or 0 when closed without a
    // choice, and that value becomes the key even when it is 0.
    int16_t code = 0;
    ScreenInstance<CivilStatusPrompt>().VNObjDsp(code);
    return Value(code);
}

}  // namespace kodavi
