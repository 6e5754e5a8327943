// WCARGAINMUEBLES — the property dialog "Carga Inmuebles"
#pragma once
// "Carga Inmuebles": one property of the deed being edited (partida, the
// cadastral certificate's control number, special valuation, the debt
// report's number and control number). Validates each field as it is left
// and all of them at confirmation; writes nothing.
#include <cstdint>
#include <string>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class PropertyDialog : public Screen {
public:
    static constexpr const char* kCode = "WCARGAINMUEBLES";
    PropertyDialog();
    const ViewDef& View() const override;

    // cancel: "F" after a confirmation, "T" after the cancel button, empty
    // after Escape or the close box. The five values come back as entered
    // after "F" and unchanged otherwise (their values on entry are not shown).
    // deedValue is kept and not used.
    int16_t VNObjDsp(std::string& cancel, Money& partida, Money& certificado, Money& certLib,
                     Money& valuacion, int16_t deedValue, Money& nControl);

    void Vn_Enter_exec() override;
    void VNDspMnu(const std::string& id) override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Cancela"}; }

    static constexpr const char* kPartidaText = "edtPartidaTxt";
    static constexpr const char* kPartida = "edtVNVDecJurPartida";  // numeric, never shown
    static constexpr const char* kCertificado = "edtVNVDecJurCertificado";
    static constexpr const char* kValuacion = "edtVNVDecJurValorEsp";
    static constexpr const char* kCertLib = "edtVNVDecJurCertLib";
    static constexpr const char* kNControl = "edtVNVDecJurNControl";

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    bool SelectsTextOnFocus() const override { return true; }
    bool OnKeyDown(int keyCode, int shift) override;

private:
    bool PartidaValid(bool showMessage);
    std::string cancel_;
    Money partida_, certificado_, certLib_, valuacion_, nControl_;
    int16_t deedValue_ = 0;
};

}  // namespace kodavi
