#pragma once
// What the screens over the exemptions, regimes, invested characters and
// procedure types share: the look of their entry windows, descriptions typed
// in capitals, the limit of their four-digit keys, and the work-with lists
// whose actions reload each in its own way.
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/screens/record_entry.h"
#include "runtime/screens/screen.h"

namespace kodavi::taxtables {

// The blue of the entry windows and the slate blue of the lists.
inline constexpr uint32_t kEntryBlue = Rgb(9, 134, 208);
inline constexpr uint32_t kListBlue = Rgb(48, 105, 139);
inline constexpr uint32_t kWhite = Rgb(255, 255, 255);
inline constexpr const char* kBackground = "Imagenes\\Maestros.jpg";

// The keys are four digits wide on screen and 16-bit integers in every
// column that refers to them.
inline constexpr int kHighestKey = 9999;
inline constexpr const char* kMsgKeysExhausted =
    "No se pueden agregar más registros: los códigos llegan hasta 9999";

// The text in capitals, accented letters too.
std::string Capitals(const std::string& text);

// Whether the next key the database assigns to `table` still fits in four
// digits (keys are never reused, so deleted rows do not make room).
bool NextKeyFits(Database& db, const std::string& table, const std::string& keyField);

// A bold white label of an entry window.
ControlDef EntryLabel(const std::string& name, const std::string& caption, int left, int top,
                      int width, bool bold = true);

// The buttons every entry window carries: the record navigation and the
// select button (never enabled), and delete, help, confirm and close.
// Pictures come from the picture folder; the captions show where a picture
// is missing.
struct EntryButtonsPlace {
    int navTop = 90;
    std::vector<int> navLeft{4335, 4725, 5130, 5535};  // first, previous, next, last
    int selectLeft = 5940;
    int bottomTop = 3435;
    int deleteLeft = 1950, helpLeft = 3285, enterLeft = 4620, cancelLeft = 6330;
    int firstTabIndex = 10;  // confirm, delete, help, close, then the navigation
};
void AddEntryButtons(ViewDef& view, const EntryButtonsPlace& place);

// The record-entry screens of these tables: descriptions typed in capitals
// and, where the database assigns the key, no addition past key 9999.
class TaxEntryScreen : public RecordEntryScreen {
public:
    void Vn_Enter_exec() override;

protected:
    TaxEntryScreen(std::string name, std::string table, std::vector<EntryField> fields,
                   std::vector<std::string> capitalControls, bool keyAssigned);
    void OnChange(const std::string& control) override;
    // A box entered shows its whole text selected, ready to be typed over.
    bool SelectsTextOnFocus() const override { return true; }

private:
    std::vector<std::string> capitals_;
    bool keyAssigned_;
};

// The work-with lists of these tables. Enter and a double click only carry
// out a reload that is pending (none is, so they change nothing); F5 reloads
// from the first row. Each action opens the list's entry screen with the
// current row's key (0 without one; a fresh 0 to add) and then reloads,
// returning to the current line or going back to the first row.
class TaxWorkList : public WorkListScreen {
public:
    void Vn_Enter_exec() override;

protected:
    TaxWorkList(std::string name, std::vector<GridColumn> columns,
                std::string gridControl = "ctrS4gs");
    void RunEntry(Mode mode, bool keepPosition);
    void OnDoubleClick(const std::string& control) override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    // The grid's column 0 was clicked on a row (display, where a list has it).
    virtual void OnKeyCellClick() {}
};

// The grid, close button, hint labels and background of a list window.
ControlDef ListGrid(int left, int top, int width, int height,
                    const std::string& name = "ctrS4gs");
// The "Ver" button of a list is wider than the one-sign buttons above it:
// its word must fit when it shows as text.
inline constexpr int kViewButtonWidth = 510;
ControlDef ListPictureButton(const std::string& name, const std::string& image,
                             const std::string& caption, int left, int top, int tabIndex,
                             const std::string& tooltip = {});
ControlDef ListCloseButton(int left, int top, int width, int height, int tabIndex);
ControlDef ListHint(const std::string& name, const std::string& caption, int left, int top,
                    int width);

}  // namespace kodavi::taxtables
