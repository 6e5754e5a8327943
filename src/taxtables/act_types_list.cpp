/*
 * Sets up the act types list. The constructor gives the four grid columns, the ALICUOTASSELLOS
 * table and index, the description for each compare code and the menu ids for insert, delete,
 * update and display. View builds the layout once from shared list settings, and OpenEntry hands a
 * row's key and mode to ActTypeEntry.
 */
#include "taxtables/act_types_list.h"

#include "taxtables/act_type_entry.h"

namespace kodavi {

using namespace taxtables;

// The compare codes include I, which the combo in ActTypeEntry does not offer; that screen keeps
// such a stored code unchanged. The key column is a four-digit Int16, and the Tasa column shows
// the fee flag as a single digit.
ActTypesList::ActTypesList()
    : RateTypesList(
          kCode, kGrid,
          {{.field = "AlicuotasSellosId", .type = FieldType::Int16, .caption = "Id",
            .picture = "###0;-##0", .width = 540},
           {.field = "AlicuotasSellosDetalle", .type = FieldType::Text, .size = 70,
            .caption = "Detalle", .width = 6200},
           {.field = "AlicuotasSellosCompara", .type = FieldType::Text, .size = 1,
            .caption = "Compara", .width = 2300},
           {.field = "AlicuotasSellosConTasa", .type = FieldType::Int16, .caption = "Tasa",
            .picture = "0", .width = 840}},
          {.table = "ALICUOTASSELLOS",
           .index = "IALICUOTASSELLOS",
           .fields = {"AlicuotasSellosId", "AlicuotasSellosDetalle", "AlicuotasSellosCompara",
                      "AlicuotasSellosConTasa"},
           .compareCodes = {{"N", "No Compara"},
                            {"V", "Valuación Especial Inmuebles"},
                            {"C", "Compara Valores"},
                            {"I", "Solo Infomrativo (No Liquida)"}},
           .menuIds = {"Ins_Impuesto", "Dlt_Impuesto", "Upd_Impuesto", "Dsp_Impuesto"}}) {}

// Static, so it is built once, on the first call, from the shared list layout with this screen's
// sizes and positions.
const ViewDef& ActTypesList::View() const {
    static const ViewDef view = RateListView({.caption = "Impuestos",
                                              .width = 11460,
                                              .height = 6585,
                                              .grid = kGrid,
                                              .gridLeft = 315,
                                              .gridTop = 345,
                                              .gridWidth = 10275,
                                              .gridHeight = 5445,
                                              .buttonsLeft = 10815,
                                              .buttonsTop = {360, 735, 1110, 1485},
                                              .closeLeft = 9315,
                                              .closeTop = 6015,
                                              .closeWidth = 1500,
                                              .closeHeight = 315,
                                              .sortHint = "lbl10",
                                              .refreshHint = "lbl9",
                                              .sortHintLeft = 315,
                                              .sortHintTop = 120,
                                              .refreshHintLeft = 315,
                                              .refreshHintTop = 6090});
    return view;
}

// key and mode pass by reference into the entry screen and carry back whatever it leaves in them.
void ActTypesList::OpenEntry(Value& key, ScreenMode& mode) {
    OpenEntryScreen<ActTypeEntry>(key, mode);
}

}  // namespace kodavi
