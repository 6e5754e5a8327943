// PBORRABOLETAESC_MOD, PASIGNABOLETAESC_MOD, WBOLETADEPOSITOESCR — the college slip panel
#pragma once
// The panel "Boleta Deposito Aporte Colegio Escribanos": the deposit slip of
// the notaries' college contribution on one stored declaration. Every value
// comes from the stored declaration and its responsible agent; the user
// types only the fixed amount. Printing replaces the one row of
// BOLETAESCRIBANOS and prints it four times on a page.
//
//   Money key = ...;   // DecJurEscribanosSellosid of a saved declaration
//   ScreenInstance<CollegeSlipPanel>().VNObjDsp(key);
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/database/dao.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

// The slip row as the panel writes it.
struct SlipRow {
    Date fecha;             // deed date
    Money reg;              // notarial register number
    std::string nom, dom;   // notary's name and address (at most 50 characters)
    Money cuit;
    Money esc;              // deed number
    int16_t rec = 0;        // rectification
    Money porc;             // the declaration's college discount (CEF)
    Money total;
    std::string letras;     // total in words (at most 140 characters)
    Money tas, imp, fijo;   // fee total, tax total, fixed amount
};

namespace slip_rows_clear {
// Deletes every row of BOLETAESCRIBANOS. False when the database refused.
bool Execute(Database& db);
}  // namespace slip_rows_clear

namespace slip_row_insert {
// Inserts the slip row with id 0. False when it could not be written (a
// row with id 0 already there, a database error); `error` then says why.
bool Execute(Database& db, const SlipRow& row, std::string& error);
}  // namespace slip_row_insert

class CollegeSlipPanel : public Screen {
public:
    static constexpr const char* kCode = "WBOLETADEPOSITOESCR";
    CollegeSlipPanel();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Imprimir"}; }

    // The declaration's id; it comes back unchanged.
    int16_t VNObjDsp(Money& declarationId);

    void VNDspMnu(const std::string& id) override;
    void VNMoveMnu(int index) override;
    // Reads the field being edited (the load routine).
    void Vn_Enter_exec() override;

    // The computed values (for the tests and the report).
    Money IncisoF() const { return incisoF_; }
    Money IncisoG() const { return incisoG_; }
    Money Total() const { return row_.total; }

    static constexpr const char* kFixed = "edtVNVImportefijocolegio";
    static constexpr const char* kDate = "edtVNVBoletaescribanosfecha";
    static constexpr const char* kWords = "edtVNVBoletaescribanosletras";
    static constexpr const char* kTotal = "edtVNVBoletaescribanostotal";
    static constexpr const char* kIncisoF = "edtVNVPorcentajecolegio";
    static constexpr const char* kIncisoG = "edtVNVPorcentajecolegio2";
    static constexpr const char* kReg = "edtVNVBoletaescribanosreg";
    static constexpr const char* kName = "edtVNVBoletaescribanosnom";
    static constexpr const char* kMsgNegative = "No se admiten valores negativos";

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;
    bool SelectsTextOnFocus() const override { return true; }

private:
    void LockFields();  // SAV1W2
    void Compute();     // U15V1W2: fill from the declaration and compute
    void Display();     // DSV1W2
    void Print();       // U11V1W2
    void ReadFixed();   // the fixed amount as typed

    Money declarationId_;
    SlipRow row_;
    Money incisoF_, incisoG_;
    Date cutOver_;
    Money firstSlipDeclaration_;
    int16_t firstSlipId_ = 0;
};

}  // namespace kodavi
