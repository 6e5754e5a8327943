/*
 * Defines the exemptions list: two grid columns over EXENSIONESSELLOS read in its index order, a
 * fixed layout, and entry actions that open ExemptionEntry. Buttons, menu ids and a click on a key
 * cell all end in RunEntry with a mode, so adding, deleting, editing and showing share one path
 * through TaxWorkList. OnClick and VNDspMnu handle only their own controls and ids and pass the
 * rest on.
 */
#include "taxtables/exemptions_list.h"

#include "taxtables/exemption_entry.h"

namespace kodavi {

using namespace taxtables;

// The field names match those in Base(), so each grid column reads a field of the base table.
ExemptionsList::ExemptionsList()
    : TaxWorkList(kCode,
                  {{.field = "ExensionesSellosId", .type = FieldType::Int16, .caption = "Id.",
                    .picture = "###0;-##0", .width = 735},
                   {.field = "ExensionesSellosDetalle", .type = FieldType::Text, .size = 70,
                    .caption = "Detalle Exenciones", .width = 4605}}) {}

const ViewDef& ExemptionsList::View() const {
    static const ViewDef view = [] {
        // Built once in a static local and returned by reference on every call.
        ViewDef v{.caption = "Exenciones", .left = 45, .top = 420, .width = 7065, .height = 6705,
                  .icon = "Imagenes\\Folder.ico", .background = "Imagenes\\Maestros.jpg",
                  .backColor = kListBlue};
        v.controls = {
            ListHint("lbl3", "(Click en cualquier columna) Para ordenar lista", 210, 255, 5800),
            ListGrid(240, 585, 6015, 5175),
            ListPictureButton("Btn_mas", "Imagenes\\BotonMas.jpg", "+", 6495, 600, 1),
            ListPictureButton("Btn_menos", "Imagenes\\BotonMenos.jpg", "-", 6495, 975, 2),
            ListPictureButton("Btn_edit", "Imagenes\\BotonEdit.jpg", "E", 6495, 1350, 3),
            ListHint("lbl7", "(F5) Para actualizar lista", 315, 6180, 3600),
            ListCloseButton(5160, 6105, 1335, 345, 4),
        };
        return v;
    }();
    return view;
}

// Rows come from the table in the order of the IEXENSIONESSELLOS index, with the same two fields
// as the columns.
GridListScreen::BaseTable ExemptionsList::Base() const {
    return {"EXENSIONESSELLOS", "IEXENSIONESSELLOS",
            {"ExensionesSellosId", "ExensionesSellosDetalle"}};
}

// Every RunEntry call below reaches the entry through this override.
void ExemptionsList::OpenEntry(Value& key, ScreenMode& mode) {
    OpenEntryScreen<ExemptionEntry>(key, mode);
}

void ExemptionsList::AddExemption() { RunEntry(Mode::Insert, true); }
void ExemptionsList::DeleteExemption() { RunEntry(Mode::Delete, true); }
// Edit is the only action here that passes false as the second argument.
void ExemptionsList::EditExemption() { RunEntry(Mode::Update, false); }
void ExemptionsList::ShowExemption() { RunEntry(Mode::Display, true); }

// Returning false lets the caller handle any other control, such as the close button.
bool ExemptionsList::OnClick(const std::string& control) {
    if (control == "Btn_mas") AddExemption();
    else if (control == "Btn_menos") DeleteExemption();
    else if (control == "Btn_edit") EditExemption();
    else return false;
    return true;
}

void ExemptionsList::VNDspMnu(const std::string& id) {
    // These are the same ids that OwnMenuEntries returns. They run inside RunHandler, and every
    // other id goes straight to Screen::VNDspMnu.
    if (id == "AgregaEx" || id == "BorraEx" || id == "EditaEx") {
        RunHandler([&] {
            if (id == "AgregaEx") AddExemption();
            else if (id == "BorraEx") DeleteExemption();
            else EditExemption();
        });
        return;
    }
    Screen::VNDspMnu(id);
}

}  // namespace kodavi
