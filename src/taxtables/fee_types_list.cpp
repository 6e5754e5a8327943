/*
 * Defines the fee types list. It gives RateTypesList three grid columns over TASASSELLOS, the
 * table, index and fields to read, four compare codes with their labels, and four menu ids. The
 * layout comes from RateListView with this list's sizes and control names. Opening an entry goes
 * to FeeTypeEntry through OpenEntry.
 */
#include "taxtables/fee_types_list.h"

#include "taxtables/fee_type_entry.h"

namespace kodavi {

using namespace taxtables;

// The three column fields match the three fields in the table definition that follows, in the same
// order.
FeeTypesList::FeeTypesList()
    : RateTypesList(
          kCode, kGrid,
          {{.field = "TasasSellosId", .type = FieldType::Int16, .caption = "Tasa",
            .picture = "###0;-##0", .width = 570},
           {.field = "TasasSellosDetalle", .type = FieldType::Text, .size = 70,
            .caption = "Detalle", .width = 6900},
           {.field = "TasasSellosCompara", .type = FieldType::Text, .size = 1,
            .caption = "Compara Valores", .width = 2500}},
          {.table = "TASASSELLOS",
           .index = "ITASASSELLOS",
           .fields = {"TasasSellosId", "TasasSellosDetalle", "TasasSellosCompara"},
           .compareCodes = {{"N", "No Compara"},
                            {"V", "Valuación Especial"},
                            {"C", "Compara Valores"},
                            {"I", "Solo Infomativo (No Liquida)"}},
           .menuIds = {"Ins_Tasa", "Dlt_Tasa", "Upd_Tasa", "Dsp_Tasa"}}) {}

// RateListView runs once for the static local. Its grid name is the same kGrid passed to the
// constructor.
const ViewDef& FeeTypesList::View() const {
    static const ViewDef view = RateListView({.caption = "Tasas",
                                              .width = 11310,
                                              .height = 6540,
                                              .grid = kGrid,
                                              .gridLeft = 240,
                                              .gridTop = 465,
                                              .gridWidth = 10260,
                                              .gridHeight = 5190,
                                              .buttonsLeft = 10710,
                                              .buttonsTop = {465, 825, 1200, 1560},
                                              .closeLeft = 9075,
                                              .closeTop = 5940,
                                              .closeWidth = 1620,
                                              .closeHeight = 345,
                                              .sortHint = "lbl9",
                                              .refreshHint = "lbl8",
                                              .sortHintLeft = 210,
                                              .sortHintTop = 180,
                                              .refreshHintLeft = 210,
                                              .refreshHintTop = 6015});
    return view;
}

// RateTypesList reaches FeeTypeEntry through this override, with the key and mode passed by
// reference.
void FeeTypesList::OpenEntry(Value& key, ScreenMode& mode) {
    OpenEntryScreen<FeeTypeEntry>(key, mode);
}

}  // namespace kodavi
