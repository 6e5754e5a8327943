/*
 * Entry screen for the ESTCIVIL table ("Estado Civil"), browsed by a numeric code and a
 * description. The constructor ties the controls kCode and kDesc to the columns EstCod and
 * EstDesc. View lays the form out once and hands the same layout to every later call. Menu
 * commands go to the shared standard handler, and SelectKey asks the WVN00H0 screen for a code to
 * use as the key.
 */
#include "registries/testcivil.h"

#include "registries/code_table_look.h"
#include "registries/wvn00h0.h"
#include "runtime/shell/bvnm_mod.h"

namespace kodavi {

using namespace code_table_look;

TESTCIVIL::TESTCIVIL()
    : BrowsingEntryScreen("TESTCIVIL", "ESTCIVIL", {{kCode, "EstCod"}, {kDesc, "EstDesc"}}) {}

const ViewDef& TESTCIVIL::View() const {
    // Built once, on the first call, by the lambda run in place; every later call returns this
    // same ViewDef.
    static const ViewDef view = [] {
        ViewDef v{.caption = "Estado Civil", .width = 6345, .height = 2850, .controlBox = false,
                  .background = kBackground, .backColor = kEntryBlue};
        ControlDef code = NumberBox(kCode, 2640, 900, 330, 0, 1, "0");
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
        // Confirmar is marked the form's default button and Cerrar its cancel button; both are
        // pushed after the navigation buttons, with Cerrar last.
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

void TESTCIVIL::VNDspMnu(const std::string& id) { BVNM_MOD::DoStandardCommand(id); }

// Returns whatever `code` holds after VNObjDsp, which is 0 when the call leaves it alone; the
// optional is never empty.
std::optional<Value> TESTCIVIL::SelectKey() {
    int16_t code = 0;
    ScreenInstance<WVN00H0>().VNObjDsp(code);
    return Value(code);
}

}  // namespace kodavi
