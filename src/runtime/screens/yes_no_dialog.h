// WDIALOGO — the yes/no dialog
#pragma once
// The yes/no dialog "Atención!!". Its answer is "T" for the accept button (or
// the menu entry "Aceptar"), "F" for the cancel button (or "Cancelar") and an
// empty text when it is closed with Escape or its close box. Enter chooses
// the button that has the focus. It opens with the focus on "Aceptar", or on
// "Cancelar" where a yes deletes or replaces data, so that a stray Enter
// never does that. Callers take only "T" as a yes.
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

// The button that has the focus when the yes/no dialog opens.
enum class YesNoFocus { Accept, Cancel };

class YesNoDialog : public Screen {
public:
    static constexpr const char* kCode = "WDIALOGO";
    YesNoDialog();
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override { return {"Aceptar", "Cancelar"}; }

    // frAV5Mensaje: the question; frAV7SN: the answer (what it held before is
    // never read).
    int16_t VNObjDsp(const std::string& frAV5Mensaje, std::string& frAV7SN);
    // The same question, opened with the focus on the button given.
    int16_t Ask(const std::string& question, std::string& answer, YesNoFocus focus);

    void VNDspMnu(const std::string& id) override;
    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnShown() override;
    bool OnClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    bool PassesKeysToApp() const override { return false; }

private:
    void Answer(const std::string& answer);

    std::string message_;
    std::string answer_;
    YesNoFocus focus_ = YesNoFocus::Accept;
};

// Asks a yes/no question through YesNoDialog; true only for the answer "T".
// A question whose yes deletes or replaces data opens on YesNoFocus::Cancel.
bool AskYesNoDialog(const std::string& question, YesNoFocus focus = YesNoFocus::Accept);

}  // namespace kodavi
