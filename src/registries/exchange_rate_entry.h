// TCOTIZACIONES — the exchange rate entry
#pragma once
// "Cotizaciones": changes or deletes one exchange rate of a currency (the
// currency and the rate's key come from the caller; the user edits the date
// and the amount). The currencies and rates panel opens it on the rate under
// its grid cursor; the deed panel opens it in "UPD" on the placeholder rate
// it has just added, so that the user types the rate.
//
// When the window closes, however it closes, the rate is read back from the
// table and deleted when its stored amount is 0: a placeholder left without
// a rate, or a rate set to 0 to drop it. A rate whose stored amount is not 0
// is never deleted by closing the window.
#include <cstdint>
#include <string>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/record_entry.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {

class ExchangeRateEntry : public RecordEntryScreen {
public:
    static constexpr const char* kCode = "TCOTIZACIONES";
    ExchangeRateEntry();
    const ViewDef& View() const override;

    // MonedaId: the rate's currency; CotizacionesId: the rate's key; mode:
    // "UPD" or "DLT" ("INS" and "DSP" work as in every record entry). All
    // three come back as the screen holds them (the mode: the opening one).
    int16_t VNObjDsp(Money& MonedaId, Money& CotizacionesId, ScreenMode& mode);

    static constexpr const char* kKey = "edtVNA453";
    static constexpr const char* kCurrency = "dynVNA65";
    static constexpr const char* kDate = "edtVNA454";
    static constexpr const char* kAmount = "edtVNA455";

    static constexpr const char* kMsgBadDate = "Fecha inválida";
    static constexpr const char* kMsgDateOutOfRange = "Campo Cotizaciones Fecha fuera de rango";
    static constexpr const char* kMsgNegative = "La cotización no puede ser negativa";

    // Dates before 1 January 100 are out of the field's range: the message,
    // and false. (Typed years below 100 read as two-digit years, so only a
    // date given otherwise can fall there.)
    static bool DateInRange(Date date);

protected:
    // An entered box shows its text selected, ready to be typed over.
    bool SelectsTextOnFocus() const override { return true; }
    void StartSteps() override;
    bool CheckField(int field) override;
    bool Rule(int field) override;
    void OnMouseDown(const std::string& control, int button) override;
    void OnUnload() override;

private:
    LookupCombo currencies_;
    Money currency_;
};

}  // namespace kodavi
