// WSELPROV, WSELLOCALIDADES, WSELCALLES — the province, locality and street prompts
#pragma once
// The address prompts of a person: province, locality of a province, street
// of a locality. Dialogs over the imported geography tables: they install no
// menu bar of their own, confirm a row with Enter or a double click (they
// have no confirm button) and hand their results back however they close.
#include <cstdint>
#include <string>

#include "registries/one_filter_prompt.h"
#include "runtime/screens/grid_screen.h"

namespace kodavi {

// "Seleccione la Provincia": provinces from the code filter on, whose name
// contains the name filter (case-sensitive; "%" any text, "_" one
// character).
class ProvincePrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WSELPROV";
    ProvincePrompt();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::None; }

    // code, name: the confirmed province, 0 and "" when none was confirmed.
    // home: the code of the home province (the last province whose CodProv
    // is the home province's letter; 0 when none), also on a cancel.
    int16_t VNObjDsp(int16_t& code, std::string& name, int16_t& home);

    void Vn_Enter_exec() override;  // U11V2U2: the current row, then close

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void StartSteps() override;
    BaseTable Base() const override;
    std::optional<std::vector<Value>> StartKey() const override;
    bool Condition(const std::vector<Value>& row) const override;
    void ReadFilters() override;
    void ShowRowVariables() override;
    void TakeRow(const std::vector<Value>& row) override;
    void OnLostFocus(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void FindHomeProvince();  // U13V2U2
    void StoreFilter(const std::string& control);

    int16_t codeFilter_ = 0;
    std::string nameFilter_;
    bool toFirstRow_ = false;
    int16_t code_ = 0;
    std::string name_;
    int16_t home_ = 0;
};

// "Seleccione la Localidad": the localities of one province in code order,
// whose name in capitals contains the filter in capitals. The search button
// takes the current row as the result and reloads; a cancel returns the
// result of the last search, else nothing.
class LocalityPrompt : public OneFilterPrompt {
public:
    static constexpr const char* kCode = "WSELLOCALIDADES";
    LocalityPrompt();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::None; }
    std::vector<std::string> OwnMenuEntries() const override { return {"Buscar"}; }

    // spare always receives 0.
    int16_t VNObjDsp(int16_t province, int16_t& locality, std::string& name, int16_t& postalCode,
                     int16_t& subPostalCode, int16_t& spare);

    void Vn_Enter_exec() override;  // U12V2W2
    void VNDspMnu(const std::string& id) override;

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    const char* FilterBox() const override;
    void StoreFilter() override;
    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void Search();  // U11V2W2

    int16_t province_ = 0;
    std::string filter_;
    int16_t locality_ = 0, postal_ = 0, subPostal_ = 0;
    std::string name_;
};

// "Seleccione la Calle": the streets with the given locality code (of any
// province), from the lowest street code on, whose name matches "***", the
// filter as typed (trailing blanks count) and "*", case-sensitive; in name
// order. The search button takes the current row as the result, and its
// code becomes the lowest code listed from then on.
class StreetPrompt : public OneFilterPrompt {
public:
    static constexpr const char* kCode = "WSELCALLES";
    StreetPrompt();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::None; }
    std::vector<std::string> OwnMenuEntries() const override { return {"Buscar"}; }

    int16_t VNObjDsp(int16_t locality, int16_t& street, std::string& name);

    void Vn_Enter_exec() override;  // U12V2V2
    void VNDspMnu(const std::string& id) override;

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    const char* FilterBox() const override;
    void StoreFilter() override;
    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void Search();  // U11V2V2

    int16_t locality_ = 0;
    std::string filter_;  // as typed, trailing blanks included
    std::string shown_;   // the filter as the field shows it
    int16_t street_ = 0;  // the result; also the lowest code listed
    std::string name_;
};

}  // namespace kodavi
