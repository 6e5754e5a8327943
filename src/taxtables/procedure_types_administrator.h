// WTCTIPOTRAMITE — the procedure types administrator
#pragma once
// "Administrador Tipos de Trámite": every procedure type in id order, added,
// deleted, changed and shown through the procedure type entry; after each
// action the list is reloaded with the current row still in view.
#include <cstdint>

#include "taxtables/tax_screens.h"

namespace kodavi {

class ProcedureTypesAdministrator : public taxtables::TaxWorkList {
public:
    static constexpr const char* kCode = "WTCTIPOTRAMITE";
    ProcedureTypesAdministrator();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return Envelope(); }
    void VNDspMnu(const std::string& id) override;

    void AddType();      // U11V3Y2
    void DeleteType();   // U12V3Y2
    void EditType();     // U13V3Y2
    void ShowType();     // U15V3Y2: a click on an "Id Trámite" cell

protected:
    BaseTable Base() const override;
    void OpenEntry(Value& key, ScreenMode& mode) override;
    bool OnClick(const std::string& control) override;
    void OnKeyCellClick() override { ShowType(); }
};

}  // namespace kodavi
