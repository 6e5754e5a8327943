/*
 * Implements a look-only list of REGIMENESSELLOS. It is built directly on GridListScreen as a List
 * kind screen, with no entry screen and no action buttons. The constructor binds four columns
 * (code, key, detail, period) to the table's fields. View builds a window holding only the grid
 * and a close button, and Base gives the table, its index and the same four fields. Enter and a
 * double click on the grid both only call RefreshList.
 */
#include "taxtables/regimes_list.h"

namespace kodavi {

using namespace taxtables;

RegimesList::RegimesList()
    : GridListScreen(kCode, ScreenKind::List, "ctrS4gs",
                     {{.field = "RegimenesSellosId", .type = FieldType::Int16, .caption = "Código",
                       .picture = "###0;-##0", .width = 800},
                      {.field = "RegimenesSellosClave", .type = FieldType::Text, .size = 2,
                       .caption = "Clave", .width = 700},
                      {.field = "RegimenesSellosDetalle", .type = FieldType::Text, .size = 70,
                       .caption = "Detalle", .width = 3200},
                      {.field = "RegimenesSellosPeriodoDias", .type = FieldType::Int16,
                       .caption = "Periodo", .picture = "###0;-##0", .width = 800}}) {}

const ViewDef& RegimesList::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Regímenes", .width = 6450, .height = 4755,
                  .icon = "Imagenes\\Folder.ico", .background = "Imagenes\\Maestros.jpg",
                  .backColor = kListBlue};
        // The grid takes tab index 0 and the close button takes 1.
        v.controls = {ListGrid(210, 270, 5745, 3840), ListCloseButton(4395, 4305, 1560, 300, 1)};
        return v;
    }();
    return view;
}

GridListScreen::BaseTable RegimesList::Base() const {
    return {"REGIMENESSELLOS", "IREGIMENESSELLOS",
            {"RegimenesSellosId", "RegimenesSellosClave", "RegimenesSellosDetalle",
             "RegimenesSellosPeriodoDias"}};
}

void RegimesList::OnDoubleClick(const std::string& control) {
    // Double clicks on any control other than the grid are ignored.
    if (control == GridControl()) RefreshList();
}

}  // namespace kodavi
