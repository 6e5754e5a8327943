// TPARAMETROS — the parameters editor
#pragma once
// The parameters editor "Parametros": shows and changes the first row of the
// parameters record field by field, and adds a row when none is left. It
// opens only for the administrator password stored in that row. It deletes
// nothing: deleting the one row would restart the export numbering and drop
// the parameters' date and the active agent. The administrator password is
// shown locked: the program's command line changes it, together with the
// settings file.
// It has no navigation: the key is shown, never typed, and the window stays
// open after every write.
#include <optional>
#include <string>

#include "runtime/screens/browsing_entry.h"

namespace kodavi {

class ParametersEditor : public BrowsingEntryScreen {
public:
    static constexpr const char* kCode = "TPARAMETROS";
    static constexpr const char* kAskPassword =
        "Este módulo requiere autorización, por favor ingrese su clave de acceso:";
    static constexpr const char* kKey = "edtVNA153";
    static constexpr const char* kPwdAdmin = "edtVNA452";  // field 23
    static constexpr const char* kPwd = "edtVNA451";       // shown only
    static constexpr int kFechaHora = 19;
    static constexpr int kPeriodo = 20;
    static constexpr int kParmFecha = 21;
    static constexpr int kPeriodoDoc = 22;
    static constexpr const char* kMsgNegative = "No se admiten valores negativos";
    static constexpr int kPwdAdminField = 23;

    ParametersEditor();
    const ViewDef& View() const override;
    int16_t VNObjDsp() { return BrowseCall(); }

protected:
    void Start() override;
    bool Rule(int field) override;
    bool IsSecretField(int field) const override { return field == kPwdAdminField; }
    bool DeletesRows() const override { return false; }
    Value SecretToStore(int field, const std::string& typed) const override;
    void AfterWrite(Mode written) override;
    void DeleteNotDone() override;
    bool OnClick(const std::string& control) override;
    void OnChange(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;
    std::optional<Value> SelectKey() override;

private:
    // The key is shown, disabled and locked.
    void LockKey();
    // Validates the key of the row on screen and goes on at field 2.
    void ReadShownRow();
    // The last text left in fields 19 and 21 was no date (cleared by a good
    // text left there and by their rule's refusal).
    bool dateError_[2] = {false, false};
    // Their last good values, from before the first of those texts was read:
    // an unreadable date gives them back.
    Value heldDate_[2];
    // The filing periods' values before the text just left: a negative
    // period gives them back.
    Value heldPeriod_[2];
};

}  // namespace kodavi
