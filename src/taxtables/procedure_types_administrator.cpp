/*
 * Defines the procedure types administrator, a work list over TIPOTRAMITE with two columns read in
 * ITIPOTRAMITE order. Its entry actions open ProcedureTypeEntry. The add, delete and edit buttons
 * and menu ids all call RunEntry with a mode, so every change goes through TaxWorkList and the
 * entry screen. OnClick and VNDspMnu handle only their own controls and ids and pass the rest on.
 */
#include "taxtables/procedure_types_administrator.h"

#include "taxtables/procedure_type_entry.h"

namespace kodavi {

using namespace taxtables;

// The column fields match the fields named in Base().
ProcedureTypesAdministrator::ProcedureTypesAdministrator()
    : TaxWorkList(kCode,
                  {{.field = "TipoTramiteId", .type = FieldType::Int16, .caption = "Id Trámite",
                    .picture = "###0;-##0", .width = 1200},
                   {.field = "TipoTramiteDesc", .type = FieldType::Text, .size = 20,
                    .caption = "Descripción", .width = 3400}}) {}

// Built once in a static local. The three picture buttons carry tooltip text, which is their last
// argument.
const ViewDef& ProcedureTypesAdministrator::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Administrador Tipos de Trámite", .width = 5895, .height = 6330,
                  .icon = "Imagenes\\Usuario.ico", .background = "Imagenes\\Maestros.jpg",
                  .backColor = kListBlue};
        v.controls = {
            ListHint("lbl10", "(Click en cualquier columna) Para ordenar lista", 375, 150, 5100),
            ListGrid(360, 390, 5025, 5115),
            ListPictureButton("Btn_mas", "Imagenes\\BotonMas.jpg", "+", 5385, 390, 1,
                              "Agregar un ítem"),
            ListPictureButton("Btn_menos", "Imagenes\\BotonMenos.jpg", "-", 5385, 765, 2,
                              "Elimina un ítem"),
            ListPictureButton("Btn_edit", "Imagenes\\BotonEdit.jpg", "E", 5385, 1140, 3,
                              "Modificar ítem"),
            ListHint("lbl11", "(F5) Para actualizar lista", 360, 5760, 3500),
            ListCloseButton(4050, 5760, 1335, 300, 4),
        };
        return v;
    }();
    return view;
}

// Rows are read in the order of the ITIPOTRAMITE index.
GridListScreen::BaseTable ProcedureTypesAdministrator::Base() const {
    return {"TIPOTRAMITE", "ITIPOTRAMITE", {"TipoTramiteId", "TipoTramiteDesc"}};
}

void ProcedureTypesAdministrator::OpenEntry(Value& key, ScreenMode& mode) {
    OpenEntryScreen<ProcedureTypeEntry>(key, mode);
}

// All four actions pass true as the second argument of RunEntry, including the edit.
void ProcedureTypesAdministrator::AddType() { RunEntry(Mode::Insert, true); }
void ProcedureTypesAdministrator::DeleteType() { RunEntry(Mode::Delete, true); }
void ProcedureTypesAdministrator::EditType() { RunEntry(Mode::Update, true); }
void ProcedureTypesAdministrator::ShowType() { RunEntry(Mode::Display, true); }

// Returning false leaves any other control, such as the close button, to the caller.
bool ProcedureTypesAdministrator::OnClick(const std::string& control) {
    if (control == "Btn_mas") AddType();
    else if (control == "Btn_menos") DeleteType();
    else if (control == "Btn_edit") EditType();
    else return false;
    return true;
}

// The three ids run inside RunHandler. Every other id goes straight to Screen::VNDspMnu.
void ProcedureTypesAdministrator::VNDspMnu(const std::string& id) {
    if (id == "Agregar" || id == "Borrar" || id == "Editar") {
        RunHandler([&] {
            if (id == "Agregar") AddType();
            else if (id == "Borrar") DeleteType();
            else EditType();
        });
        return;
    }
    Screen::VNDspMnu(id);
}

}  // namespace kodavi
