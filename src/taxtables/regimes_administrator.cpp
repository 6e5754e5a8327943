/*
 * Implements the regimes work-with list over REGIMENESSELLOS and its actions, which open
 * RegimeEntry. The window holds a hint, the grid, four picture buttons and a close button. Each
 * button click and each of the four menu entries ends in RunEntry with keepPosition false, so
 * after the entry closes the list is reloaded and its first row becomes current. StartSteps
 * decides by login whether the three changing buttons are usable. The menu path checks that same
 * enabled state before it acts.
 */
#include "taxtables/regimes_administrator.h"

#include "runtime/system/current_login.h"
#include "taxtables/regime_entry.h"

namespace kodavi {

using namespace taxtables;

// Columns in grid order: id, code, detail, days; Base lists the same four fields in the same
// order.
RegimesAdministrator::RegimesAdministrator()
    : TaxWorkList(kCode,
                  {{.field = "RegimenesSellosId", .type = FieldType::Int16, .caption = "Id Régimen",
                    .picture = "###0;-##0", .width = 1100},
                   {.field = "RegimenesSellosClave", .type = FieldType::Text, .size = 2,
                    .caption = "Cod. Sistema", .width = 1300},
                   {.field = "RegimenesSellosDetalle", .type = FieldType::Text, .size = 70,
                    .caption = "Detalle", .width = 5200},
                   {.field = "RegimenesSellosPeriodoDias", .type = FieldType::Int16,
                    .caption = "Periodo Dias", .picture = "###0;-##0", .width = 1300}}) {}

const ViewDef& RegimesAdministrator::View() const {
    static const ViewDef view = [] {
        ViewDef v{.caption = "Administrador Regímenes", .width = 10155, .height = 6300,
                  .icon = "Imagenes\\Usuario.ico", .background = "Imagenes\\Maestros.jpg",
                  .backColor = kListBlue};
        // The hint is turned back to normal weight. ListHint already makes it white, so the colour
        // line repeats that value.
        ControlDef hint = ListHint("lbl12", "(Click en cualquier columna) Para ordenar lista", 315,
                                   150, 5500);
        hint.bold = false;
        hint.foreColor = Rgb(255, 255, 255);
        ControlDef ins = ListPictureButton("Insregimen", "Imagenes\\BotonMas.jpg", "+", 9600, 405, 1);
        ControlDef dlt = ListPictureButton("Dltregimen", "Imagenes\\BotonMenos.jpg", "-", 9600, 780, 2);
        ControlDef upd = ListPictureButton("Updregimen", "Imagenes\\BotonEdit.jpg", "E", 9600, 1155, 3);
        ControlDef dsp = ListPictureButton("Dspregimen", "Imagenes\\btnVer.jpg", "Ver", 9600, 1515, 4);
        dsp.width = kViewButtonWidth;
        // The three changing buttons start disabled in the definition; only StartSteps can enable
        // them, and only for an administrator.
        ins.enabled = dlt.enabled = upd.enabled = false;
        v.controls = {hint, ListGrid(225, 390, 9360, 5160), ins, dlt, upd, dsp,
                      ListCloseButton(7980, 5760, 1605, 360, 5)};
        return v;
    }();
    return view;
}

GridListScreen::BaseTable RegimesAdministrator::Base() const {
    return {"REGIMENESSELLOS", "IREGIMENESSELLOS",
            {"RegimenesSellosId", "RegimenesSellosClave", "RegimenesSellosDetalle",
             "RegimenesSellosPeriodoDias"}};
}

void RegimesAdministrator::StartSteps() {
    // U16V4N2: agents only look at the regimes. A new database has none, and
    // every agent line names regime 1, so the administrator keeps them here.
    const bool keeps = CurrentLogin::IsAdministrator();
    SetEnabled("Insregimen", keeps);
    SetEnabled("Dltregimen", keeps);
    SetEnabled("Updregimen", keeps);
    SetEnabled("Dspregimen", true);
}

void RegimesAdministrator::OpenEntry(Value& key, ScreenMode& mode) {
    // RegimeEntry is the entry screen type; key and mode arrive by reference as RunEntry prepared
    // them.
    OpenEntryScreen<RegimeEntry>(key, mode);
}

// Each action passes keepPosition false, so after the entry closes RunEntry reloads the list and
// moves to row 0 whenever the grid has rows.
void RegimesAdministrator::AddRegime() { RunEntry(Mode::Insert, false); }
void RegimesAdministrator::DeleteRegime() { RunEntry(Mode::Delete, false); }
void RegimesAdministrator::EditRegime() { RunEntry(Mode::Update, false); }
void RegimesAdministrator::ShowRegime() { RunEntry(Mode::Display, false); }

bool RegimesAdministrator::OnClick(const std::string& control) {
    // Only the four button names count as handled; any other control returns false to the caller.
    if (control == "Insregimen") AddRegime();
    else if (control == "Dltregimen") DeleteRegime();
    else if (control == "Updregimen") EditRegime();
    else if (control == "Dspregimen") ShowRegime();
    else return false;
    return true;
}

void RegimesAdministrator::VNDspMnu(const std::string& id) {
    if (id == "insRegimen" || id == "dltRegimen" || id == "updRegimen" || id == "dspRegimen") {
        // A menu entry does only what its button may do.
        const char* button = id == "insRegimen"   ? "Insregimen"
                             : id == "dltRegimen" ? "Dltregimen"
                             : id == "updRegimen" ? "Updregimen"
                                                  : "Dspregimen";
        // For example, for a login that is not an administrator, the add, delete and change
        // entries stop here and do nothing.
        if (!Enabled(button)) return;
        // The lambda captures by reference, so id and this must still be alive when RunHandler
        // calls it.
        RunHandler([&] {
            if (id == "insRegimen") AddRegime();
            else if (id == "dltRegimen") DeleteRegime();
            else if (id == "updRegimen") EditRegime();
            else ShowRegime();
        });
        return;
    }
    // Ids other than the four regime entries go to the base Screen handling.
    Screen::VNDspMnu(id);
}

}  // namespace kodavi
