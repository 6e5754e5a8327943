// The capacity prompt: which rows it lists, its filter and what it returns.
#include <gtest/gtest.h>

#include <optional>

#include "acts/capacity_prompt.h"
#include "runtime/database/program_state.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

class Wvn0060Test : public ::testing::Test {
protected:
    void SetUp() override {
        program_.emplace(dir);
        struct Row {
            int code;
            const char* detail;
            int optional;
        };
        for (Row r : {Row{-3, "ANTERIOR", 0}, Row{0, "SIN CARACTER", 0}, Row{1, "VENDEDOR", 0},
                      Row{2, "COMPRADOR", 1}, Row{3, "CEDENTE 100%", 0}, Row{4, "CESIONARIO", 1}})
            Program().database->Execute(
                "INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet, "
                "CaracterInvestidoOpcional) VALUES (?, ?, ?)",
                {Value(r.code), Value(r.detail), Value(r.optional)});
    }
    void TearDown() override {
        program_.reset();
    }
    int16_t Open(int16_t passed = 77) {
        ScreenInstance<CapacityPrompt>().VNObjDsp(passed);
        return passed;
    }
    // The codes listed, in order.
    static std::vector<int64_t> Codes(CapacityPrompt& p) {
        std::vector<int64_t> out;
        for (const auto& row : p.Grid().ReadRows(0, p.Grid().RowCount())) out.push_back(row[0].toInt());
        return out;
    }

    testing::TempDir dir;
    testing::ScriptedHost host;

private:
    std::optional<testing::ScopedProgramDatabase> program_;
};

TEST_F(Wvn0060Test, ListsCodesFromZeroAndFiltersTheTrimmedDescription) {
    struct Case {
        const char* filter;
        std::vector<int64_t> codes;
    };
    const std::vector<Case> cases = {
        {"", {0, 1, 2, 3, 4}},
        {"ced", {3}},            // any case, anywhere
        {"  ced  ", {3}},        // trimmed
        {"c%o", {2, 4}},         // "%" any text
        {"_END", {1}},           // "_" one character
        {"100%", {3}},
        {"[", {}},               // not a valid list: no row, no failure
    };
    for (const Case& c : cases) {
        host.OnScreen("WVN0060", [&](Screen& s) {
            auto& p = static_cast<CapacityPrompt&>(s);
            s.UserFocus(CapacityPrompt::kFilter);
            s.UserType(CapacityPrompt::kFilter, c.filter);
            s.UserFocus(CapacityPrompt::kGrid);
            EXPECT_EQ(Codes(p), c.codes) << c.filter;
        });
        EXPECT_EQ(Open(), 0) << c.filter;  // closed without a choice
    }
}

TEST_F(Wvn0060Test, HandsBackTheChosenCodeOrZero) {
    // The hidden id column still gives the code; the flag shows as text.
    host.OnScreen("WVN0060", [](Screen& s) {
        auto& p = static_cast<CapacityPrompt&>(s);
        EXPECT_FALSE(p.Grid().Columns()[0].visible);
        EXPECT_EQ(p.Grid().CellText(2, p.Grid().RowValues(2)[2]), "Si");
        p.UserGridSelect(CapacityPrompt::kGrid, 2, 1);
        s.UserDoubleClick(CapacityPrompt::kGrid);
    });
    EXPECT_EQ(Open(), 2);
    // A filter typed and Enter: the list is reloaded and its first row chosen.
    host.OnScreen("WVN0060", [](Screen& s) {
        static_cast<CapacityPrompt&>(s).UserGridSelect(CapacityPrompt::kGrid, 1, 1);
        s.UserFocus(CapacityPrompt::kFilter);
        s.UserType(CapacityPrompt::kFilter, "ces");
        EXPECT_EQ(s.Text(CapacityPrompt::kFilter), "CES");
        s.UserKey(keys::Enter);
    });
    EXPECT_EQ(Open(), 4);
    // "Refrescar" reloads even with the same filter: a row added meanwhile shows.
    host.OnScreen("WVN0060", [](Screen& s) {
        auto& p = static_cast<CapacityPrompt&>(s);
        Program().database->Execute("INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, "
                                    "CaracterInvestidoDet) VALUES (5, 'NUEVO')");
        EXPECT_EQ(Codes(p).size(), 5u);
        s.UserClick("Btn_refresh");
        EXPECT_EQ(Codes(p).size(), 6u);
    });
    Open();
    // Escape, and an empty list confirmed, give 0 whatever was passed in.
    host.OnScreen("WVN0060", [](Screen& s) { s.UserKey(keys::Escape); });
    EXPECT_EQ(Open(55), 0);
    host.OnScreen("WVN0060", [](Screen& s) {
        s.UserFocus(CapacityPrompt::kFilter);
        s.UserType(CapacityPrompt::kFilter, "zzz");
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(Open(55), 0);
}

}  // namespace
}  // namespace kodavi
