/*
 * Defines the act prompt: a four-column grid over ALICUOTASSELLOS, read in one pass and filtered
 * at every keystroke of the description box. A row is kept only when its code suits the procedure
 * type passed in and its description matches the filter text. VNObjDsp stores the type before the
 * screen runs, so Condition can see it, and copies the chosen code out after the screen closes.
 */
#include "acts/act_prompt.h"

#include "acts/tax_prompt_support.h"

namespace kodavi {

ActPrompt::ActPrompt()
    : CodePrompt(
          kCode, kGrid,
          {{.field = "AlicuotasSellosId", .type = FieldType::Int16, .caption = "Id",
            .picture = "###0;-##0", .width = 700},
           {.field = "AlicuotasSellosDetalle", .type = FieldType::Text, .size = 70,
            .caption = "Impuesto", .width = 5600},
           {.field = "AlicuotasSellosConTasa", .type = FieldType::Int16, .caption = "Tasa",
            .picture = "0", .width = 700},
           {.field = "AlicuotasSellosCompara", .type = FieldType::Text, .size = 1,
            .caption = "Compara", .width = 900}},
          {{.control = kFilter, .column = 1, .everyKeystroke = true, .match = FilterMatch::Like}},
          "Btnbuscar", /*onePass=*/true) {}

const ViewDef& ActPrompt::View() const {
    static const ViewDef v =
        tax_prompts::PromptView("Impuestos", 9315, 6450, kFilter, "Impuesto", 70, kGrid, true);
    return v;
}

int16_t ActPrompt::VNObjDsp(int16_t& frAV5Alicuo, int16_t frAV8TipoTr) {
    return Envelope(
        [&] {
            result_ = 0;
            // The type must be stored before the rows are read, because Condition tests every row
            // against it.
            procedureType_ = frAV8TipoTr;
        },
        [&] { frAV5Alicuo = result_; });
}

// Example: code 250 passes for type 3 and fails for type 1, and code 150 does the reverse. Codes 0
// and below, and 200 itself, fail for every type; 900 fails for type 3 as well.
bool ActPrompt::CodeAllowed(int code, int procedureType) {
    if (code <= 0) return false;
    return procedureType == 3 ? code > 200 && code < 900 : code < 200;
}

GridListScreen::BaseTable ActPrompt::Base() const {
    return {"ALICUOTASSELLOS", "IALICUOTASSELLOS",
            {"AlicuotasSellosId", "AlicuotasSellosDetalle", "AlicuotasSellosConTasa",
             "AlicuotasSellosCompara"}};
}

bool ActPrompt::Condition(const std::vector<Value>& row) const {
    const int code = static_cast<int>(row[0].toInt());
    // The list's ranges; codes of 0 and below are no acts either.
    if (!CodeAllowed(code, procedureType_)) return false;
    return tax_prompts::DescriptionMatches(row[1].toText(), FilterValue(kFilter));
}

}  // namespace kodavi
