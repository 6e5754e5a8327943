/*
 * Test fixtures for the grid and record-entry tests. They define the sample tables, and
 * SampleDatabase builds them in a scratch file inside a private folder, with TEMP redirected there
 * for its lifetime. The screens defined here reach that database only through the SampleDb()
 * pointer, so a test must set the pointer before any screen runs and clear it afterwards.
 * StatusHost records what the screens write to the status bar. The screens TRUBRO, TZONA,
 * TRUBROLIN and WCELDAS are the entry screens and the editable grid that the tests drive.
 */
#pragma once
// A small sample database for the grid and record-entry tests: a table of
// headings with a typed key (RUBRO), its lines (RUBROITEM, the dependent
// table of the delete check) and a table with a key the database assigns
// (ZONA). The grids' temporary database is opened in the same private
// folder and closed at the end.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/record_entry.h"
#include "runtime/screens/subfile.h"
#include "runtime/database/tempdb.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

// Each field is a name, a type and a size, and only the text field uses the size (20). The
// description index IRUBRODESC differs from the key index IRUBRO in both of its flags.
inline TableDef RubroTable() {
    return {"RUBRO",
            {{"RubCod", FieldType::Int16, 0},
             {"RubDesc", FieldType::Text, 20},
             {"RubMonto", FieldType::Currency, 0}},
            {{"IRUBRO", {{"RubCod", false}}, true, true},
             {"IRUBRODESC", {{"RubDesc", false}}, false, false}}};
}

// TRUBRO's delete check uses the index IRUBROITEMRUBRO to look for lines of a heading, so its
// field must match RUBRO's RubCod.
inline TableDef RubroItemTable() {
    return {"RUBROITEM",
            {{"ItemId", FieldType::AutoNumber, 0}, {"RubCod", FieldType::Int16, 0}},
            {{"IRUBROITEM", {{"ItemId", false}}, true, true},
             {"IRUBROITEMRUBRO", {{"RubCod", false}}, false, false}}};
}

// ZonCod is an AutoNumber, which is why TZONA's entry call takes an int32_t key.
inline TableDef ZonaTable() {
    return {"ZONA",
            {{"ZonCod", FieldType::AutoNumber, 0}, {"ZonDesc", FieldType::Text, 20}},
            {{"IZONA", {{"ZonCod", false}}, true, true}}};
}

// Dated lines of a heading: the lines of the two-level screen.
inline TableDef RubroLineaTable() {
    // The key is made of two fields, (RubCod, LinNro), and RubCod is the parentField that
    // TRUBROLIN's line grid filters on.
    return {"RUBROLINEA",
            {{"RubCod", FieldType::Int16, 0},
             {"LinNro", FieldType::Int16, 0},
             {"LinMonto", FieldType::Currency, 0}},
            {{"IRUBROLINEA", {{"RubCod", false}, {"LinNro", false}}, true, true}}};
}

class SampleDatabase {
public:
    // The constructor sets the environment before opening the database, then creates the four
    // tables in an empty file.
    SampleDatabase() {
        temp_database::TempDatabase(0);
        // The previous TEMP value is saved, or left as nullopt if TEMP was unset, so the
        // destructor can put back exactly what was there.
        if (const char* old = std::getenv("TEMP")) oldTemp_ = old;
        ::setenv("TEMP", dir_.path().string().c_str(), 1);
        db_ = Database::OpenScratch(dir_.file("muestra.db"));
        db_->CreateTable(RubroTable());
        db_->CreateTable(RubroItemTable());
        db_->CreateTable(ZonaTable());
        db_->CreateTable(RubroLineaTable());
    }
    // The destructor restores TEMP, or removes it when it had no earlier value, after the same
    // TempDatabase(0) call the constructor made.
    ~SampleDatabase() {
        temp_database::TempDatabase(0);
        if (oldTemp_) ::setenv("TEMP", oldTemp_->c_str(), 1);
        else ::unsetenv("TEMP");
    }
    // Copying is refused because each instance owns the folder, the connection and the one TEMP
    // restore.
    SampleDatabase(const SampleDatabase&) = delete;
    SampleDatabase& operator=(const SampleDatabase&) = delete;

    Database& db() { return *db_; }
    const std::string path() const { return dir_.file("muestra.db"); }
    // A second connection to the same file: "another program".
    std::unique_ptr<Database> Other() { return Database::OpenScratch(path()); }

    // The values are bound as parameters, so quotes in desc, such as in "O'Higgins", reach the
    // table unchanged. The amount defaults to Money().
    void AddRubro(int code, const std::string& desc, Money amount = Money()) {
        db_->Execute("INSERT INTO RUBRO (RubCod, RubDesc, RubMonto) VALUES (?, ?, ?)",
                     {Value(code), Value(desc), Value(amount)});
    }
    // Rubros 1..n described "Rubro 0001" ... in a shuffled order of insertion.
    void AddRubros(int n) {
        // All n inserts run in one transaction that is committed once at the end.
        Transaction t(*db_);
        for (int i = 0; i < n; ++i) {
            // Since 37 is prime, this gives each code in 1..n exactly once whenever n is not a
            // multiple of 37. For n = 5 the codes come out as 1, 3, 5, 2, 4, and each amount is
            // code × 10.
            const int code = (i * 37) % n + 1;
            char desc[32];
            // The code is zero-padded to four digits, so 7 becomes "Rubro 0007".
            std::snprintf(desc, sizeof desc, "Rubro %04d", code);
            AddRubro(code, desc, Money::fromInt(code * 10));
        }
        t.Commit();
    }
    // This returns "<ninguno>" when no row has the code, which is how the tests check that a
    // deletion happened.
    std::string RubroDesc(int code) {
        auto q = db_->Select("SELECT RubDesc FROM RUBRO WHERE RubCod = ?", {Value(code)});
        return q->Eof() ? std::string("<ninguno>") : q->Get(0).toText();
    }
    // The table name is concatenated into the SQL, so it must be one of the fixed table names
    // above.
    int64_t Count(const std::string& table) {
        auto q = db_->Select("SELECT COUNT(*) FROM " + table);
        return q->Get(0).toInt();
    }

private:
    TempDir dir_;
    std::optional<std::string> oldTemp_;
    std::unique_ptr<Database> db_;
};

// The scripted host, also keeping every status-bar text written.
class StatusHost : public ScriptedHost {
public:
    // Each (panel, text) pair is kept in call order, and the base host still receives every call.
    std::vector<std::pair<int, std::string>> statusLog;
    void SetStatusText(int panel, const std::string& text) override {
        statusLog.emplace_back(panel, text);
        ScriptedHost::SetStatusText(panel, text);
    }
    // This is true only if "Done" was ever written to panel 2.
    bool ShowedDone() const {
        for (const auto& [panel, text] : statusLog)
            if (panel == 2 && text == "Done") return true;
        return false;
    }
    // This searches the base host's messages, not statusLog.
    bool Showed(const std::string& text) const {
        for (const auto& m : messages)
            if (m.text == text) return true;
        return false;
    }
};

// The database the sample screens work on.
inline Database*& SampleDb() {
    // A function-local static returned by reference, so a fixture assigns to it and every screen's
    // Data() dereferences it. It is null outside a test.
    static Database* db = nullptr;
    return db;
}

// The columns of a list of headings: code, description, amount.
inline std::vector<GridColumn> RubroColumns() {
    // The column order matches the field order of the screens' Base tables. The picture's second
    // section formats negative values.
    return {{.field = "RubCod", .type = FieldType::Int16, .caption = "Código", .picture = "###0;-##0"},
            {.field = "RubDesc", .type = FieldType::Text, .size = 20, .caption = "Descripción"},
            {.field = "RubMonto", .type = FieldType::Currency, .caption = "Monto",
             .picture = "#,##0.00"}};
}

// The window of a work-with list over the headings.
inline const ViewDef& RubroListView() {
    // The view is built once, on the first call, and then shared.
    static const ViewDef v = [] {
        ViewDef d;
        d.caption = "Rubros";
        d.width = 8000;
        d.height = 6000;
        // The list's grid control is named "grdVN", which is the name WRUBROS passes to
        // WorkListScreen.
        AddWorkListControls(d, "grdVN", 120, 600, 7700, 4800);
        return d;
    }();
    return v;
}

// The edtVNA boxes are tied to fields by each screen's mapping. Tab index 2 is kept for the amount
// box, so without it the order jumps from the description to the buttons.
inline ViewDef EntryView(const std::string& caption, bool withAmount) {
    ViewDef v;
    v.caption = caption;
    v.width = 5895;
    v.height = 3690;
    v.controls = {
        {.name = "edtVNA1", .kind = ControlKind::TextBox, .tabIndex = 0, .type = InputType::Short,
         .digits = 4, .picture = "###0"},
        {.name = "edtVNA2", .kind = ControlKind::TextBox, .tabIndex = 1, .maxLength = 20},
        {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 3, .isDefault = true},
        {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 4, .isCancel = true},
        {.name = "Btn_delete", .kind = ControlKind::Button, .tabIndex = 5},
    };
    // The amount box is appended last, yet its tabIndex of 2 places it between the description and
    // the buttons.
    if (withAmount)
        v.controls.push_back({.name = "edtVNA3", .kind = ControlKind::TextBox, .tabIndex = 2,
                              .type = InputType::Currency, .digits = 12, .decimals = 2,
                              .picture = "#,##0.00"});
    return v;
}

// Headings: a typed key, a description that may not be empty, an amount;
// a heading with lines cannot be deleted.
class TRUBRO : public RecordEntryScreen {
public:
    TRUBRO()
        : RecordEntryScreen("TRUBRO", "RUBRO",
                            {{"edtVNA1", "RubCod"}, {"edtVNA2", "RubDesc"}, {"edtVNA3", "RubMonto"}}) {}
    const ViewDef& View() const override {
        static const ViewDef v = EntryView("Rubros", true);
        return v;
    }
    // Key and mode are passed by reference to EntryCall, so the caller sees any changes to them.
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode) { return EntryCall(key, mode); }

protected:
    Database& Data() override { return *SampleDb(); }
    // Field 2 is the description. An empty one shows a message and is refused, and every other
    // field passes.
    bool Rule(int field) override {
        if (field == 2 && Var(2).toText().empty()) {
            MsgBox("Ingrese la descripción", MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
        return true;
    }
    // A RUBROITEM row found through IRUBROITEMRUBRO for the heading's RubCod blocks its deletion,
    // and "Linea" labels that case.
    std::vector<DeleteCheck> DeleteChecks() const override {
        return {{"RUBROITEM", "IRUBROITEMRUBRO", "Linea"}};
    }
};

// Zones: the key is assigned by the database.
class TZONA : public RecordEntryScreen {
public:
    TZONA() : RecordEntryScreen("TZONA", "ZONA", {{"edtVNA1", "ZonCod"}, {"edtVNA2", "ZonDesc"}}) {}
    const ViewDef& View() const override {
        static const ViewDef v = EntryView("Zonas", false);
        return v;
    }
    int16_t VNObjDsp(int32_t& key, ScreenMode& mode) { return EntryCall(key, mode); }

protected:
    Database& Data() override { return *SampleDb(); }
};

// Headings with their lines: level 1 the heading, level 2 the grid of its
// lines (number typed on the new-row line, an amount that must be above 0).
class TRUBROLIN : public RecordEntryScreen {
public:
    TRUBROLIN()
        : RecordEntryScreen("TRUBROLIN", "RUBRO",
                            {{"edtVNA1", "RubCod"}, {"edtVNA2", "RubDesc"}, {"edtVNA3", "RubMonto"}}),
          lines_({{.field = "LinNro", .type = FieldType::Int16, .caption = "Nro",
                   .picture = "###0;-##0", .locked = false, .digits = 4},
                  {.field = "LinMonto", .type = FieldType::Currency, .caption = "Monto",
                   .picture = "#,##0.00", .locked = false, .digits = 14, .decimals = 2}},
                 true) {
        // This links lines_ to the "grdLineas" control. It holds the RUBROLINEA rows whose RubCod
        // equals the heading's, read through the two-field key.
        SetLineGrid(lines_, {.grid = "grdLineas", .table = "RUBROLINEA", .index = "IRUBROLINEA",
                             .parentField = "RubCod", .fields = {"LinNro", "LinMonto"}});
    }
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d = EntryView("Rubros y lineas", true);
            // The line grid takes tabIndex 6, after the three buttons.
            d.controls.push_back({.name = "grdLineas", .kind = ControlKind::Grid, .top = 1500,
                                  .width = 5000, .height = 1500, .tabIndex = 6});
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp(int16_t& key, ScreenMode& mode) { return EntryCall(key, mode); }
    SubfileGrid& Lines() { return lines_; }

protected:
    Database& Data() override { return *SampleDb(); }
    bool Rule(int field) override {
        if (field == 2 && Var(2).toText().empty()) {
            MsgBox("Ingrese la descripción", MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
        return true;
    }
    bool LineRule(int column, std::vector<Value>& line) override {
        // Column 1 is LinMonto, the second entry in the line grid's fields. Zero and negative
        // amounts are refused, so 0.01 passes and 0 does not.
        if (column == 1 && line[1].toMoney() <= Money()) {
            MsgBox("El monto debe ser mayor que cero", MsgButtons::Ok, MsgIcon::Information);
            return false;
        }
        return true;
    }

private:
    SubfileGrid lines_;
};

// An editable grid with one cell of each kind: a line key (typed on the
// new-row line only), an amount of 8 characters with 2 decimals, a lookup of
// three headings and a check box. Typed cells are read as their column reads
// them; each tick is noted.
class WCELDAS : public SubfileScreen {
public:
    // Column 0 accepts input only on the new-row line, column 2 offers the keys 1–3 shown as
    // texts, and column 3 is a check box.
    WCELDAS()
        : SubfileScreen("WCELDAS", ScreenKind::Panel),
          grid_({{.field = "Nro", .type = FieldType::Int16, .caption = "Nro", .locked = false,
                  .digits = 3, .newRowOnly = true},
                 {.field = "Monto", .type = FieldType::Currency, .caption = "Monto",
                  .picture = "#,##0.00", .locked = false, .digits = 8, .decimals = 2},
                 {.field = "Rubro", .type = FieldType::Int16, .caption = "Rubro", .locked = false,
                  .listKeys = {Value(1), Value(2), Value(3)}, .listTexts = {"ALFA", "BETA", "GAMA"}},
                 {.field = "Sel", .type = FieldType::Int16, .caption = "Sel", .locked = false,
                  .checkBox = true}},
                true) {
        // The grid is registered under the same name as the View's grid control, which is how grid
        // events find grid_.
        AddGrid("grdCeldas", grid_);
    }
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.width = 6000;
            d.height = 4000;
            d.controls = {
                {.name = "grdCeldas", .kind = ControlKind::Grid, .left = 100, .top = 100,
                 .width = 5800, .height = 3000, .tabIndex = 0},
                {.name = "edtOtro", .kind = ControlKind::TextBox, .left = 100, .top = 3200,
                 .width = 2000, .height = 300, .tabIndex = 1},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .left = 3000, .top = 3200,
                 .width = 1200, .height = 375, .tabIndex = 2, .isCancel = true},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }
    SubfileGrid& Grid() { return grid_; }
    // Records one tick the screen accepted. The defaulted == lets tests compare whole vectors of
    // ticks.
    struct Tick {
        int row, column;
        bool checked;
        bool operator==(const Tick&) const = default;
    };
    std::vector<Tick> ticks;
    // When set, OnGridCheck refuses a tick before recording it or passing it on.
    bool refuseTicks = false;

protected:
    // The ticks are cleared so a reused instance starts empty. Two stored rows are added at
    // indexes 0 and 1, so the new-row line that SetAllowAddNew enables sits at index 2.
    void Start() override {
        ticks.clear();
        grid_.Create();
        grid_.AddRow({Value(1), Value(Money::fromInt(10)), Value(1), Value(0)});
        grid_.AddRow({Value(2), Value(Money::fromInt(20)), Value(2), Value(1)});
        grid_.SetAllowAddNew(true);
        grid_.MoveTo(0, 0);
    }
    void OnUnload() override { grid_.Close(); }
    // The typed text is converted by the column, as CellValue reads it, and stored. Every edit is
    // accepted.
    bool OnGridEdit(const std::string&, int row, int column, const std::string& text) override {
        grid_.SetCell(row, column, grid_.CellValue(column, text));
        return true;
    }
    // A tick is recorded only when it is not refused. The base class then decides what the method
    // returns.
    bool OnGridCheck(const std::string& grid, int row, int column, bool checked) override {
        if (refuseTicks) return false;
        ticks.push_back({row, column, checked});
        return SubfileScreen::OnGridCheck(grid, row, column, checked);
    }

private:
    SubfileGrid grid_;
};

}  // namespace kodavi::testing
