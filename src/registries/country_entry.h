// TPAIS — the country entry
#pragma once
// "País": the countries, browsed row by row. The database assigns the code:
// a typed code that is stored shows its country in update, one that is not
// starts an insert, and the new country gets the next code the database
// hands out, never the one typed. There is no delete button; the default
// menu's "&Eliminar Registro" deletes the country shown. The window stays
// open after every write, and the application's shortcut keys do nothing
// here.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/screens/browsing_entry.h"

namespace kodavi {

class CountryEntry : public BrowsingEntryScreen {
public:
    static constexpr const char* kCode = "TPAIS";
    CountryEntry();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::Default; }
    // Every menu command is a standard one.
    void VNDspMnu(const std::string& id) override;
    int16_t VNObjDsp() { return BrowseCall(); }

    static constexpr const char* kCodeBox = "edtVNA141";
    static constexpr const char* kName = "edtVNA135";
    static constexpr const char* kLower = "edtVNA136";
    static constexpr const char* kTwo = "edtVNA137";
    static constexpr const char* kThree = "edtVNA138";
    static constexpr const char* kNation = "edtVNA139";
    static constexpr const char* kState = "edtVNA140";

protected:
    void StartSteps() override;
    std::optional<Value> SelectKey() override;
    void OnChange(const std::string& control) override;
};

}  // namespace kodavi
