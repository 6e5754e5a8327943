#pragma once
// Opening screens by name, for the menus and the command dispatch. Each
// screen registers an opener that calls its VNObjDsp; arguments travel in a
// vector of values and by-reference results come back in it.
//
// A name that no screen has registered yet opens the pending screen: a small
// window with the screen's name and "Opción no disponible".
#include <functional>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "runtime/value.h"

namespace kodavi {

using ScreenOpener = std::function<void(std::vector<Value>& args)>;

// Names are compared without regard to case. Registering a name again
// replaces its opener.
void RegisterScreen(const std::string& name, ScreenOpener opener);
bool IsScreenRegistered(const std::string& name);
// Opens the screen and returns when it has closed (the call-and-wait).
void OpenScreen(const std::string& name, std::vector<Value>& args);
void OpenScreen(const std::string& name);

// Registers a screen class whose VNObjDsp takes no parameters.
template <class S>
void RegisterScreenClass(const std::string& name) {
    RegisterScreen(name, [](std::vector<Value>&) { ScreenInstance<S>().VNObjDsp(); });
}

// Registers the screens of the runtime itself (wMsg, WDIALOGO, WINPUT,
// WSPLASH, WNOTASVERSION, WVNABOUT).
void RegisterRuntimeScreens();

// Stands in for a screen that is not available in this build: shows the
// screen's name as its caption and "Opción no disponible", closes on its
// button, Enter or Escape.
class PendingScreen : public Screen {
public:
    explicit PendingScreen(std::string screenName);
    const ViewDef& View() const override { return view_; }
    int16_t VNObjDsp() { return Envelope(); }
    const std::string& ScreenName() const { return screenName_; }

protected:
    void Vn_Enter_exec() override;

private:
    std::string screenName_;
    ViewDef view_;
};

// The pending screen for a name (one object per name).
PendingScreen& PendingScreenFor(const std::string& name);

}  // namespace kodavi
