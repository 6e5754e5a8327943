/*
 * Sets up the exemption prompt: two columns of EXENSIONESSELLOS, with no filter controls and a
 * view without a filter box, read from id 0 upward. The first column of the chosen row, its id,
 * becomes the result. VNObjDsp resets the result to 0 beforehand and copies it out afterwards.
 */
#include "acts/exemption_prompt.h"

#include "acts/tax_prompt_support.h"

namespace kodavi {

ExemptionPrompt::ExemptionPrompt()
    : PromptScreen(kCode, kGrid,
                   {{.field = "ExensionesSellosId", .type = FieldType::Int16, .caption = "Id",
                     .picture = "###0;-##0", .width = 700},
                    {.field = "ExensionesSellosDetalle", .type = FieldType::Text, .size = 70,
                     .caption = "Exenciones Sellos ", .width = 5600}},
                   {}) {}

const ViewDef& ExemptionPrompt::View() const {
    static const ViewDef v =
        tax_prompts::PromptView("Exenciones Sellos", 7185, 5190, "", "", 0, kGrid, false);
    return v;
}

int16_t ExemptionPrompt::VNObjDsp(int16_t& frAV5Exensi) {
    return Envelope([&] { result_ = 0; }, [&] { frAV5Exensi = result_; });
}

GridListScreen::BaseTable ExemptionPrompt::Base() const {
    return {"EXENSIONESSELLOS", "IEXENSIONESSELLOS",
            {"ExensionesSellosId", "ExensionesSellosDetalle"}};
}

std::optional<std::vector<Value>> ExemptionPrompt::StartKey() const {
    // The hidden start-id field holds 0: the list starts at the lowest id.
    return std::vector<Value>{Value(0)};
}

void ExemptionPrompt::TakeRow(const std::vector<Value>& row) {
    // An empty row yields 0, the same value as no choice at all.
    result_ = static_cast<int16_t>(row.empty() ? 0 : row.front().toInt());
}

}  // namespace kodavi
