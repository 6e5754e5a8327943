// WCARGACONTRATANTES — the party dialog "Carga Contratantes"
#pragma once
// "Carga Contratantes": one party of the deed being edited, a person of the
// persons registry and the capacity ("Caracter Investido") in which the
// person acts. Values enter only through the buttons; the dialog stores
// nothing and hands its values back.
#include <cstdint>
#include <string>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"

namespace kodavi {

class PartyDialog : public Screen {
public:
    static constexpr const char* kCode = "WCARGACONTRATANTES";
    PartyDialog();
    const ViewDef& View() const override;

    // All seven are written back whichever way the dialog closes (their
    // values on entry are ignored): cancel "F" on accept, "T" on the cancel
    // button, empty after Escape or the close box. The name and the capacity
    // description come back as stored.
    int16_t VNObjDsp(std::string& cancel, Money& personId, std::string& personName,
                     int16_t& capacityId, std::string& capacityDet, int16_t& counterpart,
                     int16_t& optional);

    void Vn_Enter_exec() override;  // shows the values again; does not accept

    static constexpr const char* kPerson = "edtVNVContratantesId";
    static constexpr const char* kName = "edtVNVContribuyentessellosnombrers";
    static constexpr const char* kAddress = "edtVNVContribuyentessellosdomicilio";
    static constexpr const char* kCapacity = "edtVNVCaracterinvestidoid";
    static constexpr const char* kCapacityDet = "edtVNVCaracterinvestidodet";
    static constexpr const char* kChoosePerson = "vnBtn10";
    static constexpr const char* kEditPerson = "vnBtnEdit";
    static constexpr const char* kAddPerson = "vnBtnMas";
    static constexpr const char* kChooseCapacity = "vnBtn13";

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void VNDspMnu(const std::string& id) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    void Show();
    std::string cancel_;
    Money personId_;
    std::string name_, address_;
    int16_t capacityId_ = 0;
    std::string capacityDet_;
    int16_t counterpart_ = 0;
    int16_t optional_ = 0;
};

}  // namespace kodavi
