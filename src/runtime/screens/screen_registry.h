#pragma once
// Opening screens by name, for the menus and the command dispatch. A
// screen registers its VNObjDsp; callers hand the arguments over in a
// vector of values, in the order of the screen's parameters, and find the
// by-reference results back in it.
//
//   RegisterScreenCall("WINPUT", &InputDialog::VNObjDsp);
//   std::vector<Value> args{"Clave:", 1, ""};
//   OpenScreen("WINPUT", args);               // args[2] now holds the answer
//
// The argument adapter is made from the signature: a wrong count, or an
// argument of the wrong kind for its parameter, throws ScreenCallError
// naming the screen; nothing is ever filled in with a default. Parameters
// taken by non-const reference are written back; by-value and const
// reference parameters leave the caller's argument as it was.
//
// A name that no screen has registered yet opens the pending screen: a small
// window with the screen's name and "Opción no disponible".
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/values/date.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen.h"
#include "runtime/values/value.h"

namespace kodavi {

using ScreenOpener = std::function<void(std::vector<Value>& args)>;

// A call whose arguments do not fit the screen's parameters.
class ScreenCallError : public std::runtime_error {
public:
    ScreenCallError(const std::string& screen, const std::string& problem);
    const std::string& Screen() const { return screen_; }

private:
    std::string screen_;
};

// Names are compared without regard to case. Registering a name again
// replaces its opener.
//
// The untyped form: the opener gets the vector as it is. Only test doubles
// that stand in for a screen use it; real screens register their VNObjDsp
// with RegisterScreenCall.
void RegisterScreen(const std::string& name, ScreenOpener opener);
// The screen object registered under a name by RegisterScreenCall (to look
// at its window without opening it), or nullptr.
Screen* RegisteredScreen(const std::string& name);
void RegisterScreenObject(const std::string& name, std::function<Screen&()> object);
bool IsScreenRegistered(const std::string& name);
// Every registered name, in capitals, sorted.
std::vector<std::string> RegisteredScreenNames();
// Opens the screen and returns when it has closed (the call-and-wait).
void OpenScreen(const std::string& name, std::vector<Value>& args);
void OpenScreen(const std::string& name);

namespace screen_call {

// How a parameter type takes its argument: From gives nothing when the
// value is of the wrong kind (or a whole number out of the parameter's
// range); To makes the value handed back for a by-reference parameter.
template <class T>
struct Param;

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Param<T> {
    static constexpr const char* kName = "un número entero";
    static std::optional<T> From(const Value& v) {
        int64_t n = 0;
        switch (v.kind()) {
            case Value::Kind::Integer: n = v.toInt(); break;
            case Value::Kind::Currency:
            case Value::Kind::Double:
                // A whole number held as currency or double is accepted;
                // a fraction is not silently cut.
                if (Value(v.toInt()).toDouble() != v.toDouble()) return std::nullopt;
                n = v.toInt();
                break;
            default: return std::nullopt;
        }
        if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            n > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(n);
    }
    static Value To(T v) { return Value(static_cast<long long>(v)); }
    // Why a value was refused, when not for its kind.
    static std::optional<std::string> Refusal(const Value& v) {
        if (v.kind() != Value::Kind::Integer) return std::nullopt;
        return "está fuera del rango de " + std::to_string(std::numeric_limits<T>::min()) +
               " a " + std::to_string(std::numeric_limits<T>::max()) + " (" +
               std::to_string(v.toInt()) + ")";
    }
};

template <>
struct Param<Money> {
    static constexpr const char* kName = "un importe";
    static std::optional<Money> From(const Value& v);
    static Value To(Money v) { return Value(v); }
};

template <>
struct Param<double> {
    static constexpr const char* kName = "un número";
    static std::optional<double> From(const Value& v);
    static Value To(double v) { return Value(v); }
};

template <>
struct Param<Date> {
    static constexpr const char* kName = "una fecha";
    static std::optional<Date> From(const Value& v);
    static Value To(Date v) { return Value(v); }
};

template <>
struct Param<std::string> {
    static constexpr const char* kName = "un texto";
    static std::optional<std::string> From(const Value& v);
    static Value To(const std::string& v) { return Value(v); }
};

// A record entry's mode: the text of one of the four ("INS", "UPD", "DLT",
// "DSP"; trailing blanks ignored). Any other text is refused, so that a
// misspelt mode never opens an entry that accepts typing and writes nothing.
template <>
struct Param<ScreenMode> {
    static constexpr const char* kName = "un modo";
    static std::optional<ScreenMode> From(const Value& v);
    static Value To(const ScreenMode& m) { return Value(m.Text()); }
    static std::optional<std::string> Refusal(const Value& v);
};

// A parameter that takes any value as it comes.
template <>
struct Param<Value> {
    static constexpr const char* kName = "un valor";
    static std::optional<Value> From(const Value& v) { return v; }
    static Value To(const Value& v) { return v; }
};

[[noreturn]] void ThrowCount(const std::string& screen, size_t expected, size_t given);
[[noreturn]] void ThrowKind(const std::string& screen, size_t index, const char* expected,
                            const Value& given);
[[noreturn]] void ThrowRefused(const std::string& screen, size_t index, const std::string& why);

template <class P>
std::decay_t<P> Take(const std::string& screen, const std::vector<Value>& args, size_t index) {
    using T = std::decay_t<P>;
    std::optional<T> v = Param<T>::From(args[index]);
    if (!v) {
        if constexpr (requires { Param<T>::Refusal(args[index]); }) {
            if (auto why = Param<T>::Refusal(args[index])) ThrowRefused(screen, index, *why);
        }
        ThrowKind(screen, index, Param<T>::kName, args[index]);
    }
    return std::move(*v);
}

template <class P>
constexpr bool kWrittenBack =
    std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

template <class S, class R, class... P, size_t... I>
void Call(const std::string& screen, R (S::*entry)(P...), std::vector<Value>& args,
          std::index_sequence<I...>) {
    if (args.size() != sizeof...(P)) ThrowCount(screen, sizeof...(P), args.size());
    // Braced initialisation converts the arguments in order, so the first
    // one that does not fit is the one reported.
    std::tuple<std::decay_t<P>...> values{Take<P>(screen, args, I)...};
    (ScreenInstance<S>().*entry)(std::get<I>(values)...);
    ((kWrittenBack<P> ? void(args[I] = Param<std::decay_t<P>>::To(std::get<I>(values))) : void()),
     ...);
}

}  // namespace screen_call

// Registers a screen by its VNObjDsp: RegisterScreenCall("WFOO", &WFOO::VNObjDsp).
template <class S, class R, class... P>
void RegisterScreenCall(const std::string& name, R (S::*entry)(P...)) {
    static_assert((requires { screen_call::Param<std::decay_t<P>>::kName; } && ...),
                  "a VNObjDsp parameter of a type the screen registry cannot carry");
    RegisterScreen(name, [name, entry](std::vector<Value>& args) {
        screen_call::Call(name, entry, args, std::index_sequence_for<P...>{});
    });
    RegisterScreenObject(name, []() -> Screen& { return ScreenInstance<S>(); });
}

// Registers the screens of the runtime itself (MessageWindow, YesNoDialog, InputDialog,
// SplashWindow, VersionNotesWindow, AboutWindow).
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
