// The menu bar model and the two menu definitions built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/shell/app_menu.h"
#include "runtime/shell/default_menu.h"
#include "runtime/system/msgbox.h"
#include "runtime/menus/menu_bar_model.h"

namespace kodavi {
namespace {

// Records what the model tells the window.
class RecordingTarget : public MenuBarTarget {
public:
    // Every notification stores only the entry index, so tests compare call orders as plain lists.
    void EntryAdded(const MenuBarModel&, int index) override { added.push_back(index); }
    void EntryRemoved(const MenuBarModel&, int index) override { removed.push_back(index); }
    void EntryChanged(const MenuBarModel&, int index) override { changed.push_back(index); }
    bool UserFormMaximized() const override { return maximized; }
    // Records the entry and its point in pixels; popupShows lets a test make the window fail to
    // show it.
    bool ShowPopup(const MenuBarModel&, int index, int x, int y) override {
        popups.push_back({index, x, y});
        return popupShows;
    }
    std::vector<int> added, removed, changed;
    std::vector<std::vector<int>> popups;
    bool maximized = false;
    bool popupShows = true;
};

class MenuBarTest : public ::testing::Test {
protected:
    // The message handler and the installed menu and toolbar are process-wide, so each test
    // captures messages and starts from empty state.
    void SetUp() override {
        previous_ = SetMessageHandler([this](const std::string& text, MsgButtons, MsgIcon,
                                             const std::string& title) {
            messages.push_back(text);
            titles.push_back(title);
            return MsgAnswer::Ok;
        });
        InstalledMenu().clear();
        InstalledToolbar().clear();
    }
    // Puts back the handler that was there before, so later tests do not write into this fixture's
    // vectors.
    void TearDown() override {
        SetMessageHandler(previous_);
        InstalledMenu().clear();
    }

    // A small menu: File (1) with Open (2), a separator (3) and Exit (4);
    // Actions (5) for the screen's own entries.
    void BuildSmall(MenuBarModel& bar, int reserved = 0) {
        // The capacity is 5 plus `reserved`, so the screen's own entries fit at indexes 6 and up;
        // the item total stays 5.
        bar.SetItemCount(5 + reserved);
        bar.SetItemTotal(5);
        bar.SetTargetForm(&target);
        // AddMnu takes the parent index (0 for the bar itself), the entry's index, caption, id and
        // flags: the first flag is set only for File and Actions, the popups, and the last only
        // for the separator.
        bar.AddMnu(0, 1, "&File", "Vn_file", true, true, true, false, false);
        bar.AddMnu(1, 2, "Open", "Vn_open", false, true, true, false, false);
        bar.AddMnu(1, 3, "-", "Vn_sep", false, true, true, false, true);
        bar.AddMnu(1, 4, "Exit", "Vn_exit", false, true, true, false, false);
        bar.AddMnu(0, 5, "Actions", "Vn_actions", true, true, true, false, false);
    }

    RecordingTarget target;
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    MessageHandler previous_;
};

// Only commands take elements, counted from 0 in creation order: Open 0, separator 1, Exit 2;
// element 2 belongs to entry 4, and the next free element is 3.
TEST_F(MenuBarTest, CommandsAreBoundToElementsInCreationOrder) {
    MenuBarModel bar;
    BuildSmall(bar);
    EXPECT_EQ(bar.VNMnuId(0), "Vn_open");
    EXPECT_EQ(bar.VNMnuId(1), "Vn_sep");
    EXPECT_EQ(bar.VNMnuId(2), "Vn_exit");
    EXPECT_EQ(bar.VNMnuId(3), "");  // no entry bound
    EXPECT_EQ(bar.Level(2), 4);
    EXPECT_EQ(bar.Entry(1).element, -1);  // popups have none
    EXPECT_EQ(bar.NextElement(), 3);
}

TEST_F(MenuBarTest, AddingAtACreatedIndexOrBeyondTheCapacityDoesNothing) {
    MenuBarModel bar;
    BuildSmall(bar);
    // Index 2 is already created and 6 is past the capacity of 5: both calls are ignored, and
    // neither uses an element.
    bar.AddMnu(1, 2, "Other", "Vn_other", false, true, true, false, false);
    bar.AddMnu(1, 6, "Beyond", "Vn_beyond", false, true, true, false, false);
    EXPECT_EQ(bar.Entry(2).id, "Vn_open");
    EXPECT_EQ(bar.GetLevel("Vn_beyond"), 0);
    EXPECT_EQ(bar.NextElement(), 3);

    // Not ready (no target bound yet): nothing either.
    MenuBarModel unbound;
    unbound.SetItemCount(3);
    unbound.AddMnu(0, 1, "&File", "Vn_file", true, true, true, false, false);
    EXPECT_FALSE(unbound.Entry(1).created);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuBarTest, AnEntryUnderAMissingPopupIsRefusedWithTheApiMessage) {
    MenuBarModel bar;
    bar.SetItemCount(3);
    bar.SetTargetForm(&target);
    // Entry 2 was never created, so it cannot be the parent.
    bar.AddMnu(2, 1, "Orphan", "Vn_orphan", false, true, true, false, false);
    EXPECT_FALSE(bar.Entry(1).created);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error While Creating Menubar Entry ");
    EXPECT_EQ(titles[0], "Windows API Error");
}

TEST_F(MenuBarTest, ClearMenuLeavesOnlyTheFirstElementAndTheNextMenuStartsAtZero) {
    MenuBarModel bar;
    BuildSmall(bar);
    EXPECT_EQ(bar.LoadedElements().size(), 3u);
    // Clearing keeps only element 0 loaded, zeroes both counts and the next element, and unbinds
    // the target, so the bar must be set up again before use.
    bar.ClearMenu(true);
    EXPECT_EQ(bar.LoadedElements(), std::vector<int>{0});
    EXPECT_EQ(bar.ItemCount(), 0);
    EXPECT_EQ(bar.ItemTotal(), 0);
    EXPECT_EQ(bar.NextElement(), 0);
    EXPECT_FALSE(bar.Ready());
    // Commands go before popups, each from the top down.
    EXPECT_EQ(target.removed, (std::vector<int>{4, 3, 2, 5, 1}));

    // Rebuilding after a clear hands out elements from 0 again and shows no message.
    BuildSmall(bar);
    EXPECT_EQ(bar.VNMnuId(0), "Vn_open");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuBarTest, ClearOptionsRemovesOnlyTheScreensOwnCommands) {
    MenuBarModel bar;
    // Three reserved entries give a capacity of 8, so Agregar and Borrar fit at 6 and 7 and take
    // elements 3 and 4.
    BuildSmall(bar, 3);
    bar.AddMnu(5, 6, "Agregar", "Agregar", false, true, true, false, false);
    bar.AddMnu(5, 7, "Borrar", "Borrar", false, true, true, false, false);
    EXPECT_EQ(bar.VNMnuId(4), "Borrar");
    // Entries 6 and 7, past the item total of 5, are dropped and their elements freed, leaving the
    // next free element at 3 again.
    bar.ClearOptions();
    EXPECT_EQ(bar.GetLevel("Agregar"), 0);
    EXPECT_EQ(bar.GetLevel("Borrar"), 0);
    EXPECT_TRUE(bar.Entry(5).created);  // the popup stays
    EXPECT_EQ(bar.VNMnuId(2), "Vn_exit");
    EXPECT_EQ(bar.NextElement(), 3);
    // The next screen's entries take the same elements again.
    bar.AddMnu(5, 6, "Editar", "Editar", false, true, true, false, false);
    EXPECT_EQ(bar.VNMnuId(3), "Editar");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuBarTest, CaptionCheckAndEnableActOnTheEntryWithThatId) {
    MenuBarModel bar;
    BuildSmall(bar);
    bar.SetCaption("Vn_open", "Abrir");
    bar.Check("Vn_exit", true);
    bar.Enable("Vn_open", false);
    bar.Enable("Vn_nothing", false);  // unknown id: nothing
    EXPECT_EQ(bar.Entry(2).caption, "Abrir");
    EXPECT_TRUE(bar.Entry(4).checked);
    EXPECT_FALSE(bar.Entry(2).enabled);
    // Each change to a known id notifies the window once, in the order of the calls: Open, Exit,
    // then Open again; the unknown id notifies nothing.
    EXPECT_EQ(target.changed, (std::vector<int>{2, 4, 2}));
}

TEST_F(MenuBarTest, ThePropertySettersForwardAndAPopupShowsAtItsPointInPixels) {
    MenuBarModel bar;
    BuildSmall(bar);
    bar.Caption("Vn_exit", "Salir");
    bar.Checked("Vn_open", true);
    bar.Enabled("Vn_exit", false);
    EXPECT_EQ(bar.Entry(4).caption, "Salir");
    EXPECT_TRUE(bar.Entry(2).checked);
    EXPECT_FALSE(bar.Entry(4).enabled);

    // The point is divided by 15 before it reaches the window: 1500 and 3000 become 100 and 200.
    bar.showPopup("Vn_actions", 1500, 3000);
    EXPECT_EQ(target.popups, (std::vector<std::vector<int>>{{5, 100, 200}}));
    EXPECT_TRUE(messages.empty());
    // A command is no popup, an unknown id none; a popup the window cannot
    // show fails alike.
    bar.showPopup("Vn_open", 0, 0);
    bar.showPopup("Vn_nothing", 0, 0);
    target.popupShows = false;
    bar.showPopup("Vn_file", 0, 0);
    // All three failures show the same message, but only Actions and File reach the window: a
    // command or an unknown id is refused before showing anything.
    EXPECT_EQ(messages, std::vector<std::string>(3, "Error in Popup 0"));
    EXPECT_EQ(target.popups.size(), 2u);
}

TEST_F(MenuBarTest, EachScreenGetsItsOwnStateBack) {
    MenuBarModel bar;
    BuildSmall(bar);
    bar.Check("Vn_exit", true);
    bar.SetCaption("Vn_open", "Abrir");
    // Each saved state is kept under its screen's name, so saving B does not overwrite A.
    bar.SaveStatus("PANTALLA_A");

    bar.Check("Vn_exit", false);
    bar.SetCaption("Vn_open", "Open");
    bar.SaveStatus("PANTALLA_B");

    bar.LoadStatus("PANTALLA_A");
    EXPECT_TRUE(bar.Entry(4).checked);
    EXPECT_EQ(bar.Entry(2).caption, "Abrir");
    bar.LoadStatus("PANTALLA_B");
    EXPECT_FALSE(bar.Entry(4).checked);
    EXPECT_EQ(bar.Entry(2).caption, "Open");

    // A name never saved, and an empty name, change nothing.
    bar.LoadStatus("PANTALLA_C");
    bar.SaveStatus("");
    EXPECT_EQ(bar.Entry(2).caption, "Open");

    // While the screen is maximised its current state stays.
    target.maximized = true;
    bar.LoadStatus("PANTALLA_A");
    EXPECT_FALSE(bar.Entry(4).checked);
    EXPECT_TRUE(messages.empty());
}

// Restoring matches entries by id: where entry 2's id differs, one message is shown and that entry
// keeps its present state, while the matching entries are still restored.
TEST_F(MenuBarTest, AStateSavedUnderAnotherMenuReportsEachMismatchAndRestoresTheRest) {
    MenuBarModel bar;
    BuildSmall(bar);
    bar.Check("Vn_exit", true);
    bar.SaveStatus("PANTALLA_A");

    // Another menu: entry 2 now has another id.
    bar.ClearMenu(false);
    bar.SetItemCount(5);
    bar.SetItemTotal(5);
    bar.SetTargetForm(&target);
    bar.AddMnu(0, 1, "&File", "Vn_file", true, true, true, false, false);
    bar.AddMnu(1, 2, "Close", "Vn_close", false, true, true, false, false);
    bar.AddMnu(1, 3, "-", "Vn_sep", false, true, true, false, true);
    bar.AddMnu(1, 4, "Exit", "Vn_exit", false, true, true, false, false);
    bar.AddMnu(0, 5, "Actions", "Vn_actions", true, true, true, false, false);

    bar.LoadStatus("PANTALLA_A");
    EXPECT_EQ(messages, std::vector<std::string>{"Menu Bar exception: No matching data"});
    EXPECT_TRUE(bar.Entry(4).checked);
    EXPECT_EQ(bar.Entry(2).caption, "Close");
}

TEST_F(MenuBarTest, TheApplicationMenuHasItsEntriesWithGreyedOnesThatStayGreyed) {
    MenuBarModel bar;
    // The reserved entries are added to the item total: 52 plus 18 gives a capacity of 70; entry 1
    // is never created, so 51 entries reach the window.
    app_menu::BuildMenu(bar, &target, 18);
    EXPECT_EQ(InstalledMenu(), "BBARRAMENU");
    EXPECT_EQ(bar.ItemCount(), 70);
    EXPECT_EQ(bar.ItemTotal(), 52);
    EXPECT_EQ(target.added.size(), 51u);
    EXPECT_FALSE(bar.Entry(1).created);
    EXPECT_EQ(bar.Entry(3).caption, "Importar Parámetros\tShift+P");
    EXPECT_EQ(bar.GetLevel("Vn_actions"), 0);  // no room for a screen's own entries

    // These entries are built disabled; every entry from 2 to 52 is visible.
    const std::vector<int> greyed = {17, 18, 19, 24, 29, 31};
    for (int i = 2; i <= 52; ++i) {
        bool expectGreyed = std::find(greyed.begin(), greyed.end(), i) != greyed.end();
        EXPECT_EQ(bar.Entry(i).enabled, !expectGreyed) << "entry " << i;
        EXPECT_TRUE(bar.Entry(i).visible) << "entry " << i;
    }
    // Shared ids: the popup comes first.
    EXPECT_EQ(bar.GetLevel("Id_personas"), 16);
    EXPECT_EQ(bar.GetLevel("Id_escrituras"), 40);
    EXPECT_TRUE(bar.Entry(16).popup);
    EXPECT_FALSE(bar.Entry(19).popup);

    // Screens come and go: the greyed entries stay greyed and the popup
    // sharing an id with a greyed command stays enabled.
    bar.SaveStatus("WMENUESCRIBANOS");
    bar.CurrentForm = "WMENUESCRIBANOS";
    // Given 3, the menu is only resized to 52 plus 3, 55 entries; nothing is added.
    app_menu::BuildMenu(bar, &target, 3);  // a list screen: only resized
    EXPECT_EQ(bar.ItemCount(), 55);
    EXPECT_EQ(target.added.size(), 51u);
    bar.SaveStatus("WTCAGENTES");
    app_menu::BuildMenu(bar, &target, 18);
    // Restoring a saved state after a rebuild keeps the built-in greyed entries disabled and the
    // enabled popups enabled.
    bar.LoadStatus("WMENUESCRIBANOS");
    for (int i : greyed) EXPECT_FALSE(bar.Entry(i).enabled) << "entry " << i;
    EXPECT_TRUE(bar.Entry(16).enabled);
    EXPECT_TRUE(bar.Entry(21).enabled);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuBarTest, TheDefaultMenuReplacesTheApplicationMenu) {
    MenuBarModel bar;
    app_menu::BuildMenu(bar, &target, 0);
    // The default menu clears the application menu first: the application's ids are gone and
    // capacity is 32 plus 3.
    default_menu::BuildMenu(bar, &target, 3);
    EXPECT_EQ(InstalledMenu(), "VNDefMenu");
    EXPECT_EQ(bar.ItemCount(), 35);
    EXPECT_EQ(bar.ItemTotal(), 32);
    EXPECT_EQ(bar.GetLevel("Id_importar"), 0);
    EXPECT_EQ(bar.GetLevel("Vn_actions"), 12);
    EXPECT_TRUE(bar.Entry(19).checked);  // "&Barra de Estados"
    EXPECT_FALSE(bar.Entry(18).checked);
    EXPECT_EQ(bar.Entry(5).caption, "Cor&tar\tCtrl+X");
    // Popups first, so the first command took element 0.
    EXPECT_EQ(bar.VNMnuId(0), "Vn_close");
    EXPECT_EQ(bar.VNMnuId(24), "Vn_about");
    for (int i = 1; i <= 31; ++i) EXPECT_TRUE(bar.Entry(i).enabled) << "entry " << i;
}

}  // namespace
}  // namespace kodavi
