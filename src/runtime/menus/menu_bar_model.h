// VNMenuBar — the menu bar model
#pragma once
// The menu bar of the main window, built in code at run time.
//
// The model keeps a table of entries at fixed indexes (1 to the capacity):
// top-level popups, nested popups, commands and separators. Every command or
// separator is bound to an element number (0, 1, 2 ... in creation order);
// choosing the item yields its element, and VNMnuId(element) gives back the
// command identifier of the entry. The indexes up to ItemTotal belong to the
// installed menu definition; the ones above it are the current screen's own
// entries.
//
// Besides the entries the class keeps, per screen name, the state of every
// entry (caption, check mark, enabled, visible), saved when another screen
// takes the menu over and restored when the screen is activated again.
//
// What the menu looks like on screen is left to a MenuBarTarget (the Qt
// binding builds a QMenuBar from the model); the model tells it what changed.
#include <string>
#include <vector>

namespace kodavi {

class Screen;
class MenuBarModel;

// One entry of the table.
struct MenuEntry {
    bool created = false;
    std::string caption;  // as shown, with a shortcut text after a tab character
    std::string id;       // command identifier
    bool enabled = false;
    bool checked = false;
    bool visible = false;  // stored only
    bool separator = false;
    bool popup = false;
    int parent = 0;        // index of the parent popup; 0: the bar itself
    int element = -1;      // element of a command or separator; -1 for popups and free entries
};

// The window that shows the menu.
class MenuBarTarget {
public:
    virtual ~MenuBarTarget() = default;
    // An entry was created (its parent, when it has one, already exists).
    virtual void EntryAdded(const MenuBarModel& bar, int index) = 0;
    // An entry is about to be removed (still readable in the model).
    virtual void EntryRemoved(const MenuBarModel& bar, int index) = 0;
    // The caption, check mark or enabled state of an entry changed.
    virtual void EntryChanged(const MenuBarModel& bar, int index) = 0;
    // The whole bar should be redrawn.
    virtual void Redraw(const MenuBarModel& /*bar*/) {}
    // Pops up the menu of the popup entry `index` at a point of the main
    // window (pixels) and lets the user choose from it (either mouse button);
    // a chosen command arrives as any menu choice does. False when the
    // popup could not be shown.
    virtual bool ShowPopup(const MenuBarModel& /*bar*/, int /*index*/, int /*x*/, int /*y*/) {
        return false;
    }
    // Whether the screen whose menu is shown is maximised (a saved state is
    // then not restored).
    virtual bool UserFormMaximized() const { return false; }
};

class MenuBarModel {
public:
    // Creating a menu bar forgets every saved screen state.
    MenuBarModel();

    // Name of the screen whose menu state the bar currently shows.
    std::string CurrentForm;

    // Resizes the entry table to n, keeping its entries.
    void SetCount(int n);
    // Removes the installed menu (when there is one) and allocates an empty
    // table of n entries; the bar is not ready until a target is bound.
    void SetItemCount(int n);
    int ItemCount() const { return capacity_; }
    int ItemTotal() const { return itemTotal_; }
    void SetItemTotal(int n) { itemTotal_ = n; }

    Screen* EventsForm() const { return eventsForm_; }
    void SetEventsForm(Screen* form) { eventsForm_ = form; }
    Screen* UserForm() const { return userForm_; }
    void SetUserForm(Screen* form) { userForm_ = form; }

    // Binds the window that shows the menu (only when the capacity is at
    // least 1); the next element becomes 0 and the bar is ready.
    void SetTargetForm(MenuBarTarget* target);
    MenuBarTarget* TargetForm() const { return target_; }
    bool Ready() const { return ready_; }

    void Refresh();

    // Creates the entry `index` under the entry `parentIndex` (0: a top-level
    // popup of the bar). Does nothing when the index is above the capacity,
    // the bar is not ready or the entry already exists. A shortcut text is
    // shown right-aligned after the caption.
    void AddMnu(int parentIndex, int index, const std::string& caption, const std::string& id,
                bool popup, bool visible, bool enabled, bool checked, bool separator,
                const std::string& shortcut = "");
    // Removes every entry; the capacity, fixed count and next element become 0
    // and no target is bound.
    void ClearMenu(bool redraw);
    // Removes the current screen's own commands and separators (indexes above
    // ItemTotal); popups stay.
    void ClearOptions();
    // Removes one created entry.
    void DelMnu(int index);

    // The index of the first entry with that id, else 0.
    int GetLevel(const std::string& id) const;
    // The index of the first created entry bound to that element, else 0.
    int Level(int element) const;
    // The id of the entry bound to that element; empty when none is.
    std::string VNMnuId(int element) const;

    void SetCaption(const std::string& id, const std::string& caption);
    void Check(const std::string& id, bool state);
    void Enable(const std::string& id, bool state);

    // The same three by the names of the entry's properties.
    void Caption(const std::string& id, const std::string& caption) { SetCaption(id, caption); }
    void Checked(const std::string& id, bool state) { Check(id, state); }
    void Enabled(const std::string& id, bool state) { Enable(id, state); }

    // Pops up the popup entry with that id at (x, y), twips of the main
    // window. An id that names no created popup, or a popup the window could
    // not show, gives "Error in Popup 0".
    void showPopup(const std::string& id, float x, float y);

    void SaveStatus(const std::string& screenName);
    void LoadStatus(const std::string& screenName);

    // --- Reading the model ---------------------------------------------------
    // The entry at an index (1 to the capacity); a free entry outside it.
    const MenuEntry& Entry(int index) const;
    // The next element number to bind.
    int NextElement() const { return nextElement_; }
    // Elements currently loaded (element 0 always is).
    const std::vector<int>& LoadedElements() const { return loaded_; }

private:
    int FindCreated(const std::string& id) const;
    void Changed(int index);
    bool RemoveEntry(int index);
    void ApplySaved(int index, const std::string& caption, bool checked, bool enabled,
                    bool visible, bool separator);

    std::vector<MenuEntry> entries_;  // index 0 unused
    int capacity_ = 0;
    int itemTotal_ = 0;
    int nextElement_ = 0;
    bool ready_ = false;
    MenuBarTarget* target_ = nullptr;
    Screen* eventsForm_ = nullptr;
    Screen* userForm_ = nullptr;
    std::vector<int> loaded_{0};
};

// The one menu bar of the program.
MenuBarModel& AppMenuBar();

}  // namespace kodavi
