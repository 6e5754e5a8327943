/*
 * Shows the CARACTERINVESTIDO rows in a grid list that can only be looked at. Base names the
 * table, its index and four columns. OpenSource replaces the row reader of a table source so the
 * optional flag appears as text. View and StartSteps keep the add, delete and edit buttons
 * disabled, and a double click on the grid reloads the list.
 */
#include "taxtables/capacities_administrator.h"

namespace kodavi {

using namespace taxtables;

CapacitiesAdministrator::CapacitiesAdministrator()
    : GridListScreen(
          kCode, ScreenKind::List, "ctrS4gs",
          {{.field = "CaracterInvestidoId", .type = FieldType::Int16, .caption = "Id",
            .picture = "###0;-##0", .width = 700},
           {.field = "CaracterInvestidoDet", .type = FieldType::Text, .size = 25,
            .caption = "Caracter Investido", .width = 2900},
           // The counterpart's code, not its description.
           {.field = "CaracterInvestidoContraparte", .type = FieldType::Int16,
            .caption = "Contraparte", .picture = "###0;-##0", .width = 1200},
           // The flag's text: "Si" 1, "No" 0, nothing for any other value.
           {.field = "CaracterInvestidoOpcional", .type = FieldType::Text, .size = 2,
            .caption = "Opcional", .width = 950}}) {}

// Gives "Si" for 1 and "No" for 0; any other value, such as 2 or -1, gives an empty cell.
std::string CapacitiesAdministrator::FlagText(int64_t flag) {
    return flag == 1 ? "Si" : flag == 0 ? "No" : "";
}

// Only a TableRowSource gets this reader; a source of any other kind keeps the reader the base
// gave it. The reader fills the row in column order, turning the fourth field into its flag text.
std::unique_ptr<GridRowSource> CapacitiesAdministrator::OpenSource() {
    auto source = GridListScreen::OpenSource();
    if (auto* table = dynamic_cast<TableRowSource*>(source.get())) {
        table->reader = [](Recordset& rs, std::vector<Value>& row) {
            row = {rs.Get("CaracterInvestidoId"), rs.Get("CaracterInvestidoDet"),
                   rs.Get("CaracterInvestidoContraparte"),
                   Value(FlagText(rs.Get("CaracterInvestidoOpcional").toInt()))};
        };
    }
    return source;
}

const ViewDef& CapacitiesAdministrator::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Administrador Caracter Investido", .width = 7035, .height = 4680,
                  .icon = "Imagenes\\Folder.ico", .background = "Imagenes\\Maestros.jpg",
                  .backColor = kListBlue};
        ControlDef add = ListPictureButton("Btn_mas", "Imagenes\\BotonMas.jpg", "+", 6495, 315, 1);
        ControlDef del = ListPictureButton("Btn_menos", "Imagenes\\BotonMenos.jpg", "-", 6495, 690, 2);
        ControlDef edit = ListPictureButton("Btn_edit", "Imagenes\\BotonEdit.jpg", "E", 6495, 1065, 3);
        // The buttons start disabled in the layout, and StartSteps disables them again on the live
        // screen.
        add.enabled = del.enabled = edit.enabled = false;
        v.controls = {ListGrid(330, 315, 6090, 3750), add, del, edit,
                      ListCloseButton(5100, 4230, 1335, 300, 4)};
        return v;
    }();
    return view;
}

GridListScreen::BaseTable CapacitiesAdministrator::Base() const {
    return {"CARACTERINVESTIDO", "ICARACTERINVESTIDO",
            {"CaracterInvestidoId", "CaracterInvestidoDet", "CaracterInvestidoContraparte",
             "CaracterInvestidoOpcional"}};
}

void CapacitiesAdministrator::StartSteps() {
    // U15V272: the list only shows the invested characters.
    SetEnabled("Btn_mas", false);
    SetEnabled("Btn_menos", false);
    SetEnabled("Btn_edit", false);
}

// A double click on any control other than the grid is ignored.
void CapacitiesAdministrator::OnDoubleClick(const std::string& control) {
    if (control == GridControl()) RefreshList();
}

}  // namespace kodavi
