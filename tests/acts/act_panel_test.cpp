// The act panel: each field's exit rule, the typed-code and list roads, what
// it hands back on accept and on every other close, and the share rows it
// leaves behind.
#include <functional>
#include <tuple>

#include "acts/act_panel.h"
#include "acts/single_dwelling_dialog.h"
#include "acts/property_selection.h"
#include "acts/act_prompt.h"
#include "acts/exemption_prompt.h"
#include "acts_fixture.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::Ymd;
using W = ActPanel;

// Shown for typed codes outside every range the procedure type accepts, negatives such as -4
// included. Under type 3 this covers 200 and 950; under type 1 it covers 200 and 900.
constexpr const char* kNotAnAct = "El código ingresado no corresponde a un acto";
// Used by both operation amounts and all four exemption fields. A negative entry is refused with
// this text and the field's value in the record stays zero.
constexpr const char* kNegative = "No se admiten valores negativos";
// An exemption amount typed before any exemption has been chosen from its list is refused with
// this text, and the amount is left at zero.
constexpr const char* kNeedsExemption =
    "Debe seleccionar una exención para asignarle porcentaje / valor fijo";

// Builds on the acts and fees of ActsTest. SetUp adds act 250 (no fee, mode "N"), act 120 (rate
// 20) and exemption 1.
class ActPanelTest : public testing::ActsTest {
protected:
    void SetUp() override {
        ActsTest::SetUp();
        testing::AddAct(db(), 250, "CERTIFICACION DE FIRMAS", 0, "N");
        testing::AddActLine(db(), 250, 1, Ymd(2024, 1, 1), Amount("10"), Money());
        testing::AddAct(db(), 120, "VIVIENDA UNICA CON MUTUO", 0, "N");
        // The trailing 1 marks this line as bearing interest. The single-dwelling assistant's
        // positive interest near the end of the file depends on it.
        testing::AddActLine(db(), 120, 1, Ymd(2024, 1, 1), Amount("20"), Money(), 1);
        // This becomes the first row of the exemption list, so ChooseFirstExemption picks it and
        // LEY 1234 is the description handed back.
        AddExemption(1, "LEY 1234");
    }
    // Opens the panel for act number 3 of a deed dated 10/07/2024 and runs
    // the script on it.
    ActPanelArgs Open(std::function<void(W&)> script, int16_t procedureType = 1) {
        // Each OnScreen handler answers one opening of the named screen, in the order the handlers
        // were registered. The script runs while the modal panel is open; if it returns without
        // closing the panel, the panel ends as by its close box, which the "close box" cases rely
        // on.
        host.OnScreen("WCARGAACTO", [script](Screen& s) { script(static_cast<W&>(s)); });
        ActPanelArgs args;
        args.deedDate = Ymd(2024, 7, 10);
        // Act number 3 and declaration 41 come back unchanged as actoNro and decJurId when the act
        // is accepted, and as zero on every other close.
        args.actNumber = Money::fromInt(3);
        // The procedure type decides which typed codes pass: of the codes tried below, only 250
        // passes under type 3 and only 101 under type 1.
        args.procedureType = procedureType;
        args.declarationId = Money::fromInt(41);
        // VNObjDsp returns only after the panel has closed, so args already holds the result and
        // the handed-back act by the time it is returned.
        ScreenInstance<W>().VNObjDsp(args);
        return args;
    }
    // Types a value into a field and leaves it (its exit rule runs).
    static void Enter(W& w, const char* control, const std::string& text) {
        w.UserFocus(control);
        w.UserType(control, text);
        // Moving the focus to the observations field is what fires the exit rule of the field just
        // typed into.
        w.UserFocus(W::kActObs);
    }
    // Returns the texts of every message box shown since host.messages was last cleared, in the
    // order they were shown.
    std::vector<std::string> Messages() const { return host.MessageTexts(); }
    // Answers the exemption list with its first row.
    static void ChooseFirstExemption(Screen& s) {
        // Row 0 is exemption 1 from SetUp, and Btn_enter confirms the selection.
        static_cast<ExemptionPrompt&>(s).UserGridSelect(ExemptionPrompt::kGrid, 0);
        s.UserClick("Btn_enter");
    }
};

// A refused code sets the act code to 0 and empties the description left by the valid code typed
// just before it. Code 150 has its own message under each type; under type 1 it is refused as a
// manual entry of a tax that does not exist.
TEST_F(ActPanelTest, TypedActCodeFollowsTheListRanges) {
    struct Case {
        int16_t type;
        const char* code;
        const char* message;  // "" none
        int codeAfter;
    } cases[] = {
        {3, "150", "Código solo permitido en escrituras", 0},
        {3, "200", kNotAnAct, 0},
        {3, "950", kNotAnAct, 0},
        {3, "250", "", 250},
        {1, "200", kNotAnAct, 0},
        {1, "201", "Código solo permitido en Otros Trámites / Certificaciones", 0},
        {1, "900", kNotAnAct, 0},
        {1, "-4", kNotAnAct, 0},
        {1, "150", "Ha realizado un ingreso manual y el impuesto no existe", 0},
        {1, "101", "", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " type " + std::to_string(c.type));
        host.messages.clear();
        int codeAfter = -1;
        std::string description;
        Open(
            [&](W& w) {
                Enter(w, W::kMOA, "1000");
                // An act of the type typed first: its description must not
                // stay beside a refused code.
                Enter(w, W::kActCode, c.type == 3 ? "250" : "101");
                // Cleared after the valid first code, so only the message of the code under test
                // is compared.
                host.messages.clear();
                Enter(w, W::kActCode, c.code);
                // Read while the panel is still open. After the close only args can be inspected,
                // and it holds nothing unless the act was accepted.
                codeAfter = w.Record().act.code;
                description = w.Text(W::kActDesc);
            },
            c.type);
        EXPECT_EQ(codeAfter, c.codeAfter);
        // A valid code shows its description; a refused one leaves the field empty rather than
        // keeping the description of 250 or 101.
        EXPECT_EQ(description.empty(), c.codeAfter == 0) << description;
        if (*c.message) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(Messages().empty());
        }
    }
}

// Each case types its pairs in order, leaving every field so its exit rule runs. It then checks
// the record and the one message expected, or that no message appeared.
TEST_F(ActPanelTest, FieldExitRules) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* message;
        std::function<void(const ActLiquidation&)> check;
    } cases[] = {
        {{{W::kMOA, "-5"}}, kNegative,
         [](const ActLiquidation& r) { EXPECT_EQ(r.act.operationAmount, Money()); }},
        {{{W::kMOA, "1000"}, {W::kMOA, "0"}}, "",
         [](const ActLiquidation& r) { EXPECT_EQ(r.fee.operationAmount, Amount("1000")); }},
        // Compare mode "C": the comparable amount is typed and may set the base.
        {{{W::kMOA, "1000"}, {W::kActCode, "100"}, {W::kMCA, "5000"}}, "",
         [](const ActLiquidation& r) { EXPECT_EQ(r.act.taxableAmount, Amount("5000")); }},
        {{{W::kMOT, "-1"}}, kNegative,
         [](const ActLiquidation& r) { EXPECT_EQ(r.fee.operationAmount, Money()); }},
        {{{W::kActCode, "102"}, {W::kActQty, "0"}}, "La cantidad no puede ser cero",
         [](const ActLiquidation& r) {
             // Quantity 0 is refused: the quantity goes back to one unit at the line's own fixed
             // 1500, not 0 × 1500.
             EXPECT_EQ(r.act.quantity, 1);
             EXPECT_EQ(r.act.fixed, Amount("1500"));
         }},
        {{{W::kActCode, "102"}, {W::kActQty, "3"}}, "",
         [](const ActLiquidation& r) { EXPECT_EQ(r.act.total, Amount("4500")); }},
        {{{W::kActExValor, "50"}}, kNeedsExemption,
         [](const ActLiquidation& r) { EXPECT_EQ(r.act.exemptionAmount, Money()); }},
        // Exemptions are never negative, on either side, nor above 100 %.
        {{{W::kFeeExValor, "-50"}}, kNegative,
         [](const ActLiquidation& r) { EXPECT_EQ(r.fee.exemptionAmount, Money()); }},
        {{{W::kActExPorc, "-1"}}, kNegative,
         [](const ActLiquidation& r) { EXPECT_EQ(r.act.exemptionPercent, Money()); }},
        {{{W::kFeeExPorc, "101"}}, "El porcentaje de exención no puede ser mayor a 100",
         [](const ActLiquidation& r) { EXPECT_EQ(r.fee.exemptionPercent, Money()); }},
        {{{W::kFeeCode, "10"}, {W::kFeeCode, "99"}}, "La tasa no existe",
         [](const ActLiquidation& r) {
             // The refused code 99 resets the fee to 0 and drops TASA GENERAL, the description
             // that fee 10 set one step earlier.
             EXPECT_EQ(r.fee.code, 0);
             EXPECT_EQ(r.fee.description, "");  // not the fee typed before
         }},
        // 900 holds the year's minimum fee, not a fee an act can take.
        {{{W::kFeeCode, "10"}, {W::kFeeCode, "900"}}, "La tasa no existe",
         [](const ActLiquidation& r) {
             // Code 900 is refused with the same text as an unknown fee and leaves the fee just as
             // empty.
             EXPECT_EQ(r.fee.code, 0);
             EXPECT_EQ(r.fee.description, "");
         }},
        // A typed exemption code is not looked up; 0 empties the exemption.
        {{{W::kActExId, "1"}}, "",
         [](const ActLiquidation& r) {
             // The typed id is stored as it is, but no lookup runs, so no description is filled
             // in.
             EXPECT_EQ(r.act.exemptionId, 1);
             EXPECT_EQ(r.act.exemptionDescription, "");
         }},
    };
    for (const Case& c : cases) {
        // The trace names the last field and text typed, since the check and the message refer to
        // that one.
        SCOPED_TRACE(c.typed.back().first + std::string(" ") + c.typed.back().second);
        host.messages.clear();
        ActLiquidation after;
        Open([&](W& w) {
            for (auto [control, text] : c.typed) Enter(w, control, text);
            // Copied before the script ends, while the panel and its record still exist.
            after = w.Record();
        });
        c.check(after);
        if (*c.message) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(Messages().empty());
        }
    }
}

// The later of the two entries wins: the percentage typed after the amount clears the amount, and
// only the percentage reaches the handed-back act.
TEST_F(ActPanelTest, ExemptionPercentageAndAmountExcludeEachOther) {
    ActLiquidation after;
    const auto args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "101");
        // Registered just before the click that opens the exemption list "WVN00I0", which is then
        // answered with its first row.
        host.OnScreen("WVN00I0", ChooseFirstExemption);
        w.UserClick("Btn_eximpuesto");
        Enter(w, W::kActExValor, "100");
        Enter(w, W::kActExPorc, "10");
        after = w.Record();
        w.UserClick("Btn_aceptar");
    });
    // front() is streamed only when the expectation fails, that is, only when the list is not
    // empty.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(after.act.exemptionDescription, "LEY 1234");
    EXPECT_EQ(after.act.exemptionAmount, Money());
    // Acceptance hands back "F"; the cancel button gives "T" and the other closes leave the result
    // empty.
    ASSERT_EQ(args.result, "F");
    EXPECT_EQ(args.act.exActoId, 1);
    EXPECT_EQ(args.act.exActoPorc, Amount("10"));
    EXPECT_EQ(args.act.exActoValor, Money());
    // 90 % of 100000 at 5 per mille; exempted, so no minimum.
    EXPECT_EQ(args.act.mia, Amount("90000"));
    EXPECT_EQ(args.act.totalImpuesto, Amount("450"));
}

// Cancelling a later opening of an exemption list clears that side's chosen exemption together
// with its percentage or amount, so both sides end with no exemption.
TEST_F(ActPanelTest, ACancelledExemptionListLeavesNoExemption) {
    const auto cancel = [](Screen& s) { s.UserClick("Btn_cancel"); };
    // Act side by percentage, fee side by amount.
    const auto args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "100");
        Enter(w, W::kFeeCode, "10");
        host.OnScreen("WVN00I0", ChooseFirstExemption);
        w.UserClick("Btn_eximpuesto");
        Enter(w, W::kActExPorc, "10");
        host.OnScreen("WVN00I0", ChooseFirstExemption);
        w.UserClick("Btn_extasa");
        Enter(w, W::kFeeExValor, "1000");
        // The two cancelling handlers are registered after the two choosing ones have been used
        // up, so they answer the third and fourth openings of the list.
        host.OnScreen("WVN00I0", cancel);
        w.UserClick("Btn_eximpuesto");
        host.OnScreen("WVN00I0", cancel);
        w.UserClick("Btn_extasa");
        w.UserClick("Btn_aceptar");
    });
    ASSERT_EQ(args.result, "F");
    const WorkingAct& a = args.act;
    EXPECT_EQ(std::tie(a.exActoId, a.exActoDet, a.exTasaId, a.exTasaDet),
              std::make_tuple(int16_t{0}, std::string(), int16_t{0}, std::string()));
    for (Money m : {a.exActoPorc, a.exActoValor, a.exTasaPorc, a.exTasaValor})
        EXPECT_EQ(m, Money());
    // 100000 at 12 and at 3 per mille, nothing exempted.
    EXPECT_EQ(a.mia, Amount("100000"));
    EXPECT_EQ(a.totalImpuesto, Amount("1200"));
    // 300 is above the fee minimum of 120, so it stands as computed.
    EXPECT_EQ(a.totTasa, Amount("300"));
}

// An exemption that fitted when typed (800 of 1000) is checked again at acceptance against the
// amount in force then, 500. The refusal keeps the panel open, so the host's close leaves the
// result empty.
TEST_F(ActPanelTest, ExemptionLeavingANegativeChargeIsRefusedAtAcceptance) {
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "1000");
        Enter(w, W::kActCode, "101");
        host.OnScreen("WVN00I0", ChooseFirstExemption);
        w.UserClick("Btn_eximpuesto");
        // No message appears here, because 800 is still below the amount of 1000.
        Enter(w, W::kActExValor, "800");
        // The amount falls below the exemption after it was typed.
        Enter(w, W::kMOA, "500");
        w.UserClick("Btn_aceptar");
    });
    // The refused acceptance left the panel open until the host closed it, so nothing was handed
    // back.
    EXPECT_EQ(args.result, "");
    ASSERT_FALSE(Messages().empty());
    // Only the last message is compared, so a message raised earlier does not decide the outcome.
    EXPECT_EQ(Messages().back(),
              "La exención del impuesto supera su base imponible o su importe; revise la "
              "exención");
}

// The same entered act is closed four ways: acceptance fills the handed-back act, and each of the
// other closes discards it.
TEST_F(ActPanelTest, AcceptHandsBackTheActAndEveryOtherCloseHandsBackNothing) {
    const auto enterAct = [](W& w) {
        Enter(w, W::kMOA, "1000");
        Enter(w, W::kActCode, "101");
        Enter(w, W::kActObs, "ESC 12");
    };
    ActPanelArgs accepted = Open([&](W& w) {
        enterAct(w);
        w.UserClick("Btn_aceptar");
    });
    ASSERT_EQ(accepted.result, "F");
    const WorkingAct& a = accepted.act;
    EXPECT_EQ(a.actoId, 101);
    EXPECT_EQ(a.actoDetalle, "HIPOTECA");
    EXPECT_EQ(a.actoLineaId, 1);
    EXPECT_EQ(a.actoPorc, Amount("5"));
    EXPECT_EQ(a.moa, Amount("1000"));
    EXPECT_EQ(a.mia, Amount("1000"));
    // 5.00 is raised to the year's minimum, read from act code 900 (250.00).
    EXPECT_EQ(a.totalImpuesto, Amount("250"));
    EXPECT_EQ(a.total, Amount("250"));
    // Act 101 carries no fee, so none is handed back and acceptance needs none.
    EXPECT_EQ(a.tasaId, 0);
    // The line of act 101 bears interest and the deed date, 10/07/2024, lies before today, so the
    // act's interest is above zero.
    EXPECT_EQ(a.alicInteres, 1);
    EXPECT_GT(a.interesesA, Money());
    EXPECT_EQ(a.actoLey, "ESC 12");
    EXPECT_EQ(a.actoNro, Money::fromInt(3));
    EXPECT_EQ(a.decJurId, Money::fromInt(41));
    // No property shares were made, so the valuation flag stays clear.
    EXPECT_EQ(accepted.valuationFlag, 0);

    // The cancel button, Escape and the close box hand back nothing.
    struct Close {
        const char* name;
        std::function<void(W&)> close;
        const char* result;
    } closes[] = {
        {"cancel", [](W& w) { w.UserClick("Btn_cancel"); }, "T"},
        {"escape", [](W& w) { w.UserKey(keys::Escape); }, ""},
        {"close box", [](W&) {}, ""},
    };
    // Every close is tried on a panel holding the same entered act, so the zeros below show that
    // the entries were discarded, not merely never made.
    for (const Close& c : closes) {
        SCOPED_TRACE(c.name);
        ActPanelArgs args = Open([&](W& w) {
            enterAct(w);
            c.close(w);
        });
        EXPECT_EQ(args.result, c.result);
        const WorkingAct& z = args.act;
        // Every field that acceptance fills is zero or empty here, including the act number and
        // declaration id that came in through args.
        EXPECT_EQ(std::tie(z.actoId, z.actoDetalle, z.actoLineaId, z.tasaId, z.actoLey),
                  std::make_tuple(int16_t{0}, std::string(), int16_t{0}, int16_t{0},
                                  std::string()));
        for (Money m : {z.actoPorc, z.moa, z.mia, z.totalImpuesto, z.totTasa, z.total,
                        z.interesesA, z.actoNro, z.decJurId})
            EXPECT_EQ(m, Money());
        EXPECT_EQ(z.alicInteres, 0);
        EXPECT_EQ(args.valuationFlag, 0);
    }
}

// One panel shows both refusals in turn: first no act at all, then act 100, which carries a fee,
// without one. The panel stays open after each refusal, which is why the second click is reached.
TEST_F(ActPanelTest, AcceptNeedsAnActAndItsFee) {
    Open([&](W& w) {
        w.UserClick("Btn_aceptar");
        Enter(w, W::kMOA, "1000");
        Enter(w, W::kActCode, "100");
        w.UserClick("Btn_aceptar");
    });
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Se requiere el ingreso de un impuesto",
                                                    "El Acto requiere una tasa"}));
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "1000");
        Enter(w, W::kActCode, "100");
        Enter(w, W::kFeeCode, "10");
        w.UserClick("Btn_aceptar");
    });
    ASSERT_EQ(args.result, "F");
    EXPECT_EQ(args.act.tasaId, 10);
    EXPECT_EQ(args.act.tasaDetalle, "TASA GENERAL");
    // The fee follows today's year (2024): 3 per mille of 1000, raised to 120.
    EXPECT_EQ(args.act.totTasa, Amount("120"));
    // The total handed back is the act's charge plus the fee's charge.
    EXPECT_EQ(args.act.total, args.act.totalImpuesto + args.act.totTasa);
}

// The act panel keeps its own Enter (it has no default confirm button):
// a fee code that does not exist, typed last, is only taken in, the act is
// not accepted; the click on "Aceptar" then runs the fee's rule and stops.
TEST_F(ActPanelTest, EnterAfterAFeeCodeThatDoesNotExistAcceptsNothing) {
    bool openAfterEnter = false;
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "1000");
        Enter(w, W::kActCode, "100");
        w.UserFocus(W::kFeeCode);
        w.UserType(W::kFeeCode, "99");
        w.UserKey(keys::Enter);
        // Loaded and not DoneEvent together mean the panel is still open after Enter.
        openAfterEnter = w.Loaded() && !w.DoneEvent;
        EXPECT_TRUE(Messages().empty());
        w.UserClick("Btn_aceptar");
        // The failed fee rule keeps the focus on the fee code field.
        EXPECT_EQ(w.FocusedControl(), W::kFeeCode);
        EXPECT_EQ(w.Record().fee.code, 0);
    });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(Messages(), std::vector<std::string>{"La tasa no existe"});
    // No acceptance took place; the result is whatever the host's close leaves.
    EXPECT_NE(args.result, "F");
    EXPECT_EQ(args.act.tasaId, 0);
}

// Opening and cancelling is enough: on opening, the panel writes the year's values into parameters
// row 1, whatever happens afterwards.
TEST_F(ActPanelTest, OpeningRefreshesTheYearlyValuesFromTheReservedCodes) {
    Open([](W& w) { w.UserClick("Btn_cancel"); });
    const auto p = testing::ReadParametersRow(db(), 1);
    // 250 and 120 are the act and fee minimums read from the reserved code 900.
    EXPECT_EQ(p.actoMinimo, Amount("250"));
    EXPECT_EQ(p.tasaMinimo, Amount("120"));
    EXPECT_EQ(p.porcEscribanos, Amount("20"));
    EXPECT_EQ(p.porcEscribanosG, Amount("2.5"));
    EXPECT_EQ(p.exentoMax, Amount("5000000"));
}

TEST_F(ActPanelTest, ListRoadsResetTheComparableAmountAndDefaultTheFeeAct) {
    // The act list offers the procedure type's codes; a cancelled list says so.
    Open([&](W& w) {
        // The cancelling answer covers the act list "WVN0030" should it open; the only message
        // expected is the refusal for a missing amount.
        host.OnScreen("WVN0030", [](Screen& s) { s.UserClick("Btn_cancel"); });
        w.UserClick("Btn_impuesto");
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Debe ingresar el importe de la operación antes de seleccionar el "
                              "impuesto"});
    // The fee list with no act set makes the act 107; MOT takes MOA.
    ActLiquidation after;
    Open([&](W& w) {
        Enter(w, W::kMOA, "2000");
        w.UserFocus(W::kActObs);
        host.OnScreen("WVN00R0", [](Screen& s) {
            // The fee list "WVN00R0" is a prompt whose grid "ctrS9gs" is reached through
            // SubfileScreen; its row 0 is fee 10.
            auto& p = static_cast<PromptScreen&>(s);
            static_cast<SubfileScreen&>(p).UserGridSelect("ctrS9gs", 0);
            s.UserClick("Btn_enter");
        });
        w.UserClick("Btn_tasa");
        after = w.Record();
    });
    EXPECT_EQ(after.act.code, 107);
    EXPECT_EQ(after.fee.code, 10);
    EXPECT_EQ(after.fee.operationAmount, Amount("2000"));
    // 3 per mille of 2000 is 6, which is raised to the fee minimum of 120.
    EXPECT_EQ(after.fee.total, Amount("120"));
}

// --- Shares among properties ---------------------------------------------------

class ActPanelSharesTest : public ActPanelTest {
protected:
    void SetUp() override {
        ActPanelTest::SetUp();
        // Three properties valued at 100000, 200000 and 300000. TickTwo never ticks the second, so
        // no share row names 222222.
        AddProperty(111111, 10, "100000");
        AddProperty(222222, 20, "200000");
        AddProperty(333333, 30, "300000");
    }
    // Ticks the first and the third property, the third at 50 %.
    static void TickTwo(Screen& s) {
        auto& g = static_cast<PropertySelection&>(s);
        // A ticked row with no share typed counts at 100 %, as the first row's stored share of 100
        // shows.
        g.UserGridCheck(PropertySelection::kGrid, 0, PropertySelection::kColSelected, true);
        g.UserGridCheck(PropertySelection::kGrid, 2, PropertySelection::kColSelected, true);
        g.UserGridType(PropertySelection::kGrid, 2, PropertySelection::kColShare, "50");
        s.UserClick("Btn_enter");
    }
};

// The ticked shares set the comparable amount, and acceptance keeps one share row per ticked
// property for act number 3.
TEST_F(ActPanelSharesTest, ActSharedAmongTicketPropertiesKeepsItsShareRows) {
    host.OnScreen("WSELECCIONAINMUEBLES", TickTwo);
    ActLiquidation after;
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "104");
        after = w.Record();
        Enter(w, W::kFeeCode, "10");
        w.UserClick("Btn_aceptar");
    });
    // 100000 + 50 % of 300000.
    EXPECT_EQ(after.act.comparableAmount, Amount("250000"));
    EXPECT_EQ(after.act.taxableAmount, Amount("250000"));
    EXPECT_EQ(after.act.total, Amount("1750"));
    ASSERT_EQ(args.result, "F");
    // A confirmed property grid sets the valuation flag handed back with the act.
    EXPECT_EQ(args.valuationFlag, 1);
    EXPECT_EQ(args.act.mca, Amount("250000"));
    // Each row holds the property id, its share, the act total 1750, act number 3 and act code
    // 104.
    auto q = db().Select(
        "SELECT tmpInmueblesImpPart, tmpInmueblesImpPindiv, tmpInmueblesImpIMP, "
        "tmpInmueblesImpActo, tmpInmueblesImpCod FROM TMPINMUEBLESIMP ORDER BY tmpInmueblesImpId");
    std::vector<std::tuple<Money, Money, Money, int64_t, int64_t>> rows;
    for (; !q->Eof(); q->MoveNext())
        rows.emplace_back(q->Get(0).toMoney(), q->Get(1).toMoney(), q->Get(2).toMoney(),
                          q->Get(3).toInt(), q->Get(4).toInt());
    EXPECT_EQ(rows, (std::vector<std::tuple<Money, Money, Money, int64_t, int64_t>>{
                        {Money::fromInt(111111), Amount("100"), Amount("1750"), 3, 104},
                        {Money::fromInt(333333), Amount("50"), Amount("1750"), 3, 104}}));
    // Only the act was shared and no fee was, so the fee share table stays empty.
    EXPECT_EQ(Count("TMPINMUEBLESTAS"), 0);
}

// After act 104 writes two share rows, each of these endings leaves none: closing without
// acceptance, accepting another act in mode "N", or reaching act 107 without its property grid
// opening.
TEST_F(ActPanelSharesTest, ShareRowsTheActDoesNotUseAreRemoved) {
    struct Case {
        const char* name;
        std::function<void(W&)> finish;
        int64_t taxRows;
        const char* result;
    } cases[] = {
        {"cancelled", [](W& w) { w.UserClick("Btn_cancel"); }, 0, "T"},
        {"escape", [](W& w) { w.UserKey(keys::Escape); }, 0, ""},
        {"close box", [](W&) {}, 0, ""},
        // Another act in compare mode "N" replaces the shared one.
        {"act changed",
         [](W& w) {
             Enter(w, W::kActCode, "101");
             w.UserClick("Btn_aceptar");
         },
         0, "F"},
        // A refused code, then the fee list makes the act 107 without its
        // grid opening: the rows of act 104 are not act 107's.
        {"act replaced without its grid",
         [this](W& w) {
             // The refused code leaves no act, which lets the fee list set act 107, as the
             // list-roads test above shows.
             Enter(w, W::kActCode, "950");
             host.OnScreen("WVN00R0", [](Screen& s) {
                 static_cast<SubfileScreen&>(s).UserGridSelect("ctrS9gs", 0);
                 s.UserClick("Btn_enter");
             });
             w.UserClick("Btn_tasa");
             EXPECT_EQ(w.Record().act.code, 107);
             w.UserClick("Btn_aceptar");
         },
         0, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registered again on each pass, since a handler answers only one opening.
        host.OnScreen("WSELECCIONAINMUEBLES", TickTwo);
        const ActPanelArgs args = Open([&](W& w) {
            Enter(w, W::kMOA, "100000");
            Enter(w, W::kActCode, "104");
            // Two rows, one per ticked property, exist before the case's ending runs.
            EXPECT_EQ(Count("TMPINMUEBLESIMP"), 2);
            c.finish(w);
        });
        EXPECT_EQ(args.result, c.result);
        EXPECT_EQ(Count("TMPINMUEBLESIMP"), c.taxRows);
    }
}

TEST_F(ActPanelSharesTest, AGridClosedWithoutConfirmingLeavesNoEarlierSelection) {
    // Act 104 is shared, then act 105 (mode "H") takes its place and its grid
    // is closed: the act has no selection, so the rows written for 104 go.
    host.OnScreen("WSELECCIONAINMUEBLES", TickTwo);
    // Queued behind TickTwo, so the first grid opening (act 104) is confirmed and the second (act
    // 105) is cancelled.
    host.OnScreen("WSELECCIONAINMUEBLES", [](Screen& s) { s.UserClick("Btn_cancel"); });
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "104");
        EXPECT_EQ(Count("TMPINMUEBLESIMP"), 2);
        Enter(w, W::kActCode, "105");
        w.UserClick("Btn_aceptar");
    });
    ASSERT_EQ(args.result, "F");
    EXPECT_EQ(args.act.actoId, 105);
    // Mode "H" leaves a comparable amount of 0 once its grid is closed without confirming.
    EXPECT_EQ(args.act.mca, Money());
    EXPECT_EQ(Count("TMPINMUEBLESIMP"), 0);
}

TEST_F(ActPanelSharesTest, TheFeeOfAnActWithoutFeeGivesNoValuationFlag) {
    testing::AddFee(db(), 12, "TASA INMUEBLES", "V");
    testing::AddFeeLine(db(), 12, 1, Ymd(2024, 1, 1), Amount("1"), Money());
    // A fee shared among the properties, then an act without fee in mode
    // "N": the fee is gone, and with it its special valuation.
    host.OnScreen("WSELECCIONAINMUEBLES", TickTwo);
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "100");
        Enter(w, W::kFeeCode, "12");
        // Fee 12 is in mode "V", so entering it opens the property grid, and TickTwo writes two
        // fee share rows.
        EXPECT_EQ(Count("TMPINMUEBLESTAS"), 2);
        Enter(w, W::kActCode, "101");
        w.UserClick("Btn_aceptar");
    });
    ASSERT_EQ(args.result, "F");
    // No fee reaches the handed-back act, even though fee 12 had been accepted for act 100.
    EXPECT_EQ(args.act.tasaId, 0);
    EXPECT_EQ(args.valuationFlag, 0);
    EXPECT_EQ(Count("TMPINMUEBLESTAS"), 0);
}

// With no properties at all, act 104 cannot be shared: the panel shows why and closes itself,
// while the script still runs to its end.
TEST_F(ActPanelSharesTest, SharedActWithoutPropertiesClosesThePanel) {
    db().Execute("DELETE FROM TMPINMUEBLES");
    bool reached = false;
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "104");
        // Reached after the panel has shut itself from within the code's exit rule.
        reached = true;
    });
    EXPECT_TRUE(reached);
    // The self-close hands back nothing, just as Escape does.
    EXPECT_EQ(args.result, "");
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "El impuesto que intenta cargar requiere al menos un inmueble, por "
                              "favor, ingrese un inmueble desde la escritura y luego intente "
                              "cargar el impuesto nuevamente"});
    // Empty because the panel closed on its own and the host never had to close it.
    EXPECT_EQ(host.closedByHost, std::vector<std::string>{});
}

// --- The single-dwelling act ----------------------------------------------------

class SingleDwellingTest : public ActPanelTest {
protected:
    void SetUp() override {
        ActPanelTest::SetUp();
        // Names act 120 as the single-dwelling act in the parameters; a code of 0 there means no
        // act is one.
        SetSingleDwellingCode(120);
    }
};

// The assistant's result replaces the act's own liquidation: the act total of 2400 is the whole
// total, and fee 30 comes back with no amount and no interest.
TEST_F(SingleDwellingTest, AssistantAcceptedGivesTheActItsTotalAndTheFeeNothing) {
    host.OnScreen("WCARGAVUNICA", [](Screen& s) {
        s.UserFocus(SingleDwellingDialog::kLoan);
        s.UserType(SingleDwellingDialog::kLoan, "60000");
        s.UserClick("Btn_enter");
    });
    bool assistantEnabled = false;
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "120");
        // The assistant button is enabled once the single-dwelling code has been taken in.
        assistantEnabled = w.Enabled("Btn_vunica");
        w.UserClick("Btn_vunica");
        w.UserClick("Btn_aceptar");
    });
    EXPECT_TRUE(assistantEnabled);
    ASSERT_FALSE(Messages().empty());
    // rfind from position 0 checks that the first message starts with this text.
    EXPECT_EQ(Messages().front().rfind("Se ha activado el asistente de cálculo", 0), 0u);
    ASSERT_EQ(args.result, "F");
    EXPECT_EQ(args.act.actoId, 120);
    EXPECT_EQ(args.act.totalImpuesto, Amount("2400"));
    EXPECT_EQ(args.act.tasaId, 30);
    EXPECT_EQ(args.act.totTasa, Money());
    EXPECT_EQ(args.act.interesesT, Money());
    EXPECT_EQ(args.act.total, Amount("2400"));
    // Interest on the assistant's total (the line bears interest).
    EXPECT_GT(args.act.interesesA, Money());
}

TEST_F(SingleDwellingTest, TheAssistantsFeeKeepsNoSharesOfTheFeeItReplaced) {
    // A single-dwelling act that carries a fee; the fee typed first is shared
    // among the properties, then the assistant sets fee 30.
    testing::AddAct(db(), 130, "VIVIENDA UNICA CON TASA", 1, "N");
    // Act 130 carries a fee (fourth argument 1), so fee 12 can be typed for it before the
    // assistant runs.
    testing::AddActLine(db(), 130, 1, Ymd(2024, 1, 1), Amount("20"), Money());
    SetSingleDwellingCode(130);
    testing::AddFee(db(), 12, "TASA INMUEBLES", "V");
    testing::AddFeeLine(db(), 12, 1, Ymd(2024, 1, 1), Amount("1"), Money());
    testing::AddFee(db(), 30, "TASA VIVIENDA UNICA", "N");
    testing::AddFeeLine(db(), 30, 1, Ymd(2024, 1, 1), Amount("1"), Money());
    AddProperty(111111, 10, "100000");
    host.OnScreen("WSELECCIONAINMUEBLES", [](Screen& s) {
        auto& g = static_cast<PropertySelection&>(s);
        g.UserGridCheck(PropertySelection::kGrid, 0, PropertySelection::kColSelected, true);
        s.UserClick("Btn_enter");
    });
    // Confirming the assistant without typing a loan still sets fee 30 and removes the share row
    // of fee 12.
    host.OnScreen("WCARGAVUNICA", [](Screen& s) { s.UserClick("Btn_enter"); });
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        Enter(w, W::kActCode, "130");
        Enter(w, W::kFeeCode, "12");
        // Only the first property is ticked here, so there is one row.
        EXPECT_EQ(Count("TMPINMUEBLESTAS"), 1);
        w.UserClick("Btn_vunica");
        w.UserClick("Btn_aceptar");
    });
    ASSERT_EQ(args.result, "F");
    EXPECT_EQ(args.act.tasaId, 30);
    EXPECT_EQ(args.valuationFlag, 0);
    EXPECT_EQ(Count("TMPINMUEBLESTAS"), 0);
}

TEST_F(SingleDwellingTest, CancelledAssistantLeavesTheActAsItWas) {
    for (const char* how : {"cancel", "escape"}) {
        SCOPED_TRACE(how);
        host.OnScreen("WCARGAVUNICA", [how](Screen& s) {
            s.UserFocus(SingleDwellingDialog::kLoan);
            s.UserType(SingleDwellingDialog::kLoan, "60000");
            s.UserFocus(SingleDwellingDialog::kLoan);
            // Both ways of leaving the assistant are tried, and neither may change the total or
            // the fixed amount computed from the typed code.
            if (std::string(how) == "cancel") s.UserClick("Btn_cancel");
            else s.UserKey(keys::Escape);
        });
        ActLiquidation before, after;
        Open([&](W& w) {
            Enter(w, W::kMOA, "100000");
            Enter(w, W::kActCode, "120");
            before = w.Record();
            w.UserClick("Btn_vunica");
            after = w.Record();
        });
        // The typed code ran the liquidation: 20 per mille of 100000.
        EXPECT_EQ(before.act.total, Amount("2000"));
        EXPECT_EQ(after.act.total, before.act.total);
        EXPECT_EQ(after.act.fixed, before.act.fixed);
    }
}

TEST_F(SingleDwellingTest, ChosenFromTheListItIsLiquidatedAtAcceptance) {
    host.OnScreen("WVN0030", [](Screen& s) {
        // The filter narrows the act list, and confirming it yields act 120, as the check after
        // the script shows.
        s.UserType(ActPrompt::kFilter, "VIVIENDA");
        s.UserClick("Btn_enter");
    });
    ActLiquidation chosen;
    ActPanelArgs args = Open([&](W& w) {
        Enter(w, W::kMOA, "100000");
        w.UserClick("Btn_impuesto");
        chosen = w.Record();
        w.UserClick("Btn_aceptar");
    });
    EXPECT_EQ(chosen.act.code, 120);
    EXPECT_EQ(chosen.act.total, Money());  // no liquidation on the list road
    ASSERT_EQ(args.result, "F");
    // At acceptance the act is liquidated at 20 per mille of 100000.
    EXPECT_EQ(args.act.totalImpuesto, Amount("2000"));
}

TEST_F(SingleDwellingTest, ACodeOfZeroInTheParametersMeansNone) {
    SetSingleDwellingCode(0);
    // The act list is cancelled, so no act is chosen, and the buttons are read in that state.
    host.OnScreen("WVN0030", [](Screen& s) { s.UserClick("Btn_cancel"); });
    bool assistant = true, exemptionList = false;
    Open([&](W& w) {
        w.UserClick("Btn_impuesto");
        assistant = w.Enabled("Btn_vunica");
        exemptionList = w.Enabled("Btn_eximpuesto");
    });
    EXPECT_FALSE(assistant);
    EXPECT_TRUE(exemptionList);
}

TEST_F(SingleDwellingTest, AnotherTypedActGivesBackTheListsTheSingleDwellingActDisabled) {
    host.OnScreen("WVN0030", [](Screen& s) {
        s.UserType(ActPrompt::kFilter, "VIVIENDA");
        s.UserClick("Btn_enter");
    });
    bool disabled = true, enabledAgain = false;
    Open([&](W& w) {
        Enter(w, W::kMOA, "1000");
        w.UserClick("Btn_impuesto");
        // A single-dwelling act chosen from the list disables the fee and exemption lists and
        // enables the assistant. Typing act 101 afterwards reverses all three.
        disabled = !w.Enabled("Btn_tasa") && !w.Enabled("Btn_eximpuesto") && w.Enabled("Btn_vunica");
        Enter(w, W::kActCode, "101");
        enabledAgain = w.Enabled("Btn_tasa") && w.Enabled("Btn_eximpuesto") && !w.Enabled("Btn_vunica");
    });
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(enabledAgain);
}

}  // namespace
}  // namespace kodavi
