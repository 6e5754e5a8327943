// VN_DISP_MOD — opening a program object by its name, and the exit codes
#pragma once
// Opening one of the program's objects by its name: a screen through its
// entry without arguments, a procedure through its Execute. The names are a
// fixed list; nothing typed reaches it. Nothing in the program calls these
// routines: they are there for tools and scripts of the runtime.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kodavi::screen_dispatch {

// The names CallByName knows, in capitals.
const std::vector<std::string>& CallableNames();

// A procedure run by name (the program registers its procedures at start-up;
// registering a name again replaces it). Names compare without case.
void RegisterProcedureCall(const std::string& name, std::function<void()> execute);
bool IsProcedureRegistered(const std::string& name);

// What a name of the list reaches in this build.
enum class CallTarget { None, Screen, Procedure };
CallTarget TargetOf(const std::string& name);

// Shows the hourglass and opens the object of that name: a screen through
// its entry (waiting until it closes), a procedure through its Execute. A
// name not in the list, or one this build has no object for, puts the
// pointer back and shows " Error Calling " and the name in a plain box.
// The pointer is the normal one again when the call returns.
void CallByName(const std::string& name);

// An exit code of a companion: 0 unloads the main window, a code above 49
// sends F1 to the active screen, any other does nothing.
void OnExitCode(int16_t code);

}  // namespace kodavi::screen_dispatch
