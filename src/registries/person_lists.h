// WVN0100, WSELCONT, WTCCONTRIBUYENTES — the party prompt, the person prompt and the persons administrator
#pragma once
// The lists over the persons registry: the party prompt PartyPrompt (name and
// document filters, a new person on the spot), the person prompt PersonPrompt
// of the agents administrator (name filter) and the persons administrator
// PersonsAdministrator (name, document and CUIT filters; add, delete, change
// and view through the person entry).
#include <cstdint>
#include <string>

#include "registries/one_filter_prompt.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen_mode.h"

namespace kodavi {

// "Lista de Selección ContribuyentesSellos". Name filter: "*" + the trimmed
// filter + "*", "%" any text and "_" one character, case-sensitive;
// document filter: 0 or the exact document number.
class PartyPrompt : public PromptScreen {
public:
    static constexpr const char* kCode = "WVN0100";
    PartyPrompt();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override { return {"ContratanteNuevo", "Buscar"}; }

    // personKey: the confirmed row's key, 0 when the prompt closed without
    // one. The value passed in is not read.
    int16_t VNObjDsp(Money& personKey);

    void Vn_Enter_exec() override;  // U11V1N2
    void VNDspMnu(const std::string& id) override;

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void StartSteps() override;
    BaseTable Base() const override;
    bool Condition(const std::vector<Value>& row) const override;
    void ReadFilters() override;
    void ShowRowVariables() override;
    void TakeRow(const std::vector<Value>& row) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void Search();     // U12V1N2
    void NewPerson();  // U13V1N2
    void StoreFilter(const std::string& control);

    std::string nameFilter_;
    Money docFilter_;
    bool toFirstRow_ = false;
    Money result_;
};

// "Seleccione un Contribuyente". Name filter: "*" + the filter as typed +
// "*", case-sensitive. Btn_buscar and Btn_enter both apply a changed filter
// (the list then starts at its first row) and confirm.
class PersonPrompt : public OneFilterPrompt {
public:
    static constexpr const char* kCode = "WSELCONT";
    PersonPrompt();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Cancelar"}; }

    // personKey: the confirmed person's key, 0 on a cancel or without a row.
    int16_t VNObjDsp(Money& personKey);

    void Vn_Enter_exec() override;  // U11V2Q2
    void VNDspMnu(const std::string& id) override;

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    BaseTable Base() const override;
    bool Condition(const std::vector<Value>& row) const override;
    const char* FilterBox() const override;
    void StoreFilter() override;
    void TakeRow(const std::vector<Value>& row) override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void SearchAndConfirm();

    std::string filter_;
    Money result_;
};

// "Administrador de Personas". Lists the persons not deactivated whose name
// matches "*" + the filter as typed + "*" (case-sensitive), with the given
// document number and CUIT (0: any).
class PersonsAdministrator : public WorkListScreen {
public:
    static constexpr const char* kCode = "WTCCONTRIBUYENTES";
    PersonsAdministrator();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override {
        return {"Agregar", "Borrar", "Editar", "Buscar", "Mostrar_Todos", "VerPersona"};
    }

    int16_t VNObjDsp() { return Envelope(); }

    void Vn_Enter_exec() override;
    void VNDspMnu(const std::string& id) override;

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void StartSteps() override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    void ReadFilters() override;
    void ShowRowVariables() override;
    void OpenEntry(Value& key, ScreenMode& mode) override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;
    void StoreTyped(const std::string& control) override;

private:
    void StoreFilter(const std::string& control);
    void Search();    // U11V1R2
    void ShowAll();   // U12V1R2
    void Open(Mode mode, bool reload);

    std::string nameFilter_;
    Money docFilter_;
    Money cuitFilter_;
};

}  // namespace kodavi
