/*
 * Keeps a map from screen names to openers and opens screens through it. Key upper-cases names
 * before every lookup, so "wMsg" and "WMSG" share one entry. OpenScreen calls the registered
 * opener with the argument vector, whose elements the opener may overwrite to return results. A
 * name with no opener shows that name's PendingScreen instead. RegisterRuntimeScreens adapts the
 * runtime's own screens to this vector convention.
 */
#include "runtime/screen_registry.h"

#include "runtime/wdialogo.h"
#include "runtime/winput.h"
#include "runtime/wmsg.h"
#include "runtime/wsplash.h"

#include <cctype>
#include <map>
#include <memory>

namespace kodavi {

namespace {

// Characters pass through unsigned char so that bytes above 0x7F never reach toupper as negative
// values.
std::string Key(const std::string& name) {
    std::string k = name;
    for (auto& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

// The map is a function-local static built on first use, so registrations made from other static
// initialisers still find it.
std::map<std::string, ScreenOpener>& Openers() {
    static std::map<std::string, ScreenOpener> openers;
    return openers;
}

}  // namespace

void RegisterScreen(const std::string& name, ScreenOpener opener) {
    Openers()[Key(name)] = std::move(opener);
}

bool IsScreenRegistered(const std::string& name) { return Openers().count(Key(name)) != 0; }

void OpenScreen(const std::string& name, std::vector<Value>& args) {
    auto it = Openers().find(Key(name));
    if (it != Openers().end()) {
        // The copy also keeps the running function alive if it registers its own name again.
        ScreenOpener opener = it->second;  // a copy: the opener may register others
        opener(args);
        return;
    }
    // The original spelling is passed so the pending screen's caption shows the name as it was
    // written.
    PendingScreenFor(name).VNObjDsp();
}

void OpenScreen(const std::string& name) {
    std::vector<Value> none;
    OpenScreen(name, none);
}

void RegisterRuntimeScreens() {
    // Arguments: the message; the answer comes back in the second.
    RegisterScreen("WDIALOGO", [](std::vector<Value>& args) {
        // Growing the vector to two makes args[0] and args[1] exist even when the caller passes an
        // empty vector; the message is then an empty Value. The caller's vector keeps the new
        // size.
        args.resize(2);
        std::string answer;
        ScreenInstance<WDIALOGO>().VNObjDsp(args[0].toText(), answer);
        args[1] = answer;
    });
    // Arguments: the prompt, the password flag; the answer comes back third.
    RegisterScreen("WINPUT", [](std::vector<Value>& args) {
        args.resize(3);
        std::string answer;
        ScreenInstance<WINPUT>().VNObjDsp(args[0].toText(), static_cast<int>(args[1].toInt()),
                                          answer);
        args[2] = answer;
    });
    RegisterScreen("wMsg", [](std::vector<Value>& args) {
        args.resize(1);
        std::string message = args[0].toText();
        ScreenInstance<wMsg>().VNObjDsp(message);
    });
    RegisterScreenClass<WSPLASH>("WSPLASH");
    RegisterScreenClass<WNOTASVERSION>("WNOTASVERSION");
    RegisterScreenClass<WVNABOUT>("WVNABOUT");
}

PendingScreen::PendingScreen(std::string screenName)
    : Screen(screenName, ScreenKind::Dialog),
      screenName_(std::move(screenName)) {
    view_.caption = screenName_;
    view_.width = 4875;
    view_.height = 1815;
    view_.border = BorderStyle::FixedDialog;
    view_.controls = {
        {.name = "lblNombre", .kind = ControlKind::Label, .caption = screenName_,
         .left = 120, .top = 240, .width = 4635, .height = 285, .align = Align::Center,
         .bold = true},
        {.name = "lblMensaje", .kind = ControlKind::Label, .caption = "Opción no disponible",
         .left = 120, .top = 645, .width = 4635, .height = 285, .align = Align::Center},
        {.name = "Btn_cancel", .kind = ControlKind::Button, .caption = "Aceptar",
         .left = 1755, .top = 1230, .width = 1365, .height = 375, .tabIndex = 0,
         .isDefault = true, .isCancel = true},
    };
}

void PendingScreen::Vn_Enter_exec() { CloseRequested = true; }

// The screens are keyed like the openers, so the first spelling seen fixes the caption: "abc" and
// then "ABC" both show "abc". Each object lives until the program ends.
PendingScreen& PendingScreenFor(const std::string& name) {
    static std::map<std::string, std::unique_ptr<PendingScreen>> screens;
    auto& slot = screens[Key(name)];
    if (!slot) slot = std::make_unique<PendingScreen>(name);
    return *slot;
}

}  // namespace kodavi
