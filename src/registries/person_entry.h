// WPERSONAINS — the person entry
#pragma once
// "Registro de Personas": adds, changes, shows or deletes one person of the
// registry. The switch "Posee CUIT/CUIL" says whether the person is known by
// a CUIT (with a VAT category) or by a document type and number; both pairs
// share one place on the window. The address is typed as province,
// locality, street, door, floor and flat (partly through prompts) and the
// full address is composed from them at confirm.
#include <cstdint>
#include <string>

#include "registries/person_record.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_mode.h"
#include "runtime/screens/lookup_combo.h"

namespace kodavi {

class PersonEntry : public Screen {
public:
    static constexpr const char* kCode = "WPERSONAINS";
    PersonEntry();
    const ViewDef& View() const override;

    // personKey: 0 for "INS", the person's key otherwise; mode "INS", "UPD",
    // "DSP" or "DLT". Both come back as they stand at closing: in "INS" the
    // key of the person added last (0 when none), or of the person a
    // duplicate CUIT or document found; the mode "DSP" after a duplicate
    // document.
    int16_t VNObjDsp(Money& personKey, ScreenMode& mode);

    void Vn_Enter_exec() override;  // U11V4L2
    void VNDspMnu(const std::string& id) override;
    void VNMoveMnu(int index) override;
    std::vector<std::string> OwnMenuEntries() const override { return {"SelProv", "SelLoc", "SelCalle"}; }

    // The controls.
    static constexpr const char* kSwitch = "chkVNVDni_cuit";
    static constexpr const char* kDocType = "dynVNVDoccod";
    static constexpr const char* kDocNumber = "edtVNVContribuyentessellosnrodoc";
    static constexpr const char* kVat = "cmbVNVContribuyentessellostipoiva";
    static constexpr const char* kCuit = "edtVNVContribuyentesselloscuit";
    static constexpr const char* kName = "edtVNVContribuyentessellosnombrers";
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

    // The person as the window holds it (for tests and callers' checks).
    PersonRecord Held() const;
    int16_t HasCuit() const { return hasCuit_; }

protected:
    bool SelectsTextOnFocus() const override { return true; }
    void vn_Init_all() override;
    void Start() override;  // UPV4L2
    void OnUnload() override;
    bool OnClick(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;

private:
    void ModeStart();        // U15V4L2
    void Defaults();         // U28V4L2
    void Unlock();           // U29V4L2
    void LoadPerson();       // U30V4L2
    void ShowPair();         // U31V4L2
    void LockAll();          // U32V4L2
    void LockDerived();      // SAV4L2
    void Display();          // DSV4L2
    void ReadField(const std::string& control);
    void ProvinceLookup();   // U20V4L2
    void LocalityLookup();   // U17V4L2
    void ClearLocality();
    void ClearStreet();
    void PlaceChanged(int16_t province, int16_t locality);
    void StreetNameEdited();
    void CleanName();        // U22V4L2
    void CheckCuit();        // U23V4L2
    void CheckDocument();    // U16V4L2
    void SwitchChanged();    // U25V4L2
    void ChooseProvince();   // U12V4L2
    void ChooseLocality();   // U13V4L2
    void ChooseStreet();     // U14V4L2
    bool ComposeAddress(bool remind);  // U34V4L2
    bool Complete();         // U35V4L2
    void Prepare();          // the first steps of U36V4L2 and U37V4L2
    void Add();              // U36V4L2
    void Modify();           // U37V4L2
    void Delete();           // the "DLT" branch of U11V4L2
    bool InsOrUpd() const { return mode_ == Mode::Insert || mode_ == Mode::Update; }

    LookupCombo vatList_;
    LookupCombo docTypes_;

    Money key_;
    ScreenMode mode_;
    int16_t hasCuit_ = 0;
    int16_t docType_ = 0;
    Money docNumber_;
    int16_t vat_ = 0;
    Money cuit_;
    std::string name_;
    int16_t province_ = 0;
    std::string provinceName_;
    int16_t locality_ = 0;
    int16_t postal_ = 0;
    int16_t subPostal_ = 0;
    std::string localityName_;
    int16_t street_ = 0;
    std::string streetName_;
    std::string streetCodeName_;  // the name of the street of street_
    int16_t openedHasCuit_ = 0;   // the switch of the person opened in "UPD"
    int16_t door_ = 0;
    int16_t floor_ = 0;
    std::string flat_;
    std::string address_;
};

}  // namespace kodavi
