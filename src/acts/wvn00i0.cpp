/*
 * Lets the user pick a stamp-tax exemption from a grid of EXENSIONESSELLOS rows, shown by id and
 * detail from the lowest id up. The chosen row's id is handed back to the caller through VNObjDsp.
 */
#include "acts/wvn00i0.h"

#include "acts/tax_prompt_support.h"

namespace kodavi {

WVN00I0::WVN00I0()
    : PromptScreen("WVN00I0", kGrid,
                   {{.field = "ExensionesSellosId", .type = FieldType::Int16, .caption = "Id",
                     .picture = "###0;-##0", .width = 700},
                    {.field = "ExensionesSellosDetalle", .type = FieldType::Text, .size = 70,
                     .caption = "Exenciones Sellos ", .width = 5600}},
                   {}) {}

const ViewDef& WVN00I0::View() const {
    static const ViewDef v =
        tax_prompts::PromptView("Exenciones Sellos", 7185, 5190, "", "", 0, kGrid, false);
    return v;
}

int16_t WVN00I0::VNObjDsp(int16_t& frAV5Exensi) {
    // The first callback sets result_ to 0 and the second copies result_ into frAV5Exensi, so the
    // caller gets 0 unless TakeRow stored an id.
    return Envelope([&] { result_ = 0; }, [&] { frAV5Exensi = result_; });
}

GridListScreen::BaseTable WVN00I0::Base() const {
    return {"EXENSIONESSELLOS", "IEXENSIONESSELLOS",
            {"ExensionesSellosId", "ExensionesSellosDetalle"}};
}

std::optional<std::vector<Value>> WVN00I0::StartKey() const {
    // The hidden start-id field holds 0: the list starts at the lowest id.
    return std::vector<Value>{Value(0)};
}

void WVN00I0::TakeRow(const std::vector<Value>& row) {
    // The first column is the id, narrowed to int16_t; an empty row gives 0.
    result_ = static_cast<int16_t>(row.empty() ? 0 : row.front().toInt());
}

}  // namespace kodavi
