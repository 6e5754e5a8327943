/*
 * Sets up the fee prompt over TASASSELLOS, with a description filter matched by pattern and read
 * through a row source of its own. The SQL keeps only codes below 900, in code order, and each row
 * it returns is then passed to Condition. The description filter is therefore tested only on codes
 * the prompt admits. VNObjDsp resets the result to 0 and copies it out after the screen closes.
 */
#include "acts/fee_prompt.h"

#include "acts/tax_prompt_support.h"

namespace kodavi {

FeePrompt::FeePrompt()
    : CodePrompt(
          kCode, kGrid,
          {{.field = "TasasSellosId", .type = FieldType::Int16, .caption = "Tasa",
            .picture = "###0;-##0", .width = 700},
           {.field = "TasasSellosDetalle", .type = FieldType::Text, .size = 70,
            .caption = "Detalle", .width = 5400},
           {.field = "TasasSellosCompara", .type = FieldType::Text, .size = 1,
            .caption = "Compara", .width = 900}},
          {{.control = kFilter, .column = 1, .match = FilterMatch::Like}}, "Btnbuscar") {}

const ViewDef& FeePrompt::View() const {
    static const ViewDef v = tax_prompts::PromptView("Selection List Tasas Sellos", 7980, 4980,
                                                     kFilter, "Detalle:", 70, kGrid, true);
    return v;
}

int16_t FeePrompt::VNObjDsp(int16_t& frAV5Tasas) {
    return Envelope([&] { result_ = 0; }, [&] { frAV5Tasas = result_; });
}

GridListScreen::BaseTable FeePrompt::Base() const {
    return {"TASASSELLOS", "ITASASSELLOS",
            {"TasasSellosId", "TasasSellosDetalle", "TasasSellosCompara"}};
}

std::unique_ptr<GridRowSource> FeePrompt::OpenSource() {
    // Reading stops at the reserved codes (900 and up): the query never
    // returns them.
    auto rows = std::make_unique<SqlRowSource>(
        Data(),
        "SELECT TasasSellosId, TasasSellosDetalle, TasasSellosCompara FROM TASASSELLOS "
        "WHERE TasasSellosId < 900 ORDER BY TasasSellosId");
    // The lambda captures this, so the source must not outlive the prompt. It calls Condition so
    // that the description filter still applies to the SQL rows.
    rows->condition = [this](const std::vector<Value>& row) { return Condition(row); };
    return rows;
}

bool FeePrompt::Condition(const std::vector<Value>& row) const {
    // Column 1 is the description, matching the order of the SELECT.
    return tax_prompts::DescriptionMatches(row[1].toText(), FilterValue(kFilter));
}

}  // namespace kodavi
