// Declarations saved through the deed panel and written into the export
// file: what the authority receives is what the deed holds when it is saved
// (the special-valuation flag, the foreign agent).
#include <regex>

#include "deeds/deed_panel_fixture.h"
#include "export/export_file.h"

namespace kodavi::deed_panel {
namespace {

class DeedPanelExport : public DeedPanelTest {
public:
    DeedPanelExport() {
        // Compare modes as the rate tables give them: act 104 and fee 12
        // carry the special valuation, act 100 and fee 10 do not.
        testing::AddAct(db(), 100, "COMPRAVENTA", 1, "C");
        testing::AddAct(db(), 104, "DONACION", 1, "V");
        testing::AddFee(db(), 10, "TASA GENERAL", "N");
        testing::AddFee(db(), 12, "TASA VALUADA", "V");
    }

    // Every act gets the same amounts (100 and 10), and only the fee is overridden. This lets the
    // special valuation come either from the act code (104) or from the fee code (12).
    static WorkingAct ActWithFee(int16_t code, int16_t fee) {
        WorkingAct a = Act(code, M(100), M(10), 0, 0);
        a.tasaId = fee;
        return a;
    }

    // Starts a deed on the open panel: number, date, seller and buyer.
    void StartDeed(Screen& s, const std::string& number) {
        // The seller and buyer are queued first so that the two Btn_contratantemas clicks below
        // have a contractant each to add.
        QueueSellerAndBuyer();
        // Passing W::kDeedDate as the next control moves the focus on after the number is typed,
        // so the date is entered in its own field.
        Enter(s, W::kNumber, number, W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
    }
    void AddAct(Screen& s, WorkingAct act, const std::string& cancel = "F") {
        // The act is queued in the fixture's `acts` before the add button is clicked, and the
        // click takes it from there. A cancel of "T" marks the act cancelled, and the default "F"
        // does not.
        acts.push_back({.cancel = cancel, .act = act, .valuation = 1});
        s.UserClick("Btn_impuestomas");
    }

    int64_t Stored(Money key, const std::string& field) {
        auto q = db().Select("SELECT " + field + " FROM DECJURESCRIBANOSSELLOS "
                             "WHERE DecJurEscribanosSellosid = ?",
                             {Value(static_cast<long long>(key.raw() / Money::kScale))});
        // A missing row gives -1, which keeps it apart from a stored flag of 0.
        return q->Eof() ? -1 : q->Get(0).toInt();
    }

    // Ticks every stored declaration, exports them and gives each one's
    // value of `element`, in the file's order.
    std::vector<std::string> Exported(const std::string& element) {
        db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 1");
        const std::string path = folder_.path().string() + "/export.xml";
        int16_t written = 0, year = 0, month = 0;
        export_file::Execute(db(), path, "", written, 1, year, month);
        // Whatever the number of ticked declarations, `written` is expected to come back as 1.
        EXPECT_EQ(written, 1);
        const std::string text = testing::ReadFile(path);
        std::vector<std::string> values;
        // The capture takes everything between the element's opening and closing tags except a
        // '<'. An empty element therefore gives "", as the foreign-agent name of a non-foreign
        // deed does.
        const std::regex re("<" + element + ">([^<]*)</" + element + ">");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re);
             it != std::sregex_iterator(); ++it)
            values.push_back((*it)[1].str());
        return values;
    }

private:
    // Holds export.xml. Every call to Exported writes to the same path, so each call reads only
    // its own export.
    testing::TempDir folder_;
};

TEST_F(DeedPanelExport, TheValuationFlagFollowsTheActsTheDeedHoldsWhenSaved) {
    // Each case is a sequence of act additions on one deed, paired with the
    // DecJurEscribanosSellosVanInm value that the saved deed must hold.
    struct Case {
        const char* name;
        std::function<void(DeedPanelExport&, Screen&)> acts;
        int64_t flag;
    } cases[] = {
        {"a \"V\" act", [](DeedPanelExport& t, Screen& s) { t.AddAct(s, ActWithFee(104, 10)); },
         1},
        {"a \"V\" act deleted, another added",
         [](DeedPanelExport& t, Screen& s) {
             t.AddAct(s, ActWithFee(104, 10));
             s.UserClick("Btn_impuestomenos");
             // The "V" act has been deleted before the save, so the flag is 0: it follows the acts
             // held at save time, not every act ever added.
             t.AddAct(s, ActWithFee(100, 10));
         },
         0},
        {"a \"V\" act, then another",
         [](DeedPanelExport& t, Screen& s) {
             t.AddAct(s, ActWithFee(104, 10));
             t.AddAct(s, ActWithFee(100, 10));
         },
         1},
        {"an act with a \"V\" fee",
         [](DeedPanelExport& t, Screen& s) { t.AddAct(s, ActWithFee(100, 12)); }, 1},
        {"a cancelled \"V\" act, then another",
         [](DeedPanelExport& t, Screen& s) {
             // A cancelled "V" act does not count, so the flag depends on the later act with fee
             // 10, which has no special valuation.
             t.AddAct(s, ActWithFee(104, 10), "T");
             t.AddAct(s, ActWithFee(100, 10));
         },
         0},
    };
    std::vector<std::string> expected;
    // Each case saves its own deed, numbered 10, 11 and so on, so the five declarations stay apart
    // in the table and in the export.
    int number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is recreated per case, so each panel opening runs only this case's script.
        testing::ScriptedHost host;
        host.OnScreen("WESCRITURAS", [&](Screen& s) {
            StartDeed(s, std::to_string(number++));
            c.acts(*this, s);
            s.UserClick("Btn_enter");
        });
        // OpenNewDeed runs the panel with the script above. A zero key means nothing was saved.
        const Money key = OpenNewDeed();
        ASSERT_FALSE(key.isZero());
        EXPECT_EQ(Stored(key, "DecJurEscribanosSellosVanInm"), c.flag);
        // The expected flags are collected in case order (1, 0, 1, 1, 0), which the export is
        // expected to reproduce as its file order.
        expected.push_back(std::to_string(c.flag));
    }
    EXPECT_EQ(Exported("DecJurEscribanosSellosVanInm"), expected);
}

TEST_F(DeedPanelExport, NewAfterADeedStartsFromTheActsOfTheNextOne) {
    testing::ScriptedHost host;
    Money first, second, third, bis;
    host.OnScreen("WESCRITURAS", [&](Screen& s) {
        // A foreign deed with a "V" act.
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Escritura Foranea");
        s.UserFocus(W::kForeign);
        s.UserType(W::kForeign, "ESCRIBANO 2");
        s.UserFocus(W::kObservation);
        StartDeed(s, "20");
        AddAct(s, ActWithFee(104, 10));
        s.UserClick("Btn_enter");
        // Read right after Btn_enter, DeclarationId is the key of the deed just saved.
        first = Panel(s).DeclarationId();

        // "Nuevo": a deed of type 1 with an act without special valuation.
        // The foreign agent stays on the panel, hidden.
        s.UserClick("Btn_nuevo");
        // After "Nuevo", agent 2 (typed as "ESCRIBANO 2" above) is still in the header even though
        // the new type hides the field.
        EXPECT_EQ(Panel(s).Header().agenteForaneo, Money::fromInt(2));
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Escritura");
        s.UserFocus(W::kObservation);
        EXPECT_FALSE(s.Visible(W::kForeign));
        StartDeed(s, "21");
        AddAct(s, ActWithFee(100, 10));
        s.UserClick("Btn_enter");
        second = Panel(s).DeclarationId();

        // "Nuevo" again: a certification, then back to a foreign deed,
        // which finds its agent still chosen.
        s.UserClick("Btn_nuevo");
        s.UserFocus(W::kType);
        // This type takes book, folio and a certification date instead of a deed number, so it is
        // entered by hand rather than through StartDeed.
        s.UserType(W::kType, "Otros Trámites");
        s.UserFocus(W::kObservation);
        QueueSellerAndBuyer();
        Enter(s, W::kBook, "12", W::kFolio);
        Enter(s, W::kFolio, "3", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024", W::kCertDate);
        Enter(s, W::kCertDate, "01/03/2024");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        // Act 201 has no rate row in this fixture, and fee 10 is "N", so this deed's flag is
        // expected to be 0.
        AddAct(s, ActWithFee(201, 10));
        s.UserClick("Btn_enter");
        third = Panel(s).DeclarationId();

        // "Nuevo" again: a Bis deed, the foreign agent still on the panel.
        s.UserClick("Btn_nuevo");
        EXPECT_EQ(Panel(s).Header().agenteForaneo, Money::fromInt(2));
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Bis");
        s.UserFocus(W::kObservation);
        EXPECT_FALSE(s.Visible(W::kForeign));
        StartDeed(s, "22");
        AddAct(s, ActWithFee(100, 10));
        s.UserClick("Btn_enter");
        bis = Panel(s).DeclarationId();

        // This last deed is never saved. It only checks that switching back to a foreign deed
        // shows the field with agent 2 still chosen.
        s.UserClick("Btn_nuevo");
        s.UserFocus(W::kType);
        s.UserType(W::kType, "Escritura Foranea");
        s.UserFocus(W::kObservation);
        EXPECT_TRUE(s.Visible(W::kForeign));
        EXPECT_EQ(Panel(s).Header().agenteForaneo, Money::fromInt(2));
    });
    // The whole script runs inside this one panel opening, and the four keys are filled in as it
    // goes.
    OpenNewDeed();
    ASSERT_FALSE(first.isZero());
    ASSERT_FALSE(second.isZero());
    ASSERT_FALSE(third.isZero());
    ASSERT_FALSE(bis.isZero());
    EXPECT_EQ(Stored(first, "DecJurEscribanosSellosVanInm"), 1);
    EXPECT_EQ(Stored(second, "DecJurEscribanosSellosVanInm"), 0);
    EXPECT_EQ(Stored(third, "DecJurEscribanosSellosVanInm"), 0);
    EXPECT_EQ(Stored(bis, "DecJurEscribanosSellosVanInm"), 0);
    EXPECT_EQ(Stored(bis, "DecJurEscribanosSellosTipoTr"), 4);
    // Only the foreign deed keeps its foreign agent.
    EXPECT_EQ(Stored(first, "StAgenteForaneoId"), 2);
    // The header still held agent 2 when these deeds were saved, yet they store 0: only a foreign
    // deed writes its agent.
    EXPECT_EQ(Stored(second, "StAgenteForaneoId"), 0);
    EXPECT_EQ(Stored(third, "StAgenteForaneoId"), 0);
    EXPECT_EQ(Stored(bis, "StAgenteForaneoId"), 0);
    // The export follows save order, with the foreign deed first. The non-foreign deeds export an
    // empty agent name and a CUIT of "0".
    EXPECT_EQ(Exported("StAgenteForaneoNombre"),
              (std::vector<std::string>{"ESCRIBANO 2", "", "", ""}));
    EXPECT_EQ(Exported("StAgenteForaneoCUIT"),
              (std::vector<std::string>{"20111111112", "0", "0", "0"}));
    EXPECT_EQ(Exported("DecJurEscribanosSellosVanInm"),
              (std::vector<std::string>{"1", "0", "0", "0"}));
}

}  // namespace
}  // namespace kodavi::deed_panel
