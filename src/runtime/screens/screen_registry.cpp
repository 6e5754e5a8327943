/*
 * Keeps two tables keyed by the upper-cased screen name. One holds openers, which take an argument
 * vector and run a screen. The other holds accessors, which return the screen object recorded by
 * RegisterScreenCall. OpenScreen looks up the opener and falls back to a per-name PendingScreen
 * when there is none. The screen_call part holds the non-template conversions of Value arguments
 * into Money, double, Date, ScreenMode and std::string parameters, and the functions that throw
 * ScreenCallError with a message naming the screen and the argument counted from one.
 */
#include "runtime/screens/screen_registry.h"

#include "runtime/screens/yes_no_dialog.h"
#include "runtime/screens/input_dialog.h"
#include "runtime/screens/message_window.h"
#include "runtime/screens/about_windows.h"
#include "runtime/screens/pocket_calculator.h"

#include <cctype>
#include <map>
#include <memory>

namespace kodavi {

namespace {

// Both tables store a name under this upper-cased key. Casting through unsigned char keeps
// toupper's argument in range for bytes above 127.
std::string Key(const std::string& name) {
    std::string k = name;
    for (auto& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

// The maps are function-local statics, so they are built on first use, even when that use comes
// from another static initialiser.
std::map<std::string, ScreenOpener>& Openers() {
    static std::map<std::string, ScreenOpener> openers;
    return openers;
}

std::map<std::string, std::function<Screen&()>>& Objects() {
    static std::map<std::string, std::function<Screen&()>> objects;
    return objects;
}

}  // namespace

ScreenCallError::ScreenCallError(const std::string& screen, const std::string& problem)
    : std::runtime_error("Llamada a la pantalla " + screen + ": " + problem), screen_(screen) {}

namespace screen_call {

namespace {

const char* KindName(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return "un valor vacío";
        case Value::Kind::Integer: return "un número entero";
        case Value::Kind::Currency: return "un importe";
        case Value::Kind::Double: return "un número";
        case Value::Kind::Date: return "una fecha";
        case Value::Kind::Text: return "un texto";
    }
    return "un valor";
}

bool IsNumber(const Value& v) {
    return v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Currency ||
           v.kind() == Value::Kind::Double;
}

}  // namespace

std::optional<Money> Param<Money>::From(const Value& v) {
    if (!IsNumber(v)) return std::nullopt;
    return v.toMoney();
}

std::optional<double> Param<double>::From(const Value& v) {
    if (!IsNumber(v)) return std::nullopt;
    return v.toDouble();
}

std::optional<Date> Param<Date>::From(const Value& v) {
    if (v.kind() != Value::Kind::Date) return std::nullopt;
    return v.toDate();
}

// A text that is not one of the four codes is refused here rather than kept as Mode::Other. A
// value that is not text gives nullopt, and Take then reports the wrong kind.
std::optional<ScreenMode> Param<ScreenMode>::From(const Value& v) {
    if (v.kind() != Value::Kind::Text) return std::nullopt;
    ScreenMode mode = ScreenMode::FromText(v.toText());
    if (mode.IsOther()) return std::nullopt;
    return mode;
}

// Take calls this only after From has failed. For a text the failure was an unknown mode, so the
// message quotes it. For any other kind it returns nullopt, and Take falls back to ThrowKind.
std::optional<std::string> Param<ScreenMode>::Refusal(const Value& v) {
    if (v.kind() != Value::Kind::Text) return std::nullopt;
    return "no es un modo de la pantalla (\"" + v.toText() +
           "\"): se espera \"INS\", \"UPD\", \"DLT\" o \"DSP\"";
}

std::optional<std::string> Param<std::string>::From(const Value& v) {
    if (v.kind() != Value::Kind::Text) return std::nullopt;
    return v.toText();
}

// Example: expected 1 and given 3 gives "espera 1 argumento y recibió 3". Any other expected
// count, zero included, adds the plural s.
void ThrowCount(const std::string& screen, size_t expected, size_t given) {
    throw ScreenCallError(screen, "espera " + std::to_string(expected) + " argumento" +
                                      (expected == 1 ? "" : "s") + " y recibió " +
                                      std::to_string(given));
}

// The index is zero-based and is shown plus one, so args[0] is reported as "el argumento 1".
void ThrowKind(const std::string& screen, size_t index, const char* expected, const Value& given) {
    throw ScreenCallError(screen, "el argumento " + std::to_string(index + 1) + " debe ser " +
                                      expected + " y recibió " + KindName(given));
}

void ThrowRefused(const std::string& screen, size_t index, const std::string& why) {
    throw ScreenCallError(screen, "el argumento " + std::to_string(index + 1) + " " + why);
}

}  // namespace screen_call

// Registering through the untyped form drops any screen object recorded for the name, so
// RegisteredScreen gives nullptr for it. RegisterScreenCall calls this first and records the
// object afterwards, so its object survives.
void RegisterScreen(const std::string& name, ScreenOpener opener) {
    Openers()[Key(name)] = std::move(opener);
    Objects().erase(Key(name));
}

void RegisterScreenObject(const std::string& name, std::function<Screen&()> object) {
    Objects()[Key(name)] = std::move(object);
}

// Finds the accessor and calls it. The result is nullptr when the name has only an untyped opener
// or none at all.
Screen* RegisteredScreen(const std::string& name) {
    auto it = Objects().find(Key(name));
    return it == Objects().end() ? nullptr : &it->second();
}

// The names are taken from the opener map's keys, so they are upper-cased and in std::map order.
// Names known only through PendingScreenFor are not listed.
std::vector<std::string> RegisteredScreenNames() {
    std::vector<std::string> names;
    for (const auto& [key, opener] : Openers()) names.push_back(key);
    return names;
}

bool IsScreenRegistered(const std::string& name) { return Openers().count(Key(name)) != 0; }

// For an unregistered name the PendingScreen is shown, and args is left untouched.
void OpenScreen(const std::string& name, std::vector<Value>& args) {
    auto it = Openers().find(Key(name));
    if (it != Openers().end()) {
        ScreenOpener opener = it->second;  // a copy: the opener may register others
        opener(args);
        return;
    }
    PendingScreenFor(name).VNObjDsp();
}

void OpenScreen(const std::string& name) {
    std::vector<Value> none;
    OpenScreen(name, none);
}

// Each entry goes through RegisterScreenCall, so its parameters are checked at compile time and
// its screen object is recorded. PocketCalculator is entered through Prompt rather than VNObjDsp.
void RegisterRuntimeScreens() {
    RegisterScreenCall("Calc", &PocketCalculator::Prompt);
    RegisterScreenCall("WDIALOGO", &YesNoDialog::VNObjDsp);
    RegisterScreenCall("WINPUT", &InputDialog::VNObjDsp);
    RegisterScreenCall("wMsg", &MessageWindow::VNObjDsp);
    RegisterScreenCall("WSPLASH", &SplashWindow::VNObjDsp);
    RegisterScreenCall("WNOTASVERSION", &VersionNotesWindow::VNObjDsp);
    RegisterScreenCall("WVNABOUT", &AboutWindow::VNObjDsp);
}

// Lays out a fixed dialog: the name in bold, the message below it, and a single button marked as
// both default and cancel.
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

// Enter only asks the window to close; the dialog has no other action.
void PendingScreen::Vn_Enter_exec() { CloseRequested = true; }

// There is one object per upper-cased name, created on first use and kept for the life of the
// program. The caption keeps the spelling of the first request for that name.
PendingScreen& PendingScreenFor(const std::string& name) {
    static std::map<std::string, std::unique_ptr<PendingScreen>> screens;
    auto& slot = screens[Key(name)];
    if (!slot) slot = std::make_unique<PendingScreen>(name);
    return *slot;
}

}  // namespace kodavi
