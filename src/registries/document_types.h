// TDOCUMENTO, WTCTIPOSDOCUMENTO, WSELTIPODOC — the document types: entry, list and prompt
#pragma once
// The document types of the persons' records (DOCUMENTO): the record entry
// DocumentTypeEntry, the list DocumentTypesList (its add, delete and change buttons
// are enabled only for the administrator's login and only when it shows the
// types; otherwise it shows a type or picks one) and the prompt DocumentTypePrompt.
#include <cstdint>
#include <string>

#include "runtime/screens/grid_screen.h"
#include "runtime/screens/record_entry.h"
#include "runtime/screens/screen_mode.h"

namespace kodavi {

// "Tipos de Documento": one document type per opening. The code comes from
// the caller (its box is locked); a type that a person uses cannot be
// deleted.
class DocumentTypeEntry : public RecordEntryScreen {
public:
    static constexpr const char* kCode = "TDOCUMENTO";
    DocumentTypeEntry();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::Default; }

    // code and mode come back as passed.
    int16_t VNObjDsp(int16_t& code, ScreenMode& mode);

protected:
    std::vector<DeleteCheck> DeleteChecks() const override;
    void OnChange(const std::string& control) override;
};

// "Tipos de Documento": every type in code order. A click on a description
// shows the type ("TRC") or picks it ("PRM").
class DocumentTypesList : public WorkListScreen {
public:
    static constexpr const char* kCode = "WTCTIPOSDOCUMENTO";
    DocumentTypesList();
    const ViewDef& View() const override;

    // code: the type picked in "PRM", else 0. The value passed in is not read.
    int16_t VNObjDsp(int16_t& code, const std::string& mode);

    void Vn_Enter_exec() override;

protected:
    void vn_Init_all() override;
    void StartSteps() override;  // U16V4C2: the three buttons
    BaseTable Base() const override;
    void OpenEntry(Value& key, ScreenMode& mode) override;
    Value NewKey() const override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    void OnDoubleClick(const std::string& control) override;

private:
    void Pick(int row);  // U15V4C2

    ScreenMode mode_;
    int16_t result_ = 0;
};

// "Seleccione Tipo Documento": types from the code filter on, whose
// description contains the description filter (case-sensitive; "%" any
// text, "_" one character).
class DocumentTypePrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WSELTIPODOC";
    DocumentTypePrompt();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::None; }

    // The chosen type, or 0 and "" on a cancel or an empty list.
    int16_t VNObjDsp(int16_t& code, std::string& description);

    void Vn_Enter_exec() override;  // U11V2X2

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void StartSteps() override;
    BaseTable Base() const override;
    std::optional<std::vector<Value>> StartKey() const override;
    bool Condition(const std::vector<Value>& row) const override;
    void ReadFilters() override;
    void TakeRow(const std::vector<Value>& row) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void StoreFilter(const std::string& control);

    int16_t codeFilter_ = 0;
    std::string descFilter_;
    int16_t code_ = 0;
    std::string description_;
};

}  // namespace kodavi
