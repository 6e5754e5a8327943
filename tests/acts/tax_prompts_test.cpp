// The act, fee and exemption prompts: which rows they list, their filters
// and what they hand back.
#include "acts/act_prompt.h"
#include "acts/exemption_prompt.h"
#include "acts/fee_prompt.h"
#include "acts_fixture.h"

namespace kodavi {
namespace {

class TaxPromptsTest : public testing::ActsTest {
protected:
    void SetUp() override {
        ActsTest::SetUp();
        db().Execute("DELETE FROM ALICUOTASSELLOS");
        db().Execute("DELETE FROM TASASSELLOS");
        for (auto [code, detail] : {std::pair{50, "COMPRAVENTA"}, std::pair{107, "Hipoteca"},
                                    std::pair{199, "CESION 100%"}, std::pair{200, "LIMITE"},
                                    std::pair{201, "CERTIFICACION FIRMAS"},
                                    std::pair{899, "OTRA CERTIFICACION"},
                                    std::pair{900, "MINIMO"}, std::pair{950, "PORCENTAJE"}})
            testing::AddAct(db(), code, detail, code == 50 ? 1 : 0, "N");
        for (auto [code, detail] : {std::pair{10, "TASA GENERAL"}, std::pair{20, "TASA 10%"},
                                    std::pair{899, "TASA FINAL"}, std::pair{900, "MINIMO"}})
            testing::AddFee(db(), code, detail, "N");
        AddExemption(3, "LEY TRES");
        AddExemption(1, "LEY UNO");
    }
    template <class P>
    static std::vector<int64_t> Codes(P& p) {
        std::vector<int64_t> out;
        for (const auto& row : p.Grid().ReadRows(0, p.Grid().RowCount()))
            out.push_back(row[0].toInt());
        return out;
    }
};

TEST_F(TaxPromptsTest, ActPromptListsTheProcedureTypesCodesMatchingTheFilter) {
    struct Case {
        int16_t type;
        const char* filter;
        std::vector<int64_t> codes;
    } cases[] = {
        {1, "", {50, 107, 199}},
        {2, "", {50, 107, 199}},
        {3, "", {201, 899}},
        {1, "hipo", {107}},       // any case, anywhere
        {3, "certificacion", {201, 899}},
        {1, "100%", {199}},        // "%" is an ordinary character here
        {1, "C?SION", {199}},      // "?" any one character
        {1, "VENTA ", {}},         // a trailing blank counts
        {1, "[", {}},              // not a valid list: no stop, nothing listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " type " + std::to_string(c.type));
        std::vector<int64_t> listed;
        host.OnScreen("WVN0030", [&](Screen& s) {
            // The list follows every keystroke.
            s.UserType(ActPrompt::kFilter, c.filter);
            listed = Codes(static_cast<ActPrompt&>(s));
            s.UserClick("Btn_cancel");
        });
        int16_t code = 77;
        ScreenInstance<ActPrompt>().VNObjDsp(code, c.type);
        EXPECT_EQ(listed, c.codes);
        EXPECT_EQ(code, 0);  // a cancel overwrites the caller's value
    }
    // Enter right after the filter returns the first row of the new list.
    host.OnScreen("WVN0030", [](Screen& s) {
        s.UserType(ActPrompt::kFilter, "cert");
        s.UserClick("Btn_enter");
    });
    int16_t code = 0;
    ScreenInstance<ActPrompt>().VNObjDsp(code, 3);
    EXPECT_EQ(code, 201);
}

TEST_F(TaxPromptsTest, FeePromptStopsBeforeTheReservedCodesAndFiltersOnLeaving) {
    std::vector<int64_t> all, typedOnly, filtered;
    host.OnScreen("WVN00R0", [&](Screen& s) {
        all = Codes(static_cast<FeePrompt&>(s));
        s.UserFocus(FeePrompt::kFilter);
        s.UserType(FeePrompt::kFilter, "10%");
        typedOnly = Codes(static_cast<FeePrompt&>(s));  // not taken until it is left
        s.UserClick("Btn_enter");
    });
    int16_t code = 5;
    ScreenInstance<FeePrompt>().VNObjDsp(code);
    EXPECT_EQ(all, (std::vector<int64_t>{10, 20, 899}));
    EXPECT_EQ(typedOnly, all);
    EXPECT_EQ(code, 20);
    // Escape closes without a choice.
    host.OnScreen("WVN00R0", [](Screen& s) { s.UserKey(keys::Escape); });
    ScreenInstance<FeePrompt>().VNObjDsp(code);
    EXPECT_EQ(code, 0);
}

TEST_F(TaxPromptsTest, ExemptionPromptListsEveryExemptionInCodeOrder) {
    std::vector<int64_t> listed;
    host.OnScreen("WVN00I0", [&](Screen& s) {
        auto& p = static_cast<ExemptionPrompt&>(s);
        listed = Codes(p);
        p.UserHeaderClick(ExemptionPrompt::kGrid, 1);
        p.UserHeaderClick(ExemptionPrompt::kGrid, 1);  // descending: "LEY UNO" first
        p.UserGridSelect(ExemptionPrompt::kGrid, 0);
        s.UserClick("Btn_enter");
    });
    int16_t code = 0;
    ScreenInstance<ExemptionPrompt>().VNObjDsp(code);
    EXPECT_EQ(listed, (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace kodavi
