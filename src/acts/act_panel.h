// WCARGAACTO_Args, WCARGAACTO — the act panel "Impuestos y Tasas"
#pragma once
// "Impuestos y Tasas": the act panel. The notary enters one new act of the
// deed being edited (act type, exemption, amounts, quantity, and the service
// fee with its own exemption, amounts and quantity); every entry runs the
// liquidation again, so the panel always shows the act's tax, fee, bases and
// totals. The deed panel opens it for each new act and, when the result is
// "F", numbers the act and appends `act` through working_act_add.
//
// The panel writes nothing but the yearly minimums (refreshed at opening) and
// the property shares its share grid writes. Share rows of this act that the
// accepted act does not use are removed when it closes (every one of them
// when it closes without accepting).
#include <cstdint>
#include <memory>
#include <string>

#include "acts/act_liquidation.h"
#include "acts/working_tables.h"
#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class ActPanelCalc;

// The panel's parameters. In-values are read when the panel opens; the
// out-values are written when it closes: until an act is accepted they hold
// 0 and empty texts.
struct ActPanelArgs {
    // --- In ----------------------------------------------------------------
    Date deedDate;                            // frAV58FechaE (time dropped)
    int16_t rectification = 0;                // frAV184Recti
    Money exchangeRate = Money::fromInt(1);   // frAV142Moned
    Money actNumber;                          // frAV148ActoN: the number the new act gets
    int16_t procedureType = 1;                // frAV179DecJu: 3 = "Otros Trámites"
    Money declarationId;                      // frAV146DecJu (kept, not used)

    // --- Out ---------------------------------------------------------------
    std::string result;                       // frAV23Cancel: "F" accepted, "T" cancel, "" otherwise
    // frAV64 ... frAV157: the act as working_act_add takes it. On
    // accept its actoNro and decJurId carry the in-values above (the deed
    // panel sets the act number again from next_act_number before the
    // append).
    WorkingAct act;
    int16_t valuationFlag = 0;                // frAV149tmpVa: 1 when a compare mode is "V"
};

class ActPanel : public Screen {
public:
    static constexpr const char* kCode = "WCARGAACTO";
    ActPanel();
    ~ActPanel() override;
    const ViewDef& View() const override;

    // Opens the panel and returns when it has closed; the out-values of
    // `args` are then written (see ActPanelArgs).
    int16_t VNObjDsp(ActPanelArgs& args);

    void Vn_Enter_exec() override;  // Enter only takes in the focused field
    void VNDspMnu(const std::string& id) override;
    std::vector<std::string> OwnMenuEntries() const override {
        return {"pAlicuota", "pExAlicuota", "pTasa", "pExTasa", "Cancel", "Aceptar", "vUnica"};
    }

    // The liquidation record as the panel holds it (tests, the view).
    const ActLiquidation& Record() const;

    // Controls.
    static constexpr const char* kDeedDate = "edtFechaEsc";
    static constexpr const char* kMOA = "edtMOA";
    static constexpr const char* kMCA = "edtMCA";
    static constexpr const char* kMIA = "edtMIA";
    static constexpr const char* kActCode = "edtActoId";
    static constexpr const char* kActDesc = "edtActoDet";
    static constexpr const char* kActQty = "edtActoCant";
    static constexpr const char* kActRate = "edtActoPorc";
    static constexpr const char* kActFixed = "edtActoFijo";
    static constexpr const char* kActExId = "edtExActoId";
    static constexpr const char* kActExDesc = "edtExActoDet";
    static constexpr const char* kActExPorc = "edtExActoPorc";
    static constexpr const char* kActExValor = "edtExActoValor";
    static constexpr const char* kActObs = "edtActoLey";
    static constexpr const char* kActTotal = "edtActoTotal";
    static constexpr const char* kMOT = "edtMOT";
    static constexpr const char* kMCT = "edtMCT";
    static constexpr const char* kMIT = "edtMIT";
    static constexpr const char* kFeeCode = "edtTasaId";
    static constexpr const char* kFeeDesc = "edtTasaDet";
    static constexpr const char* kFeeQty = "edtTasaCant";
    static constexpr const char* kFeeRate = "edtTasaPorc";
    static constexpr const char* kFeeFixed = "edtTasaFijo";
    static constexpr const char* kFeeExId = "edtExTasaId";
    static constexpr const char* kFeeExDesc = "edtExTasaDet";
    static constexpr const char* kFeeExPorc = "edtExTasaPorc";
    static constexpr const char* kFeeExValor = "edtExTasaValor";
    static constexpr const char* kFeeObs = "edtTasaLey";
    static constexpr const char* kFeeTotal = "edtTasaTotal";
    static constexpr const char* kFeeFrame = "fraTasa";
    static constexpr const char* kExchange = "edtCotizacion";

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnUnload() override;
    bool OnClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;

private:
    void ShowRecord();
    // Takes a field's typed text into the record (no rule runs).
    void TakeField(const std::string& control);
    bool IsSingleDwelling(int code) const;
    void Liquidate();                        // U42V4K2
    void LookUpAct();                        // U37V4K2
    void LookUpFee();                        // U44V4K2
    void LookUpExemption(ActCharge& charge); // U43V4K2 / U48V4K2
    void ShowFeeSection(bool shown);         // U39V4K2 / U49V4K2
    int CountProperties() const;
    // Opens the share grid for the act or the fee; false when the deed has
    // no property (the panel then closes).
    bool ShareAmong(bool fee);
    bool ActCompareMode();                   // U40V4K2
    bool FeeCompareMode();                   // U46V4K2
    void SetListButtons(bool singleDwelling);
    void ChooseAct();                        // U11V4K2
    void ActCodeLeft();                      // U19V4K2
    void ChooseFee();                        // U14V4K2
    void FeeCodeLeft();                      // U23V4K2
    void ChooseExemption(bool fee);          // U12V4K2 / U15V4K2
    void RunAssistant();                     // U13V4K2
    void ExemptionLeft(bool fee, bool percent);
    bool ExemptionsLeaveNoNegative();
    void Accept();                           // U16V4K2

    struct Impl;
    std::unique_ptr<Impl> d_;
    bool actFound_ = false;
    bool feeFound_ = false;
};

}  // namespace kodavi
