// WINSUSUARIO — the holder-user registration
#pragma once
// "Alta de Usuarios del sistema": the first user of a new installation, the
// holder notary, registered at once as a person and as a withholding agent
// with a user name and a password. The login window opens it on the first
// run; the new user then logs in with what was typed here. It installs no
// menu bar (the shell removes any while it is shown).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/values/money.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {

class HolderRegistration : public Screen {
public:
    static constexpr const char* kCode = "WINSUSUARIO";
    HolderRegistration();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::None; }

    // personId: the person (and agent) registered, 0 when the window closed
    // without registering. The value passed in is not read.
    int16_t VNObjDsp(Money& personId);

    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;

    static constexpr const char* kName = "edtVNVContribuyentessellosnombrers";
    static constexpr const char* kDocType = "edtVNVDoccod";
    static constexpr const char* kBaja = "cmbVNVContribuyentessellosbaja";
    static constexpr const char* kDocDesc = "edtVNVDocdescripcion";
    static constexpr const char* kDocNumber = "edtVNVContribuyentessellosnrodoc";
    static constexpr const char* kVat = "cmbVNVContribuyentessellostipoiva";
    static constexpr const char* kCuit = "edtVNVContribuyentesselloscuit";
    static constexpr const char* kProvince = "edtVNVProcod";
    static constexpr const char* kProvinceName = "edtVNVProdenominacion";
    static constexpr const char* kLocality = "edtVNVLoccod";
    static constexpr const char* kPostal = "edtVNVLoccpost";
    static constexpr const char* kSubPostal = "edtVNVLocspost";
    static constexpr const char* kLocalityName = "edtVNVLocdescripcion";
    static constexpr const char* kStreet = "edtVNVCalcod";
    static constexpr const char* kStreetName = "edtVNVCaldescripcion";
    static constexpr const char* kDoor = "edtVNVContribuyentessellosnropuerta";
    static constexpr const char* kFloor = "edtVNVContribuyentessellospiso";
    static constexpr const char* kFlat = "edtVNVContribuyentessellosdto";
    static constexpr const char* kAddress = "edtVNVContribuyentessellosdomicilio";
    static constexpr const char* kUser = "edtVNVAgentessellosusr";
    static constexpr const char* kPassword = "edtVNVAgentessellosclave";
    static constexpr const char* kConfirm = "edtVNVConfirmaclave";
    static constexpr const char* kAgentNumber = "edtVNVAgentessellosnroinscripcion";
    static constexpr const char* kCondition = "cmbVNVAgentessellosestado";
    static constexpr const char* kRegister = "edtVNVAgentessellosregnotarial";

    static constexpr const char* kMsgFailed =
        "El usuario no se ha podido registrar; no se ha guardado ningún dato";

    // The full address: the street name trimmed, a blank, the door and the
    // floor each right-aligned in 4, a blank, the flat, "-", the locality
    // trimmed, "-", the province trimmed; in capitals and cut at 70.
    static std::string ComposeAddress(const std::string& street, int16_t door, int16_t floor,
                                      const std::string& flat, const std::string& locality,
                                      const std::string& province);
    // The failing checks of a confirmation, each with its blanks, in order;
    // empty when the entry is complete.
    std::string MissingFields() const;

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;

private:
    std::vector<std::pair<const char*, std::string>> Texts() const;
    void Display();
    void ShowField(const std::string& control);
    void ReadField(const std::string& control);
    void ReadAll();
    void CheckDocument();
    void CheckCuit();
    void PostalLookup();
    void DocTypePrompt();
    void ChooseProvince();
    void ChooseLocality();
    void ChooseStreet();
    void Register();

    LookupCombo bajaList_, vatList_, conditionList_;
    std::string name_, docDesc_, provinceName_, localityName_, streetName_, flat_, address_;
    std::string user_, password_, confirm_, active_;
    int16_t docType_ = 0, vat_ = 3, baja_ = 0, province_ = 0, locality_ = 0, postal_ = 0,
            subPostal_ = 0, street_ = 0, door_ = 0, floor_ = 0;
    Money docNumber_, cuit_, agentNumber_, condition_, personId_;
    int32_t register_ = 0;
    std::optional<Money> cuitWarned_;  // the wrong CUIT last warned about
};

}  // namespace kodavi
