// The browsing record entry through the scripted host: it opens on the first
// row, walks the rows, switches between update and insert by the key typed,
// stays open after every write, and after a delete shows a neighbour.
#include <gtest/gtest.h>

#include <optional>

#include "grid_fixtures.h"
#include "runtime/screens/browsing_entry.h"

namespace kodavi {
namespace {

using testing::SampleDatabase;
using testing::StatusHost;

// The five navigation buttons follow the entry view's controls at tab indices 10 to 14, so
// Btn_first gets 10 and Btn_select gets 14.
ViewDef BrowsingView(const std::string& caption, bool withAmount) {
    ViewDef v = testing::EntryView(caption, withAmount);
    int tab = 10;
    for (const char* b : {"Btn_first", "Btn_previous", "Btn_next", "Btn_last", "Btn_select"})
        v.controls.push_back({.name = b, .kind = ControlKind::Button, .tabIndex = tab++});
    return v;
}

// Headings under a typed key, browsed.
class TRUBRONAV : public BrowsingEntryScreen {
public:
    // edtVNA1 holds the key RubCod, and the tests read the shown key back through Var(1).
    TRUBRONAV()
        : BrowsingEntryScreen("TRUBRONAV", "RUBRO",
                              {{"edtVNA1", "RubCod"}, {"edtVNA2", "RubDesc"}, {"edtVNA3", "RubMonto"}}) {}
    const ViewDef& View() const override {
        static const ViewDef v = BrowsingView("Rubros", true);
        return v;
    }
    int16_t VNObjDsp() { return BrowseCall(); }
    // When it is empty, SelectKey returns nullopt.
    std::optional<int> selectAnswer;  // what the prompt returns

protected:
    Database& Data() override { return *testing::SampleDb(); }
    // In the first test, an answer of 3 shows row 3, 0 shows the first row, and 99 leaves row 1
    // shown, since no row is at or after it.
    std::optional<Value> SelectKey() override {
        if (!selectAnswer) return std::nullopt;
        return Value(*selectAnswer);
    }
};

// Zones: the database assigns the key.
class TZONANAV : public BrowsingEntryScreen {
public:
    // It has no SelectKey override and no amount field. The tests show that ZonCod values come
    // from the database.
    TZONANAV() : BrowsingEntryScreen("TZONANAV", "ZONA", {{"edtVNA1", "ZonCod"}, {"edtVNA2", "ZonDesc"}}) {}
    const ViewDef& View() const override {
        static const ViewDef v = BrowsingView("Zonas", false);
        return v;
    }
    int16_t VNObjDsp() { return BrowseCall(); }

protected:
    Database& Data() override { return *testing::SampleDb(); }
};

class BrowsingEntryTest : public ::testing::Test {
protected:
    // SampleDb is the shared pointer both screens' Data() read. It is cleared in TearDown so no
    // screen reaches a destroyed database.
    void SetUp() override { testing::SampleDb() = &sample.db(); }
    void TearDown() override { testing::SampleDb() = nullptr; }
    // Types a key and moves on to the description, which validates the key.
    static void TypeKey(Screen& s, const std::string& key) {
        s.UserFocus("edtVNA1");
        s.UserType("edtVNA1", key);
        s.UserFocus("edtVNA2");
    }
    // AddRubros(n) stores keys 1 to n with descriptions such as "Rubro 0001".
    SampleDatabase sample;
    StatusHost host;
};

TEST_F(BrowsingEntryTest, OpensOnTheFirstRowAndWalksTheRowsWithTheButtonsCommandsAndPrompt) {
    sample.AddRubros(5);
    host.OnScreen("TRUBRONAV", [&](Screen& s) {
        auto& t = static_cast<TRUBRONAV&>(s);
        EXPECT_EQ(t.Var(1).toInt(), 1);
        EXPECT_EQ(s.Text("edtVNA2"), "Rubro 0001");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_TRUE(s.Enabled("Btn_delete"));
        EXPECT_EQ(s.FocusedControl(), "edtVNA1");
        struct Step {
            std::function<void()> act;
            int shown;
        };
        // VNMoveMnu codes, as these steps use them: 0 is previous, 1 next, 2 first, 3 last and 5
        // the select prompt. The delete test also uses 6 to delete.
        const Step steps[] = {
            {[&] { s.UserClick("Btn_next"); }, 2},
            {[&] { s.UserClick("Btn_last"); }, 5},
            {[&] { s.UserClick("Btn_next"); }, 5},  // past the end: unchanged
            {[&] { s.UserClick("Btn_previous"); }, 4},
            {[&] { s.UserClick("Btn_first"); }, 1},
            {[&] { s.UserClick("Btn_previous"); }, 1},
            {[&] { s.VNMoveMnu(3); }, 5},  // last
            {[&] { s.VNMoveMnu(0); }, 4},  // previous
            {[&] { s.VNMoveMnu(2); }, 1},  // first
            {[&] { s.VNMoveMnu(1); }, 2},  // next
            {[&] { t.selectAnswer = 3; s.UserClick("Btn_select"); }, 3},
            {[&] { t.selectAnswer = 0; s.VNMoveMnu(5); }, 1},  // a cancelled prompt: the first row
            {[&] { t.selectAnswer = 99; s.UserClick("Btn_select"); }, 1},  // nothing at or after it
        };
        // Each step checks that the shown variable, the key field and update mode all agree.
        for (const Step& st : steps) {
            st.act();
            EXPECT_EQ(t.Var(1).toInt(), st.shown);
            EXPECT_EQ(s.Text("edtVNA1"), std::to_string(st.shown));
            EXPECT_TRUE(t.Vn_mode == Mode::Update);
        }
        EXPECT_TRUE(s.Loaded());
    });
    ScreenInstance<TRUBRONAV>().VNObjDsp();
    // Once the handler returns, the host closes the screen, and that is recorded as the only
    // closed screen.
    EXPECT_EQ(host.closedByHost, std::vector<std::string>{"TRUBRONAV"});
}

TEST_F(BrowsingEntryTest, AStoredKeyLoadsItsRowInUpdateANewOneStartsAnInsertAndTheScreenStaysOpen) {
    sample.AddRubros(3);
    host.OnScreen("TRUBRONAV", [&](Screen& s) {
        auto& t = static_cast<TRUBRONAV&>(s);
        // Key 3 exists, so leaving the key field loads its row in update mode.
        TypeKey(s, "3");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_EQ(s.Text("edtVNA2"), "Rubro 0003");
        s.UserType("edtVNA2", "Tercero");
        s.UserClick("Btn_enter");
        EXPECT_EQ(sample.RubroDesc(3), "Tercero");
        EXPECT_TRUE(s.Loaded());
        EXPECT_TRUE(host.ShowedDone());
        EXPECT_TRUE(t.Vn_mode == Mode::Update);  // the row stays shown
        EXPECT_EQ(s.Text("edtVNA2"), "Tercero");
        EXPECT_EQ(s.FocusedControl(), "edtVNA1");

        // Key 9 is not stored, so the screen switches to insert with a blank description and
        // delete disabled.
        TypeKey(s, "9");
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        EXPECT_EQ(s.Text("edtVNA2"), "");
        EXPECT_FALSE(s.Enabled("Btn_delete"));
        s.UserType("edtVNA2", "Noveno");
        s.UserClick("Btn_enter");
        EXPECT_EQ(sample.RubroDesc(9), "Noveno");
        // Blank for the next row, still inserting.
        EXPECT_TRUE(s.Loaded());
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        // After an insert, the key variable goes back to 0 for the next new row.
        EXPECT_EQ(t.Var(1).toInt(), 0);
        EXPECT_EQ(s.Text("edtVNA2"), "");

        // A key typed and confirmed at once: the confirm follows the mode the
        // key's validation chose.
        s.UserFocus("edtVNA1");
        s.UserType("edtVNA1", "2");
        // Enter pressed in the key field first runs the key's validation, which loads row 2 in
        // update; the confirm then rewrites it unchanged, with no message.
        s.UserKey(keys::Enter);
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_EQ(s.Text("edtVNA2"), "Rubro 0002");
        EXPECT_TRUE(host.messages.empty());
    });
    ScreenInstance<TRUBRONAV>().VNObjDsp();
    // The count is 4: three rows from AddRubros plus 9, while 3 was only updated.
    EXPECT_EQ(sample.Count("RUBRO"), 4);
}

TEST_F(BrowsingEntryTest, AnAssignedKeyIsNeverTheTypedOneAndAnEmptyTableOpensInInsert) {
    host.OnScreen("TZONANAV", [&](Screen& s) {
        auto& t = static_cast<TZONANAV&>(s);
        // With no rows in ZONA, the screen opens in insert with the key editable and delete
        // disabled.
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        EXPECT_FALSE(s.Locked("edtVNA1"));
        EXPECT_FALSE(s.Enabled("Btn_delete"));
        s.UserFocus("edtVNA2");
        s.UserType("edtVNA2", "Norte");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        EXPECT_EQ(s.Text("edtVNA2"), "");

        // Typing 999 does not keep that key: the last row turns out to be 2.
        TypeKey(s, "999");
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        s.UserType("edtVNA2", "Sur");
        s.UserClick("Btn_enter");

        s.UserClick("Btn_last");
        EXPECT_EQ(t.Var(1).toInt(), 2);
        EXPECT_EQ(s.Text("edtVNA2"), "Sur");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
    });
    ScreenInstance<TZONANAV>().VNObjDsp();
    auto q = sample.db().Select("SELECT ZonCod, ZonDesc FROM ZONA ORDER BY ZonCod");
    std::vector<std::pair<int64_t, std::string>> rows;
    for (; !q->Eof(); q->MoveNext()) rows.emplace_back(q->Get(0).toInt(), q->Get(1).toText());
    EXPECT_EQ(rows, (std::vector<std::pair<int64_t, std::string>>{{1, "Norte"}, {2, "Sur"}}));
}

TEST_F(BrowsingEntryTest, DeletingShowsTheNextRowElseThePreviousElseABlankInsert) {
    sample.AddRubros(3);
    host.OnScreen("TRUBRONAV", [&](Screen& s) {
        auto& t = static_cast<TRUBRONAV&>(s);
        s.UserClick("Btn_next");
        // Answers are queued before the click, because the delete's confirmation box consumes them
        // in order.
        host.answers.push_back(MsgAnswer::No);
        s.UserClick("Btn_delete");  // declined: the row stays in update
        EXPECT_EQ(sample.Count("RUBRO"), 3);
        EXPECT_TRUE(s.Loaded());
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_EQ(t.Var(1).toInt(), 2);
        EXPECT_FALSE(s.Locked("edtVNA1"));

        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_delete");
        EXPECT_EQ(sample.RubroDesc(2), "<ninguno>");
        // Deleting row 2 shows row 3, the next one.
        EXPECT_EQ(t.Var(1).toInt(), 3);  // the next one
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_TRUE(s.Enabled("Btn_delete"));
        EXPECT_FALSE(s.Locked("edtVNA1"));

        host.answers.push_back(MsgAnswer::Yes);
        // Menu code 6 deletes the shown row 3; with no row after it, row 1 is shown.
        s.VNMoveMnu(6);
        EXPECT_EQ(t.Var(1).toInt(), 1);  // none after it: the previous one

        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_delete");
        EXPECT_EQ(sample.Count("RUBRO"), 0);
        // Deleting the last row in the table leaves a blank insert.
        EXPECT_TRUE(t.Vn_mode == Mode::Insert);
        EXPECT_EQ(t.Var(1).toInt(), 0);
        EXPECT_EQ(s.Text("edtVNA2"), "");
        EXPECT_FALSE(s.Enabled("Btn_delete"));
        EXPECT_TRUE(s.Loaded());
    });
    ScreenInstance<TRUBRONAV>().VNObjDsp();
    // The confirmation was asked all four times, including the declined one.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>(4, "Realmente desea eliminar estos datos?"));
}

TEST_F(BrowsingEntryTest, ARowChangedByAnotherProgramIsNotOverwrittenAndIsShownAgain) {
    sample.AddRubros(2);
    host.OnScreen("TRUBRONAV", [&](Screen& s) {
        auto& t = static_cast<TRUBRONAV&>(s);
        TypeKey(s, "2");
        // Other returns a second connection, so the change below happens outside the screen after
        // row 2 was loaded.
        auto other = sample.Other();
        other->Execute("UPDATE RUBRO SET RubDesc = 'Ajeno' WHERE RubCod = 2");
        s.UserType("edtVNA2", "Mio");
        s.UserClick("Btn_enter");
        // The write is refused and the other connection's text stays in the table.
        EXPECT_EQ(sample.RubroDesc(2), "Ajeno");
        ASSERT_EQ(host.MessageTexts(), std::vector<std::string>{"RUBRO fue modificada."});
        // The next confirm validates the key again and starts from the stored row.
        s.UserClick("Btn_enter");
        EXPECT_EQ(s.Text("edtVNA2"), "Ajeno");
        EXPECT_EQ(sample.RubroDesc(2), "Ajeno");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_TRUE(s.Loaded());

        // A delete that meets the same change deletes nothing and leaves update.
        other->Execute("UPDATE RUBRO SET RubDesc = 'Otro' WHERE RubCod = 2");
        host.answers.push_back(MsgAnswer::Yes);
        s.UserClick("Btn_delete");
        EXPECT_EQ(sample.RubroDesc(2), "Otro");
        EXPECT_TRUE(t.Vn_mode == Mode::Update);
        EXPECT_FALSE(s.Locked("edtVNA1"));
    });
    ScreenInstance<TRUBRONAV>().VNObjDsp();
}

}  // namespace
}  // namespace kodavi
