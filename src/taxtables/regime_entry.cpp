/*
 * Defines the regime entry screen over the REGIMENESSELLOS table. The constructor binds four text
 * boxes to the table's four fields, names the detail box as the one kept in capitals, and marks
 * the key as assigned by the database, so TaxEntryScreen refuses an insert once keys reach 9999.
 * View builds the window once and hands back that same definition on every call. Rule checks the
 * description, and DeleteChecks names the agent regime line table, its index and the "Linea" field
 * for the delete checks.
 */
#include "taxtables/regime_entry.h"

#include "runtime/system/msgbox.h"

namespace kodavi {

using namespace taxtables;

RegimeEntry::RegimeEntry()
    : TaxEntryScreen(kCode, "REGIMENESSELLOS",
                     {{kKey, "RegimenesSellosId"},
                      {kDetail, "RegimenesSellosDetalle"},
                      {kCodeBox, "RegimenesSellosClave"},
                      {kDays, "RegimenesSellosPeriodoDias"}},
                     {kDetail}, /*keyAssigned=*/true) {}

const ViewDef& RegimeEntry::View() const {
    // The lambda runs once, on the first call, because the result is a function-local static;
    // every later call returns the same definition.
    static const ViewDef view = [] {
        ViewDef v{.caption = "Regímenes", .width = 7920, .height = 3975,
                  .icon = "Imagenes\\47.ICO", .background = kBackground,
                  .backColor = kEntryBlue};
        // All text boxes share left 2250 and Courier New 9; only the name, top, size, maximum
        // length and tab order differ.
        const auto box = [](const char* name, int top, int width, int height, int maxLength,
                            int tab) {
            return ControlDef{.name = name, .kind = ControlKind::TextBox, .left = 2250, .top = top,
                              .width = width, .height = height, .tabIndex = tab,
                              .maxLength = maxLength, .font = "Courier New", .fontSize = 9};
        };
        // At most four characters, matching the four-digit key limit; the box is locked because
        // the database assigns the id.
        ControlDef key = box(kKey, 945, 540, 285, 4, 0);
        key.type = InputType::Short;
        key.digits = 4;
        key.picture = "###0;-##0";
        key.align = Align::Right;
        key.locked = true;
        ControlDef days = box(kDays, 2025, 540, 285, 4, 3);
        days.type = InputType::Short;
        days.digits = 4;
        days.picture = "###0;-##0";
        days.align = Align::Right;
        v.controls = {
            {.name = "Rect20", .kind = ControlKind::Frame, .left = 360, .top = 345, .width = 7350,
             .height = 2745, .foreColor = kWhite},
            EntryLabel("lblVNA25", "Id Régimen", 1155, 945, 1080, false),
            key,
            EntryLabel("lblVNA156", "Detalle", 1155, 1305, 1080, false),
            box(kDetail, 1305, 4590, 315, 70, 1),
            EntryLabel("lblVNA26", "Clave", 1155, 1665, 1080, false),
            box(kCodeBox, 1665, 330, 285, 2, 2),
            EntryLabel("lblVNA157", "Periodo Dias", 1155, 2025, 1080, false),
            days,
        };
        // The four boxes take tab indexes 0 to 3, so the shared buttons start at 4; help and
        // confirm sit at 3345 and 4740 instead of the EntryButtonsPlace defaults 3285 and 4620.
        AddEntryButtons(v, {.navTop = 90, .navLeft = {4335, 4725, 5130, 5535}, .selectLeft = 5940,
                            .bottomTop = 3435, .deleteLeft = 1950, .helpLeft = 3345,
                            .enterLeft = 4740, .cancelLeft = 6330, .firstTabIndex = 4});
        return v;
    }();
    return view;
}

int16_t RegimeEntry::VNObjDsp(int16_t& key, ScreenMode& mode) {
    return EntryCall(key, mode);
}

bool RegimeEntry::Rule(int field) {
    // find_first_not_of returns npos both for empty text and for text of only spaces, so both are
    // refused with the message and Rule returns false.
    if (field == 2 && Var(2).toText().find_first_not_of(' ') == std::string::npos) {
        MsgBox(kMsgNoDetail, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

std::vector<DeleteCheck> RegimeEntry::DeleteChecks() const {
    return {{"AGENTESSELLOSLINEA", "IAGENTESSELLOSLINEA1", "Linea"}};
}

}  // namespace kodavi
