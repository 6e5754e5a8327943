// WCOTIZACIONES — a new exchange rate
#pragma once
// "Agrega Cotización": adds one rate of a currency, dated today unless the
// user types another date. Only "Aceptar" adds it, and only a rate above 0
// with a date: otherwise it says why and the dialog stays open. Enter only
// stores the field being typed.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class NewExchangeRateDialog : public Screen {
public:
    static constexpr const char* kCode = "WCOTIZACIONES";
    NewExchangeRateDialog();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Aceptar"}; }
    void VNDspMnu(const std::string& id) override;
    void Vn_Enter_exec() override;
    // MonedaId: the currency of the rate (nothing comes back).
    int16_t VNObjDsp(Money MonedaId);

    static constexpr const char* kDesc = "edtVNVMonedadescripcion";
    static constexpr const char* kDate = "edtVNVMonedafecha";
    static constexpr const char* kRate = "edtVNVMonedacotizacion";
    static constexpr const char* kMsgRateNotAbove0 =
        "La cotización de la moneda no puede ser menor que (Cero)";

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;

private:
    // Reads the date field; false (after the message) when it is not a date.
    bool StoreDate();
    void StoreRate();
    // "Aceptar": reads both boxes (the date through its rule), then adds the
    // rate and closes when the rate is above 0 and the date is not empty;
    // otherwise says why and keeps the dialog. (U11V382)
    void Accept();

    Money currency_;
    Date date_;
    Money rate_;
};

}  // namespace kodavi
