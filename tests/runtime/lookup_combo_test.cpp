// The lookup combo: keys behind the texts of a combo or list box.
#include <gtest/gtest.h>

#include "grid_fixtures.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {
namespace {

using testing::SampleDatabase;
using testing::StatusHost;

// A panel with one combo box, one list box and one text box; it counts the calls to its user
// handlers so tests can check that the combo's own changes run none of them.
class TCOMBO : public Screen {
public:
    TCOMBO() : Screen("TCOMBO", ScreenKind::Panel) {}
    const ViewDef& View() const override {
        // The view is built once, on first use, and the same object is returned on every call.
        static const ViewDef v = [] {
            ViewDef d;
            d.width = 4000;
            d.height = 3000;
            d.controls = {
                {.name = "cmbVNA1", .kind = ControlKind::ComboBox, .tabIndex = 0},
                {.name = "lstVNA2", .kind = ControlKind::ListBox, .tabIndex = 1},
                {.name = "edtVNA3", .kind = ControlKind::TextBox, .tabIndex = 2},
            };
            return d;
        }();
        return v;
    }
    // Shows the screen through Envelope; WithScreen calls it after registering the code to run
    // while the screen is open.
    int16_t VNObjDsp() { return Envelope(); }
    int userEvents = 0;

protected:
    void OnChange(const std::string&) override { ++userEvents; }
    bool OnClick(const std::string&) override {
        ++userEvents;
        return true;
    }
};

// Each test gets a fresh sample database and a status host that records the messages shown.
class VndcjetTest : public ::testing::Test {
protected:
    // Runs `body` while the sample screen is open.
    void WithScreen(const std::function<void(TCOMBO&)>& body) {
        // The cast holds because the handler is registered only for the screen named "TCOMBO".
        host.OnScreen("TCOMBO", [&](Screen& s) { body(static_cast<TCOMBO&>(s)); });
        ScreenInstance<TCOMBO>().VNObjDsp();
    }
    // Zones are inserted as Sur, Centro and Norte, which the tests below read back as keys 1, 2
    // and 3.
    void AddZones() {
        for (const char* z : {"Sur", "Centro", "Norte"})
            sample.db().Execute("INSERT INTO ZONA (ZonDesc) VALUES (?)", {Value(z)});
    }
    // Sets a combo to fill `control` from ZONA, with ZonCod as each entry's key and ZonDesc as its
    // text; `sorted` orders the entries by text instead of in the table's own order.
    LookupCombo FromZones(TCOMBO& s, const std::string& control, bool sorted) {
        LookupCombo c;
        c.SourceControl(s, control);
        c.SourceDB = &sample.db();
        c.SourceTbl = "ZONA";
        c.SourceKey = "ZonCod";
        c.SourceField = "ZonDesc";
        c.Sorted = sorted;
        return c;
    }

    SampleDatabase sample;
    StatusHost host;
};

TEST_F(VndcjetTest, FillsFromATableInItsOwnOrderOrByTextAndMapsKeysAndTexts) {
    AddZones();
    WithScreen([&](TCOMBO& s) {
        LookupCombo natural = FromZones(s, "lstVNA2", false);
        EXPECT_EQ(natural.ControlKind(), 2);
        EXPECT_EQ(natural.FillControl(), 0);
        EXPECT_EQ(s.State("lstVNA2").items, (std::vector<std::string>{"Sur", "Centro", "Norte"}));

        LookupCombo combo = FromZones(s, "cmbVNA1", true);
        EXPECT_EQ(combo.ControlKind(), 1);
        EXPECT_EQ(combo.FillControl(), 0);
        EXPECT_EQ(s.State("cmbVNA1").items, (std::vector<std::string>{"Centro", "Norte", "Sur"}));
        EXPECT_EQ(combo.Count(), 3);
        EXPECT_TRUE(combo.Value().isNull());  // nothing chosen yet

        combo.SetIdx(Value(3));  // Norte
        EXPECT_EQ(s.Text("cmbVNA1"), "Norte");
        EXPECT_EQ(combo.Text(), "Norte");
        EXPECT_EQ(combo.Value().toInt(), 3);
        EXPECT_EQ(combo.GetText(Value(1)), "Sur");
        EXPECT_EQ(combo.GetValue("Centro").toInt(), 2);
        EXPECT_EQ(combo.GetValue("Oeste").toInt(), 0);
        // iText and iValue count positions from 1 over the shown order: position 1 is Centro and
        // position 3 is Sur with key 1; position 4 is past the end and gives null.
        EXPECT_EQ(combo.iText(1), "Centro");
        EXPECT_EQ(combo.iValue(3).toInt(), 1);
        EXPECT_TRUE(combo.iValue(4).isNull());
        EXPECT_TRUE(combo.GetIdx(-1).isNull());
        // GetOrdText counts from 0 and ignores trailing blanks: Sur is third in Centro, Norte,
        // Sur, so it answers 2.
        EXPECT_EQ(combo.GetOrdText("Sur  "), 2);

        // The user's own choice reads back as its key.
        s.UserType("cmbVNA1", "Sur");
        EXPECT_EQ(combo.Value().toInt(), 1);

        // A key that is not listed selects nothing, and no user handler runs.
        s.userEvents = 0;
        // Setting an unlisted key clears the control: no list index, empty text, a null value, no
        // user events, and InSet is back to false afterwards.
        combo.Value(Value(99));
        EXPECT_EQ(s.State("cmbVNA1").listIndex, -1);
        EXPECT_EQ(s.Text("cmbVNA1"), "");
        EXPECT_TRUE(combo.Value().isNull());
        EXPECT_EQ(s.userEvents, 0);
        EXPECT_FALSE(combo.InSet);
    });
}

TEST_F(VndcjetTest, AnEmptyTableLeavesTheControlEmptyAndTheKeyEmpty) {
    WithScreen([&](TCOMBO& s) {
        LookupCombo combo = FromZones(s, "cmbVNA1", true);
        combo.AddItem(Value(1), "Viejo");
        ASSERT_EQ(s.State("cmbVNA1").items.size(), 1u);
        // FillControl clears the earlier entry before reading the table, so an empty table leaves
        // nothing behind and still answers 0.
        EXPECT_EQ(combo.FillControl(), 0);
        EXPECT_TRUE(s.State("cmbVNA1").items.empty());
        EXPECT_TRUE(combo.IsEmpty());
        EXPECT_EQ(combo.Count(), 0);
        combo.SetIdx(Value(1));
        EXPECT_TRUE(combo.Value().isNull());
    });
}

TEST_F(VndcjetTest, FixedEntriesWithTextKeysInsertRemoveAndRename) {
    WithScreen([&](TCOMBO& s) {
        LookupCombo c;
        c.SourceControl(s, "cmbVNA1");
        c.AddItem(Value("S  "), "Sí");
        c.AddItem(Value("N"), "No");
        c.AddItem(Value("T"), "Todos", 1);  // before the first
        EXPECT_EQ(s.State("cmbVNA1").items, (std::vector<std::string>{"Todos", "Sí", "No"}));
        // A text key stored with trailing blanks is found with or without them.
        c.SetIdx(Value("S"));
        EXPECT_EQ(c.Text(), "Sí");
        c.SetIdx(Value("S    "));
        EXPECT_EQ(c.Value().toText(), "S");
        EXPECT_EQ(c.GetOrd(Value("N ")), 2);

        // Setting Text renames the selected entry both in the combo's list and in the control.
        c.Text("Si");  // renames the selected entry
        EXPECT_EQ(c.iText(2), "Si");
        EXPECT_EQ(s.State("cmbVNA1").items[1], "Si");

        c.RemoveItem(Value("T"));
        EXPECT_EQ(s.State("cmbVNA1").items, (std::vector<std::string>{"Si", "No"}));
        EXPECT_EQ(c.Value().toText(), "S");  // the choice follows its entry
        EXPECT_EQ(c.iValue(2).toText(), "N");
        EXPECT_TRUE(host.messages.empty());
        // Removing a key that is not listed shows "Invalid Combo Key" and leaves the list as it
        // was.
        c.RemoveItem(Value("X"));
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Invalid Combo Key"});

        c.Clear();
        EXPECT_TRUE(s.State("cmbVNA1").items.empty());
        EXPECT_EQ(c.GetOrd(Value("N")), -1);
    });
}

TEST_F(VndcjetTest, AnUnreadableTableOrAControlOfAnotherKindGives156) {
    WithScreen([&](TCOMBO& s) {
        LookupCombo c = FromZones(s, "cmbVNA1", false);
        c.SourceTbl = "NOEXISTE";
        EXPECT_EQ(c.FillControl(), LookupCombo::kFillFailed);
        // A missing table is reported with the error number and the table's name, and the control
        // is left empty.
        EXPECT_EQ(host.MessageTexts(),
                  std::vector<std::string>{"3078 No se encuentra la tabla NOEXISTE."});
        EXPECT_TRUE(s.State("cmbVNA1").items.empty());

        c.SourceTbl = "ZONA";
        // A field text carrying a second statement fails the fill, and ZONA is still there
        // afterwards.
        c.SourceField = "[ZonDesc]; DROP TABLE ZONA";
        EXPECT_EQ(c.FillControl(), LookupCombo::kFillFailed);
        EXPECT_TRUE(sample.db().HasTable("ZONA"));

        LookupCombo text = FromZones(s, "edtVNA3", false);
        EXPECT_EQ(text.ControlKind(), 0);
        host.messages.clear();
        // A text box fails the fill without showing any message.
        EXPECT_EQ(text.FillControl(), LookupCombo::kFillFailed);
        EXPECT_TRUE(host.messages.empty());
    });
}

// Bound to a grid column, the combo maps each cell's key to its text when shown and each typed
// text back to its key.
TEST_F(VndcjetTest, AGridColumnHoldsKeysShowsTheirTextsAndReadsTypedTexts) {
    SubfileGrid grid({{.field = "Nro", .type = FieldType::Int16},
                      {.field = "Interes", .type = FieldType::Int16, .locked = false}});
    ASSERT_TRUE(grid.Create());
    grid.AddRow({Value(1), Value(1)});
    grid.AddRow({Value(2), Value(7)});  // a key not in the list
    LookupCombo c;
    c.SourceControl(grid, 1);
    EXPECT_EQ(c.ControlKind(), control_kinds::kGridColumn);
    c.AddItem(Value(1), "Si");
    c.AddItem(Value(0), "No");
    EXPECT_EQ(grid.CellText(1, grid.RowValues(0)[1]), "Si");
    EXPECT_EQ(grid.CellText(1, grid.RowValues(1)[1]), "7");
    // A typed text is matched without its trailing blanks; a text matching no entry gives key 0.
    EXPECT_EQ(grid.CellValue(1, "No ").toInt(), 0);
    EXPECT_EQ(grid.CellValue(1, "Quizas").toInt(), 0);

    grid.SetCurrent(0, 1);
    EXPECT_EQ(c.Value().toInt(), 1);
    EXPECT_EQ(c.Text(), "Si");
    // With the grid on column 1, SetIdx writes the key into the current row's cell.
    c.SetIdx(Value(0));  // the current row's cell takes the key
    EXPECT_EQ(grid.RowValues(0)[1].toInt(), 0);
    EXPECT_EQ(c.Text(), "No");
    grid.SetCurrent(1, 1);
    EXPECT_TRUE(c.Value().isNull());  // an unlisted key selects nothing
    EXPECT_EQ(c.Text(), "");

    c.Clear();
    // Once the list is cleared, every cell shows its key as it is.
    EXPECT_EQ(grid.CellText(1, Value(1)), "1");  // no list: the key itself
}

// A grid drop-down lists each entry as "key;text" and puts the chosen entry's text in its
// secondary control.
TEST_F(VndcjetTest, TheGridDropDownsShowKeyAndTextAndTheirChoiceIsAText) {
    WithScreen([&](TCOMBO& s) {
        LookupCombo dropDown;
        dropDown.SourceDropDown(s, "lstVNA2");
        dropDown.SecondaryControl(s, "edtVNA3");
        EXPECT_EQ(dropDown.ControlKind(), control_kinds::kGridDropDown);
        dropDown.AddItem(Value(1), "Titular");
        dropDown.AddItem(Value(2), "Suplente");
        EXPECT_EQ(s.State("lstVNA2").items, (std::vector<std::string>{"1;Titular", "2;Suplente"}));
        dropDown.SetIdx(Value(2));
        EXPECT_EQ(s.Text("edtVNA3"), "Suplente");
        EXPECT_EQ(dropDown.Value().toInt(), 2);
        dropDown.Text("Suplente 2");
        EXPECT_EQ(dropDown.GetText(Value(2)), "Suplente 2");
        EXPECT_EQ(s.State("lstVNA2").items[1], "2;Suplente 2");
        dropDown.SetIdx(Value(9));
        EXPECT_EQ(s.Text("edtVNA3"), "");
        EXPECT_EQ(dropDown.Value().toInt(), 0);

        // A grid combo shows just texts and still reads back the key.
        LookupCombo combo;
        combo.SourceCombo(s, "cmbVNA1");
        EXPECT_EQ(combo.ControlKind(), control_kinds::kGridCombo);
        combo.AddItem(Value(5), "Gobierno");
        combo.SetIdx(Value(5));
        EXPECT_EQ(combo.Text(), "Gobierno");
        EXPECT_EQ(combo.Value().toInt(), 5);
        EXPECT_FALSE(combo.InSet);
    });
}

}  // namespace
}  // namespace kodavi
