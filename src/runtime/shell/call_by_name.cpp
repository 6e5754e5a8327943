/*
 * Opens one of the program's objects by its name from a fixed list of capitalised names.
 * Procedures live in a map that the program fills at start-up, and screens live in the screen
 * registry. TargetOf chooses between them by the name's first letter. CallByName shows the busy
 * pointer for the whole call and puts it back before anything modal appears. OnExitCode turns a
 * companion's exit code into an action on the main window or the active screen.
 */
#include "runtime/shell/call_by_name.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "runtime/database/dao.h"
#include "runtime/database/error_translation.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/main_window.h"
#include "runtime/system/msgbox.h"
#include "runtime/values/money.h"

namespace kodavi::screen_dispatch {

namespace {

// Changes case byte by byte, casting through unsigned char so that std::toupper never sees a
// negative value; for example "pPortero" becomes "PPORTERO".
std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Built on first use and keyed by the capitalised name, so registrations made during start-up
// always find the map in place.
std::map<std::string, std::function<void()>>& Procedures() {
    static std::map<std::string, std::function<void()>> procedures;
    return procedures;
}

// Takes a name that is already in capitals and does a linear search of the fixed list.
bool Known(const std::string& upper) {
    const auto& names = CallableNames();
    return std::find(names.begin(), names.end(), upper) != names.end();
}

// The arguments a call without arguments hands to an entry that has
// by-reference parameters: their empty values.
std::vector<Value> EmptyArguments(const std::string& upper) {
    // Only WTCCONTRIBUYENTES takes an argument: a single empty Money. Every other screen gets an
    // empty list.
    if (upper == "WTCCONTRIBUYENTES") return {Value(Money())};
    return {};
}

// Puts the normal pointer back however the call ends.
class BusyPointer {
public:
    BusyPointer() { SetBusyPointer(true); }
    ~BusyPointer() { Release(); }
    // Can be called more than once: busy_ is cleared, so neither a later Release nor the
    // destructor resets the pointer a second time.
    void Release() {
        if (busy_) SetBusyPointer(false);
        busy_ = false;
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool busy_ = true;
};

}  // namespace

const std::vector<std::string>& CallableNames() {
    static const std::vector<std::string> names{
        "WEVALFECHAS",   "WTCREGIMENES",   "PPARMCLAVE",       "PRESETCARINV",
        "PRESETCOT",     "PRESETLOCCAL",   "PRESETINT",        "PRESETEXENCIONES",
        "PRESETDIAS",    "PRESETACTOS",    "WBORRATEMP",       "WTCTIPOTRAMITE",
        "WTCCARACTERINV", "TPARAMETROS",   "TESTCIVIL",        "TPAIS",
        "WNOTASVERSION", "WSPLASH",        "WTASAS",           "PPORTERO",
        "WREGIMENES",    "WMONEDA",        "WEXENCIONES",      "PBORRAEXPORT",
        "PMARCAEXPORT",  "PTRANSINMUEBLES", "PBORRABOLETAESC", "PTMPELIMINA",
        "PBORRAACTOSTODOS", "WCALCINT",    "WTCCONTRIBUYENTES", "WIMPUESTOS",
        "WVNABOUT",      "UKODAVI"};
    return names;
}

void RegisterProcedureCall(const std::string& name, std::function<void()> execute) {
    // Assigning to the capitalised key means a later registration of "pportero" replaces an
    // earlier "PPORTERO".
    Procedures()[Upper(name)] = std::move(execute);
}

bool IsProcedureRegistered(const std::string& name) {
    return Procedures().count(Upper(name)) > 0;
}

CallTarget TargetOf(const std::string& name) {
    const std::string upper = Upper(name);
    if (!Known(upper)) return CallTarget::None;
    // Procedures are named with a P, screens with a letter of their own.
    if (upper.front() == 'P')
        return IsProcedureRegistered(upper) ? CallTarget::Procedure : CallTarget::None;
    return IsScreenRegistered(upper) ? CallTarget::Screen : CallTarget::None;
}

void CallByName(const std::string& name) {
    BusyPointer pointer;
    const std::string upper = Upper(name);
    switch (TargetOf(upper)) {
        case CallTarget::Procedure:
            try {
                // The procedure runs with the hourglass showing. For a DaoError the pointer is
                // released before the error handler shows anything. Other exceptions propagate,
                // and the destructor still restores the pointer.
                Procedures()[upper]();
            } catch (const DaoError& e) {
                pointer.Release();
                db_errors::HandleError(e);
            }
            return;
        case CallTarget::Screen: {
            std::vector<Value> args = EmptyArguments(upper);
            // The pointer is released before OpenScreen, which waits until the screen closes, so
            // the user never sees the hourglass while working in the screen.
            pointer.Release();
            OpenScreen(upper, args);
            return;
        }
        case CallTarget::None: break;
    }
    pointer.Release();
    // Reached only for CallTarget::None. The box shows the name exactly as it was passed, not the
    // capitalised form.
    MsgBox(" Error Calling " + name, MsgButtons::Ok, MsgIcon::None);
}

void OnExitCode(int16_t code) {
    if (code == 0) {
        if (MainWindow* main = CurrentMainWindow()) main->UnloadMainWindow();
        return;
    }
    // For example, 50 sends F1 to the active screen, while 49 and any negative code do nothing.
    // Nothing happens either when there is no host or no active screen.
    if (code > 49) {
        ScreenHost* host = CurrentScreenHost();
        if (Screen* active = host ? host->ActiveScreen() : nullptr) active->UserKey(keys::F1);
    }
}

}  // namespace kodavi::screen_dispatch
