// WBOLETADEPOSITO — the withholding certificate panel
#pragma once
// The panel "Constancia de Retención": the withholding certificate of one
// stored declaration. It reads the declaration under the key it is given,
// recomputes the interest for late payment up to a payment date the user
// may move forward, shows the liquidation with the total in words, lists the
// declaration's parties so that the user ticks the one to name, and prints
// the two receipts. It writes nothing to the database.
//
//   Money key = ...;   // DecJurEscribanosSellosid of a saved declaration
//   ScreenInstance<CertificatePanel>().VNObjDsp(key);
#include <cstdint>
#include <memory>
#include <string>

#include "printing/certificate_report.h"
#include "runtime/screens/grid_screen.h"

namespace kodavi {

class CertificatePanel : public GridListScreen {
public:
    static constexpr const char* kCode = "WBOLETADEPOSITO";
    CertificatePanel();
    const ViewDef& View() const override;

    // Opens the certificate of the stored declaration `declarationId`.
    int16_t VNObjDsp(Money declarationId);

    // Enter: reloads the party list when the payment date or the notes
    // changed since it was loaded.
    void Vn_Enter_exec() override;

    // The panel's figures (tests).
    struct Figures {
        Money taxBase, taxInterest, feeInterest, taxSubtotal, feeSubtotal, total;
        std::string words;
        Date paymentDate;
        Money chosenParty;
    };
    const Figures& Current() const { return f_; }

    static constexpr const char* kGrid = "ctrS59gs";
    static constexpr const char* kPaymentDate = "edtVNVFechaactual";
    static constexpr const char* kNotes = "edtVNVObservaciones";
    static constexpr const char* kWords = "edtVNVBoletaimpuestosellosletras";
    static constexpr const char* kTotal = "edtVNVBoletaimpuestosellostotal";
    static constexpr int kSelColumn = 2;

protected:
    void vn_Init_all() override;
    void StartSteps() override;
    std::unique_ptr<GridRowSource> OpenSource() override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;
    bool OnGridCheck(const std::string& grid, int row, int column, bool checked) override;

private:
    void Interest();  // U19V1Y2
    void Totals();    // U18V1Y2
    void Print();     // U12V1Y2
    void Display();
    // A tick in the "Sel" column of a row: its party becomes the chosen one.
    void Choose(int row);

    Money key_;
    certificate_report::Receipt d_;  // the declaration's values
    Money taxWithInterest_, taxOnAccount_, feesWithInterest_, taxFolios_, feeFolios_;
    Date dueDate_, filingDate_, taxPaymentDate_, feePaymentDate_;
    Figures f_;
    std::string notes_;
};


}  // namespace kodavi
