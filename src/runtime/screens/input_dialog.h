// WINPUT — the input dialog
#pragma once
// The input dialog "Ingrese el valor:". It answers the text typed (at most 40
// characters, exactly as typed) or "exit" when it is cancelled, closed, or
// confirmed with an empty text or spaces only. With the password flag 1
// nothing typed can be seen.
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

class InputDialog : public Screen {
public:
    static constexpr const char* kCode = "WINPUT";
    InputDialog();
    const ViewDef& View() const override;
    // Like the message window, it installs the application menu bar and
    // toolbar, so the application's commands stay at hand.
    MenuStyle Menu() const override { return MenuStyle::Application; }

    // frVn_msg: the prompt; frAV11Passwo: 1 hides what is typed; frAV8Valor:
    // the answer (what it held before is never read).
    int16_t VNObjDsp(const std::string& frVn_msg, int frAV11Passwo, std::string& frAV8Valor);

    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    void OnChange(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnUnload() override;

private:
    void Confirm();

    std::string prompt_;
    int password_ = 0;
    std::string typed_;
    std::string answer_;
};

}  // namespace kodavi
