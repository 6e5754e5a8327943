// wMsg — the message window
#pragma once
// The message window "Mensaje del Sistema": shows a text and returns when it
// is closed (its button, Enter, Escape or the close box). The message
// parameter comes back unchanged.
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi {

class MessageWindow : public Screen {
public:
    static constexpr const char* kCode = "wMsg";
    MessageWindow();
    const ViewDef& View() const override;
    MenuStyle Menu() const override { return MenuStyle::Application; }

    int16_t VNObjDsp(std::string& frAV5Mensaje);

    void Vn_Enter_exec() override;
    void VNMoveMnu(int index) override;

protected:
    void vn_Init_all() override { message_.clear(); }
    void Start() override;
    bool OnClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;

private:
    std::string message_;
};

}  // namespace kodavi
