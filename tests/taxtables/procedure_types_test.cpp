// The procedure types: the entry and its work-with list.
#include <gtest/gtest.h>

#include "taxtables/procedure_type_entry.h"
#include "taxtables/procedure_types_administrator.h"
#include "taxtables_fixture.h"

namespace kodavi {
namespace {

using testing::TaxTablesTest;
using T = ProcedureTypeEntry;

// Fixture with the administrator list and a reader for a procedure type's description.
class ProcedureTypesTest : public TaxTablesTest {
protected:
    ProcedureTypesAdministrator& List() { return ScreenInstance<ProcedureTypesAdministrator>(); }
    std::string Desc(int64_t id) {
        return Field("TIPOTRAMITE", "TipoTramiteId", id, "TipoTramiteDesc").toText();
    }
};

// Stores four types, ids 1 to 4, then adds, edits, views and deletes from the list, checking the
// row kept current after each action.
TEST_F(ProcedureTypesTest, EveryActionKeepsTheCurrentRowInView) {
    for (const char* d : {"Escritura", "Foranea", "Otros", "Bis"}) AddProcedureType(d);
    std::vector<std::string> modes;
    host.OnScreen("WTCTIPOTRAMITE", [&](Screen& s) {
        auto& list = static_cast<ProcedureTypesAdministrator&>(s);
        auto entry = [&](auto script) { host.OnScreen("TTIPOTRAMITE", script); };
        // Row 1, id 2 ("Foranea"), is current.
        list.UserGridSelect("ctrS4gs", 1, 1);
        entry([&](Screen& e) {
            // Records the mode each opening of the entry receives. The test expects INS, UPD and
            // DSP, in that order.
            modes.push_back(e.Vn_mode.Text());
            e.UserType(T::kDesc, "Protesto");  // no capitals here
            e.UserClick("Btn_enter");
        });
        // Adding keeps row 1 current. The new type, id 5, appears at row 4.
        list.UserClick("Btn_mas");
        EXPECT_EQ(list.Grid().CurrentRow(), 1);
        EXPECT_EQ(list.Grid().RowValues(4)[1].toText(), "Protesto");
        entry([&](Screen& e) {
            modes.push_back(e.Vn_mode.Text());
            e.UserType(T::kDesc, "Foranea 2");
            e.UserClick("Btn_enter");
        });
        // The Editar menu edits the current row, id 2.
        list.UserMenu("Editar");
        EXPECT_EQ(list.Grid().CurrentRow(), 1);
        entry([&](Screen& e) { modes.push_back(e.Vn_mode.Text()); });
        // A click in column 0 opens the entry in display and makes row 2 current.
        list.UserGridClick("ctrS4gs", 2, 0);
        EXPECT_EQ(list.Grid().CurrentRow(), 2);
        const size_t opened = host.opened.size();
        // The click still makes row 3 (id 4) current, and that is the row the delete below
        // removes.
        list.UserGridClick("ctrS4gs", 3, 1);  // "Descripción" opens nothing
        EXPECT_EQ(host.opened.size(), opened);
        host.answers.push_back(MsgAnswer::No);
        list.UserClick("Btn_menos");  // answered No: still reloaded, nothing deleted
        EXPECT_EQ(list.Grid().RowCount(), 5);
        host.answers.push_back(MsgAnswer::Yes);
        list.UserClick("Btn_menos");
        EXPECT_EQ(list.Grid().RowCount(), 4);
        // The row now in that line, the one that followed, is current.
        EXPECT_EQ(list.Grid().CurrentRow(), 3);
        EXPECT_EQ(list.Grid().RowValues(3)[1].toText(), "Protesto");
    });
    List().VNObjDsp();
    EXPECT_EQ(modes, (std::vector<std::string>{"INS", "UPD", "DSP"}));
    EXPECT_EQ(Desc(2), "Foranea 2");
    EXPECT_EQ(Desc(5), "Protesto");
    // Id 4 was deleted, so its description reads empty.
    EXPECT_EQ(Desc(4), "");
    EXPECT_EQ(Count("TIPOTRAMITE"), 4);
}

// With no rows, delete reports not-found. Add still opens with the key locked and writes an empty
// description. After the reload, the single row is current.
TEST_F(ProcedureTypesTest, AnEmptyListStillAddsAndPassesKeyZeroOtherwise) {
    host.OnScreen("WTCTIPOTRAMITE", [&](Screen& s) {
        auto& list = static_cast<ProcedureTypesAdministrator&>(s);
        s.UserClick("Btn_menos");
        EXPECT_EQ(host.CountOf("No se encontró el registro"), 1);
        host.OnScreen("TTIPOTRAMITE", [](Screen& e) {
            EXPECT_TRUE(e.Locked(T::kKey));
            e.UserClick("Btn_enter");  // an empty description is written
        });
        s.UserClick("Btn_mas");
        EXPECT_EQ(list.Grid().RowCount(), 1);
        EXPECT_EQ(list.Grid().CurrentRow(), 0);
    });
    List().VNObjDsp();
    EXPECT_EQ(Count("TIPOTRAMITE"), 1);
    EXPECT_TRUE(host.ShowedDone());
}

// An update loses to a change made by another connection and reports it. A delete of the same key,
// answered Yes, then removes the type.
TEST_F(ProcedureTypesTest, AnyTypeCanBeDeletedAndAChangeByAnotherProgramIsKept) {
    const int64_t id = AddProcedureType("Bis");
    auto other = Other();
    host.OnScreen("TTIPOTRAMITE", [&](Screen& s) {
        s.UserType(T::kDesc, "Mio");
        other->Execute("UPDATE TIPOTRAMITE SET TipoTramiteDesc = 'Ajeno'");
        s.UserClick("Btn_enter");
        EXPECT_TRUE(s.Loaded());
    });
    int16_t key = static_cast<int16_t>(id);
    ScreenMode mode = Mode::Update;
    ScreenInstance<ProcedureTypeEntry>().VNObjDsp(key, mode);
    EXPECT_NE(host.Find("TIPOTRAMITE fue modificada."), nullptr);
    EXPECT_EQ(Desc(id), "Ajeno");

    // The same key is reused. The other connection's change does not stop the delete.
    mode = Mode::Delete;
    host.answers.push_back(MsgAnswer::Yes);
    ScreenInstance<ProcedureTypeEntry>().VNObjDsp(key, mode);
    EXPECT_EQ(Count("TIPOTRAMITE"), 0);
}

}  // namespace
}  // namespace kodavi
