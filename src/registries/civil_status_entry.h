// TESTCIVIL — the civil status entry
#pragma once
// "Estado Civil": the civil states, browsed row by row. The code (one digit,
// 0 to 9) is typed by the user: a stored code shows its row in update, a new
// one starts an insert under that code. The window stays open after every
// write; it installs the default menu, whose record commands move, select,
// delete and confirm, and the application's shortcut keys do nothing here.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/screens/browsing_entry.h"

namespace kodavi {

class CivilStatusEntry : public BrowsingEntryScreen {
public:
    static constexpr const char* kCode = "TESTCIVIL";
    CivilStatusEntry();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::Default; }
    // Every menu command is a standard one.
    void VNDspMnu(const std::string& id) override;
    int16_t VNObjDsp() { return BrowseCall(); }

    static constexpr const char* kCodeBox = "edtVNA125";
    static constexpr const char* kDesc = "edtVNA124";

protected:
    std::optional<Value> SelectKey() override;
};

}  // namespace kodavi
