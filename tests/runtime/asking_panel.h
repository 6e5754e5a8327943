#pragma once
// A panel whose currency field's rule asks, as the deed panel's does, and
// settles the field by the answer: declined, the currency goes back to
// PESOS and the click that left the field does not run. The rule asks by
// the yes/no dialog (a called screen) or by a message box. The panel's own
// menu entry "Cotizar" asks the same, wherever the focus is. It notes
// whatever starts on it: the guard tests send input behind the answer.
#include <string>
#include <vector>

#include "runtime/screens/screen.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/system/msgbox.h"

namespace kodavi::testing {

class AskingPanel : public Screen {
public:
    explicit AskingPanel(bool byDialog) : Screen("TPREGUNTA", ScreenKind::Panel), byDialog_(byDialog) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Pregunta", .width = 3000, .height = 1500,
            .controls = {
                {.name = "edtMoneda", .kind = ControlKind::TextBox, .tabIndex = 0},
                {.name = "edtNumero", .kind = ControlKind::TextBox, .tabIndex = 1},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 2, .isDefault = true},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 3, .isCancel = true},
            }};
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }
    std::vector<std::string> stored;  // the currency of each confirmation
    std::vector<std::string> ids;     // every menu command received
    int changes = 0, ownEntries = 0, closeAsked = 0, doubles = 0, presses = 0, numberFocused = 0;
    bool ruleReturned = false;  // the rule (or the entry) that asked has returned

    void VNDspMnu(const std::string& id) override {
        ids.push_back(id);
        if (id == "Guardar") {
            ++ownEntries;
            Vn_Enter_exec();
            return;
        }
        if (id == "Cotizar") {
            AskTheRate();
            ruleReturned = true;
            return;
        }
        Screen::VNDspMnu(id);
    }
    bool MayClose(UnloadMode) override {
        ++closeAsked;
        return false;
    }

protected:
    void OnLostFocus(const std::string& control) override {
        if (control != "edtMoneda" || Text(control) != "DOLAR") return;
        AskTheRate();
        StopLeavingClick();
        ruleReturned = true;
    }
    void OnChange(const std::string&) override { ++changes; }
    void OnGotFocus(const std::string& control) override {
        if (control == "edtNumero") ++numberFocused;
    }
    void OnDoubleClick(const std::string&) override { ++doubles; }
    void OnMouseDown(const std::string&, int) override { ++presses; }
    void Vn_Enter_exec() override { stored.push_back(Text("edtMoneda")); }

    void AskTheRate() {
        bool keep;
        if (byDialog_) {
            keep = AskYesNoDialog("¿Toma la cotización 1?", YesNoFocus::Cancel);
        } else {
            keep = MsgBox("¿Toma la cotización 1?", MsgButtons::YesNoDefaultNo,
                          MsgIcon::Question) == MsgAnswer::Yes;
        }
        if (!keep) SetText("edtMoneda", "PESOS");
    }

private:
    bool byDialog_;
};

}  // namespace kodavi::testing
