// The invested characters: the entry with its typed code and counterpart
// prompt, and the list that only shows them.
#include <gtest/gtest.h>

#include <deque>

#include "runtime/system/msgbox.h"
#include "runtime/screens/screen_registry.h"
#include "taxtables/capacity_entry.h"
#include "taxtables/capacities_administrator.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;
using C = CapacityEntry;

// The capacity prompt stands in here: it answers from a queue (0, as closed
// without a choice, when the queue is empty) and records what it was given.
struct PromptStandIn {
    // Replies handed back in order by the WVN0060 handler registered in SetUp.
    std::deque<int> answers;
    // The value found in args[0] at each call, in call order.
    std::vector<int64_t> given;
    // One instance for the whole process; SetUp resets it so that answers and records do not carry
    // over from one test to the next.
    static PromptStandIn& Get() {
        static PromptStandIn p;
        return p;
    }
};

class CapacitiesTest : public TaxTablesTest {
protected:
    void SetUp() override {
        TaxTablesTest::SetUp();
        PromptStandIn::Get() = {};
        // Registers WVN0060 as a handler that records args[0] and writes back the next queued
        // answer, or 0 when the queue is empty.
        RegisterScreen("WVN0060", [](std::vector<Value>& args) {
            auto& p = PromptStandIn::Get();
            // Resized to one element so that args[0] exists even when the caller passed none.
            args.resize(1);
            p.given.push_back(args[0].toInt());
            int answer = 0;
            if (!p.answers.empty()) {
                answer = p.answers.front();
                p.answers.pop_front();
            }
            args[0] = Value(answer);
        });
    }
    // The tests expect the returned code to be the one the screen ended on: 0 goes in and -15
    // comes out after inserting -15, and 1 becomes 2 after switching rows.
    int16_t OpenEntry(int16_t code, const std::string& mode) {
        ScreenMode m = ScreenMode::FromText(mode);
        ScreenInstance<CapacityEntry>().VNObjDsp(code, m);
        return code;
    }
    Value Capacity(int code, const std::string& field) {
        return Field("CARACTERINVESTIDO", "CaracterInvestidoId", code, field);
    }
};

// Insert mode with a typed negative code; the prompt answers 7 and then 0 to the button, and 7
// again to the Contraparte menu.
TEST_F(CapacitiesTest, AddedWithATypedCodeAndAPickedCounterpart) {
    AddCapacity(7, "VENDEDOR", 0, 0);
    // Three answers are used up, by two button clicks and one menu pick, which matches the three
    // calls recorded below.
    PromptStandIn::Get().answers = {7, 0, 7};
    host.OnScreen("TCARACTERINVESTIDO", [](Screen& s) {
        // The code is typed: its box is open and has the focus.
        EXPECT_EQ(s.FocusedControl(), C::kCodeBox);
        EXPECT_FALSE(s.Locked(C::kCodeBox));
        EXPECT_EQ(s.Text(C::kCounterpart), "0");
        EXPECT_EQ(s.Text(C::kOptional), "No");
        s.UserType(C::kCodeBox, "-15");
        s.UserFocus(C::kDetail);
        s.UserType(C::kDetail, "comprador");
        s.UserFocus(C::kCounterpart);
        s.UserClick(C::kPrompt);
        EXPECT_EQ(s.Text(C::kCounterpart), "7");
        // Closed without a choice: 0, what was shown before is lost.
        s.UserClick(C::kPrompt);
        EXPECT_EQ(s.Text(C::kCounterpart), "0");
        s.UserMenu("Contraparte");
        EXPECT_EQ(s.Text(C::kCounterpart), "7");
        s.UserFocus(C::kOptional);
        // An optional flag typed as Si is stored as 1.
        s.UserType(C::kOptional, "Si");
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(OpenEntry(0, "INS"), -15);
    EXPECT_EQ(Capacity(-15, "CaracterInvestidoDet").toText(), "COMPRADOR");
    EXPECT_EQ(Capacity(-15, "CaracterInvestidoContraparte").toInt(), 7);
    EXPECT_EQ(Capacity(-15, "CaracterInvestidoOpcional").toInt(), 1);
    EXPECT_EQ(PromptStandIn::Get().given.size(), 3u);
    EXPECT_TRUE(host.ShowedDone());
}

// Typing a code that exists in insert mode shows the duplicate message alone and writes nothing.
TEST_F(CapacitiesTest, AnExistingCodeTypedToAddIsShownAndNothingWritten) {
    AddCapacity(3, "ACREEDOR", 4, 1);
    host.OnScreen("TCARACTERINVESTIDO", [](Screen& s) {
        s.UserType(C::kCodeBox, "3");
        s.UserFocus(C::kDetail);
    });
    OpenEntry(0, "INS");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Ya existe el registro"});
    EXPECT_EQ(Count("CARACTERINVESTIDO"), 1);
    EXPECT_TRUE(host.closedByHost.empty());
}

// In update mode the code box can be typed over: a stored code loads that row, and the edit is
// written there.
TEST_F(CapacitiesTest, InChangeModeTypingAnotherCodeSwitchesToThatRow) {
    AddCapacity(1, "DEUDOR", 2, 0);
    AddCapacity(2, "ACREEDOR", 1, 0);
    host.OnScreen("TCARACTERINVESTIDO", [](Screen& s) {
        EXPECT_EQ(s.Text(C::kDetail), "DEUDOR");
        s.UserFocus(C::kCodeBox);
        s.UserType(C::kCodeBox, "2");
        s.UserFocus(C::kDetail);
        EXPECT_EQ(s.Text(C::kDetail), "ACREEDOR");
        s.UserType(C::kDetail, "ACREEDOR HIPOTECARIO");
        s.UserClick("Btn_enter");
    });
    EXPECT_EQ(OpenEntry(1, "UPD"), 2);
    EXPECT_EQ(Capacity(1, "CaracterInvestidoDet").toText(), "DEUDOR");
    EXPECT_EQ(Capacity(2, "CaracterInvestidoDet").toText(), "ACREEDOR HIPOTECARIO");

    // A code without a row: the error, and the window closes.
    host.messages.clear();
    host.OnScreen("TCARACTERINVESTIDO", [](Screen& s) {
        s.UserFocus(C::kCodeBox);
        s.UserType(C::kCodeBox, "99");
        s.UserFocus(C::kDetail);
    });
    OpenEntry(1, "UPD");
    EXPECT_EQ(host.CountOf("No se encontró el registro"), 1);
    EXPECT_TRUE(host.closedByHost.empty());
}

// An optional flag stored as 2 is shown blank; the entry refuses to write it, shows
// kMsgOptionalRange and puts the focus on kOptional.
TEST_F(CapacitiesTest, AStoredFlagOtherThanZeroOrOneIsRefusedOnChange) {
    AddCapacity(5, "RARO", 0, 2);
    host.OnScreen("TCARACTERINVESTIDO", [](Screen& s) {
        EXPECT_EQ(s.Text(C::kOptional), "");
        s.UserType(C::kDetail, "RARO DOS");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
        EXPECT_EQ(s.FocusedControl(), C::kOptional);
    });
    OpenEntry(5, "UPD");
    EXPECT_EQ(host.CountOf(C::kMsgOptionalRange), 1);
    EXPECT_EQ(Capacity(5, "CaracterInvestidoDet").toText(), "RARO");
}

// A party row that uses capacity 9 blocks the delete with the Contratantes message. Once the
// parties are removed, answering Yes deletes it.
TEST_F(CapacitiesTest, RefusedWhileAPartyHasItThenDeletedWhenUnused) {
    AddCapacity(9, "USUFRUCTUARIO", 0, 0);
    AddParty(1, 1, 9);
    OpenEntry(9, "DLT");
    const std::string inUse = "Eliminación no válida, hay información en \"Contratantes\"";
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{inUse});
    EXPECT_EQ(Count("CARACTERINVESTIDO"), 1);
    db().Execute("DELETE FROM DECJURESCRIBANOSSELLOSCONTRATA");
    host.answers.push_back(MsgAnswer::Yes);
    OpenEntry(9, "DLT");
    EXPECT_EQ(Count("CARACTERINVESTIDO"), 0);
    EXPECT_TRUE(host.ShowedDone());
}

// Another connection inserts code 12 after the screen checked it. Btn_enter then meets the
// duplicate, the screen stays loaded and 'AJENO' is kept.
TEST_F(CapacitiesTest, ACodeAddedMeanwhileByAnotherProgramIsNotWrittenOver) {
    auto other = Other();
    host.OnScreen("TCARACTERINVESTIDO", [&](Screen& s) {
        s.UserType(C::kCodeBox, "12");
        s.UserFocus(C::kDetail);
        s.UserType(C::kDetail, "MIO");
        other->Execute("INSERT INTO CARACTERINVESTIDO (CaracterInvestidoId, CaracterInvestidoDet) "
                       "VALUES (12, 'AJENO')");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
    });
    OpenEntry(0, "INS");
    EXPECT_EQ(host.CountOf("Ya existe el registro"), 1);
    EXPECT_EQ(Capacity(12, "CaracterInvestidoDet").toText(), "AJENO");
    EXPECT_FALSE(host.ShowedDone());
}

// In display mode the prompt still writes its answer 8 into the box, but the row keeps counterpart
// 0.
TEST_F(CapacitiesTest, InDisplayThePromptStillShowsItsChoiceButNothingIsWritten) {
    AddCapacity(4, "CEDENTE", 0, 1);
    PromptStandIn::Get().answers = {8};
    host.OnScreen("TCARACTERINVESTIDO", [](Screen& s) {
        EXPECT_TRUE(s.Locked(C::kCodeBox));
        EXPECT_TRUE(s.Locked(C::kOptional));
        EXPECT_EQ(s.Text(C::kOptional), "Si");
        s.UserClick(C::kPrompt);
        EXPECT_EQ(s.Text(C::kCounterpart), "8");
        s.UserClick("Btn_enter");
    });
    OpenEntry(4, "DSP");
    EXPECT_EQ(Capacity(4, "CaracterInvestidoContraparte").toInt(), 0);
}

// The list leaves its add, remove and edit buttons disabled, shows flag 1 as Si, 0 as No and 5 as
// blank, and shows counterparts as their codes.
TEST_F(CapacitiesTest, TheListShowsFlagsAndCounterpartCodesAndChangesNothing) {
    AddCapacity(1, "VENDEDOR", 2, 0);
    AddCapacity(2, "COMPRADOR", 1, 1);
    AddCapacity(3, "OTRO", 0, 5);
    host.OnScreen("WTCCARACTERINV", [](Screen& s) {
        auto& list = static_cast<CapacitiesAdministrator&>(s);
        for (const char* b : {"Btn_mas", "Btn_menos", "Btn_edit"}) EXPECT_FALSE(s.Enabled(b)) << b;
        const auto& g = list.Grid();
        ASSERT_EQ(g.RowCount(), 3);
        EXPECT_EQ(g.CellText(2, g.RowValues(0)[2]), "2");
        EXPECT_EQ(g.CellText(3, g.RowValues(0)[3]), "No");
        EXPECT_EQ(g.CellText(3, g.RowValues(1)[3]), "Si");
        EXPECT_EQ(g.CellText(3, g.RowValues(2)[3]), "");
        EXPECT_EQ(g.CellText(2, g.RowValues(2)[2]), "0");
        // A click, Enter and a double-click on a row open nothing else: the list is the only
        // screen opened.
        list.UserGridClick("ctrS4gs", 1, 0);
        list.UserKey(keys::Enter);
        list.UserDoubleClick("ctrS4gs");
    });
    ScreenInstance<CapacitiesAdministrator>().VNObjDsp();
    EXPECT_EQ(host.opened, std::vector<std::string>{"WTCCARACTERINV"});
}

}  // namespace
}  // namespace kodavi
