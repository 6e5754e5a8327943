/*
 * Keeps the main window's menu as a table of entries at fixed indexes 1 to the capacity, and tells
 * a bound MenuBarTarget about each creation, removal and change. The table must be sized with
 * SetItemCount and a target bound with SetTargetForm before AddMnu or RemoveEntry act. Commands
 * get element numbers from a running counter that RemoveEntry winds back, and loaded_ tracks the
 * nonzero ones. Per-screen entry states are kept in one program-wide store, which SaveStatus fills
 * and LoadStatus copies back, matching entries by index and id.
 */
#include "runtime/menus/menu_bar_model.h"

#include <algorithm>

#include "runtime/system/msgbox.h"

namespace kodavi {

namespace {

// The saved part of one entry; created, popup, parent and element are not kept, since restoring
// never rebuilds the tree.
struct SavedEntry {
    std::string id;
    std::string caption;
    bool enabled = false;
    bool checked = false;
    bool visible = false;
    bool separator = false;
};

// Every record's entries vector is grown to the largest capacity saved so far, so any index up to
// that width is readable.
struct SavedMenuState {
    std::string name;
    std::vector<SavedEntry> entries;  // index 0 unused
};

// Kept once for the whole program, whatever instance saved them.
struct SavedStates {
    std::vector<SavedMenuState> records;
    int width = 0;  // the largest capacity ever saved
};

SavedStates& Saved() {
    static SavedStates saved;
    return saved;
}

// Returned for indexes outside the table, so callers always get a readable, uncreated entry with
// element -1.
const MenuEntry& FreeEntry() {
    static const MenuEntry free;
    return free;
}

}  // namespace

MenuBarModel& AppMenuBar() {
    static MenuBarModel bar;
    return bar;
}

MenuBarModel::MenuBarModel() {
    // Resets the program-wide store, so building a second bar also drops the states saved through
    // the first.
    Saved() = SavedStates{};
    // Slot 0 stands for the bar itself as a parent and never holds an entry.
    entries_.resize(1);
}

const MenuEntry& MenuBarModel::Entry(int index) const {
    if (index < 1 || index > capacity_ || index >= static_cast<int>(entries_.size()))
        return FreeEntry();
    return entries_[index];
}

void MenuBarModel::SetCount(int n) {
    if (n < 0) n = 0;
    // Unlike SetItemCount, this keeps existing entries and the ready flag; shrinking drops entries
    // without notifying the target.
    entries_.resize(static_cast<size_t>(n) + 1);
    capacity_ = n;
}

void MenuBarModel::SetItemCount(int n) {
    // ClearMenu acts only on a ready bar; either way the table is replaced just below.
    if (capacity_ > 0) ClearMenu(true);
    if (n < 0) n = 0;
    entries_.assign(static_cast<size_t>(n) + 1, MenuEntry{});
    capacity_ = n;
    ready_ = false;
}

void MenuBarModel::SetTargetForm(MenuBarTarget* target) {
    // With a capacity of 0 the call is ignored, and the bar stays not ready.
    if (capacity_ < 1) return;
    target_ = target;
    nextElement_ = 0;
    ready_ = true;
}

void MenuBarModel::Refresh() {
    if (ready_ && capacity_ > 0 && target_) target_->Redraw(*this);
}

void MenuBarModel::Changed(int index) {
    if (target_) target_->EntryChanged(*this, index);
}

void MenuBarModel::AddMnu(int parentIndex, int index, const std::string& caption,
                       const std::string& id, bool popup, bool visible, bool enabled,
                       bool checked, bool separator, const std::string& shortcut) {
    // A second AddMnu on the same index is ignored; DelMnu must free it first.
    if (index < 1 || index > capacity_ || !ready_ || entries_[index].created) return;

    MenuEntry e;
    // For example "Open" with shortcut "Ctrl+O" becomes "Open\tCtrl+O".
    e.caption = shortcut.empty() ? caption : caption + "\t" + shortcut;
    e.id = id;
    e.enabled = enabled;
    e.checked = checked;
    e.visible = visible;
    e.separator = separator;

    if (parentIndex == 0) {
        // A top-level entry is always a popup of the bar.
        e.popup = true;
        e.parent = 0;
        e.element = -1;
    } else {
        // Entry() returns the free entry for an out-of-range parent, so such a parent fails the
        // check below like an uncreated one.
        const MenuEntry& parent = Entry(parentIndex);
        if (!parent.created || !parent.popup) {
            MsgBox("Error While Creating Menubar Entry ", MsgButtons::Ok, MsgIcon::Exclamation,
                   "Windows API Error");
            return;
        }
        e.parent = parentIndex;
        if (popup) {
            e.popup = true;
            e.element = -1;
        } else {
            e.popup = false;
            // The first command gets element 0, which loaded_ already holds from the start; later
            // commands get 1, 2 and so on, each appended to loaded_.
            const int element = nextElement_;
            if (element != 0) {
                if (std::find(loaded_.begin(), loaded_.end(), element) != loaded_.end()) {
                    // A duplicate element only raises a message; the entry is still created and
                    // bound to it.
                    MsgBox("Error loading menu entry \"" + caption + "\"", MsgButtons::Ok);
                } else {
                    loaded_.push_back(element);
                }
            }
            e.element = element;
            ++nextElement_;
        }
    }
    e.created = true;
    entries_[index] = std::move(e);
    // The entry is stored before notifying, so the target can read it through Entry(index).
    if (target_) target_->EntryAdded(*this, index);
}

bool MenuBarModel::RemoveEntry(int index) {
    if (index < 1 || index > capacity_ || !ready_ || !entries_[index].created) return false;
    // Called before the entry is cleared, so the target still sees its parent and element.
    if (target_) target_->EntryRemoved(*this, index);
    MenuEntry& e = entries_[index];
    if (!e.popup) {
        // Element 0 is never removed from loaded_.
        if (e.element > 0) {
            auto it = std::find(loaded_.begin(), loaded_.end(), e.element);
            if (it != loaded_.end()) loaded_.erase(it);
        }
        // Winding the counter back assumes the removed command had the highest element, which
        // holds when removals run in reverse creation order as ClearMenu does.
        --nextElement_;
    }
    e = MenuEntry{};
    return true;
}

void MenuBarModel::DelMnu(int index) { RemoveEntry(index); }

void MenuBarModel::ClearMenu(bool redraw) {
    if (capacity_ <= 0 || !ready_) return;
    // Commands first, from the top down, so that the elements are unloaded
    // in the reverse order of their loading.
    for (int i = capacity_; i >= 1; --i)
        if (entries_[i].created && !entries_[i].popup) RemoveEntry(i);
    for (int i = capacity_; i >= 1; --i)
        if (entries_[i].created && entries_[i].popup) RemoveEntry(i);
    if (redraw && target_) target_->Redraw(*this);
    // Dropping the target and the ready flag means SetTargetForm must be called again before new
    // entries are added.
    capacity_ = 0;
    itemTotal_ = 0;
    nextElement_ = 0;
    ready_ = false;
    target_ = nullptr;
    entries_.assign(1, MenuEntry{});
}

void MenuBarModel::ClearOptions() {
    if (!ready_ || capacity_ <= 0) return;
    // Walks down from the top and stops at itemTotal_, so the installed definition's entries are
    // never touched.
    for (int i = capacity_; i > itemTotal_ && i >= 1; --i)
        if (entries_[i].created && !entries_[i].popup) RemoveEntry(i);
}

int MenuBarModel::GetLevel(const std::string& id) const {
    for (int i = 1; i <= capacity_; ++i)
        if (entries_[i].id == id && (entries_[i].created || !id.empty())) return i;
    return 0;
}

int MenuBarModel::Level(int element) const {
    for (int i = 1; i <= capacity_; ++i)
        if (entries_[i].created && entries_[i].element == element) return i;
    return 0;
}

std::string MenuBarModel::VNMnuId(int element) const {
    int i = Level(element);
    // Element 0 can resolve here, since the first command created is bound to it.
    return i > 0 ? entries_[i].id : std::string();
}

int MenuBarModel::FindCreated(const std::string& id) const {
    for (int i = 1; i <= capacity_; ++i)
        if (entries_[i].created && entries_[i].id == id) return i;
    return 0;
}

void MenuBarModel::SetCaption(const std::string& id, const std::string& caption) {
    int i = FindCreated(id);
    if (i == 0) return;
    entries_[i].caption = caption;
    Changed(i);
}

void MenuBarModel::Check(const std::string& id, bool state) {
    int i = FindCreated(id);
    if (i == 0) return;
    entries_[i].checked = state;
    Changed(i);
}

void MenuBarModel::Enable(const std::string& id, bool state) {
    int i = FindCreated(id);
    if (i == 0) return;
    entries_[i].enabled = state;
    Changed(i);
}

void MenuBarModel::showPopup(const std::string& id, float x, float y) {
    // Positions come in twips and the target takes pixels: x = 300 becomes 20.
    constexpr float kTwipsPerPixel = 15.0f;
    const int i = FindCreated(id);
    // Short-circuit order keeps ShowPopup from being called unless the id names a created popup on
    // a ready, bound bar.
    const bool shown = i != 0 && entries_[i].popup && ready_ && target_ &&
                       target_->ShowPopup(*this, i, static_cast<int>(x / kTwipsPerPixel),
                                          static_cast<int>(y / kTwipsPerPixel));
    // The number is what a failed popup call answers: 0.
    if (!shown) MsgBox("Error in Popup 0", MsgButtons::Ok, MsgIcon::None);
}

void MenuBarModel::SaveStatus(const std::string& screenName) {
    if (screenName.empty()) return;
    SavedStates& saved = Saved();
    SavedMenuState* record = nullptr;
    for (auto& r : saved.records)
        if (r.name == screenName) {
            record = &r;
            break;
        }
    if (!record) {
        saved.records.push_back(SavedMenuState{});
        record = &saved.records.back();
    }
    // Grows the shared width, then pads every record, so an index saved by a larger bar stays in
    // range for all screens.
    saved.width = std::max(saved.width, capacity_);
    for (auto& r : saved.records)
        if (static_cast<int>(r.entries.size()) < saved.width + 1)
            r.entries.resize(static_cast<size_t>(saved.width) + 1);
    // Only indexes up to this bar's capacity are written; higher slots keep whatever was stored
    // before.
    for (int i = 1; i <= capacity_; ++i) {
        const MenuEntry& e = entries_[i];
        record->entries[i] = SavedEntry{e.id, e.caption, e.enabled, e.checked, e.visible,
                                        e.separator};
    }
    record->name = screenName;
}

void MenuBarModel::ApplySaved(int index, const std::string& caption, bool checked, bool enabled,
                           bool visible, bool separator) {
    // Visible and separator are restored even on an uncreated entry.
    MenuEntry& e = entries_[index];
    e.visible = visible;
    e.separator = separator;
    if (!e.created) return;
    // Only a caption, check or enabled difference reaches the target.
    if (e.caption == caption && e.checked == checked && e.enabled == enabled) return;
    e.caption = caption;
    e.checked = checked;
    e.enabled = enabled;
    Changed(index);
}

void MenuBarModel::LoadStatus(const std::string& screenName) {
    if (screenName.empty()) return;
    // A maximised screen keeps its current menu state.
    if (target_ && target_->UserFormMaximized()) return;
    const SavedMenuState* record = nullptr;
    for (const auto& r : Saved().records)
        if (r.name == screenName) {
            record = &r;
            break;
        }
    if (!record) return;
    for (int i = 1; i <= capacity_; ++i) {
        // Indexes past the record's length compare against an empty saved entry, so only an entry
        // with an empty id there is restored.
        const SavedEntry& s = i < static_cast<int>(record->entries.size())
                                  ? record->entries[i]
                                  : SavedEntry{};
        if (s.id != entries_[i].id) {
            MsgBox("Menu Bar exception: No matching data", MsgButtons::Ok);
            continue;
        }
        // The state goes back to the entry at its own index: two entries may
        // share an id (a popup and a command of the same name), and the state
        // of one must not land on the other.
        ApplySaved(i, s.caption, s.checked, s.enabled, s.visible, s.separator);
    }
}

}  // namespace kodavi
