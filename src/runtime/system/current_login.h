#pragma once
// Who logged in during this run of the program: nobody yet, the
// administrator, or one agent (by its id). The login window sets it once the
// credentials have been checked; the shell reads it to keep every application
// command closed until then, and the screens that decide rights read it.
// It is set only by a successful login, never derived from a typed or stored
// user name, and it is not the stored active agent of the parameters record
// (an administrator login leaves that one as the last agent login set it).
#include "runtime/values/money.h"

namespace kodavi {

enum class LoginKind { Nobody, Administrator, Agent };

class CurrentLogin {
public:
    static LoginKind Kind();
    // Someone has logged in during this run.
    static bool LoggedIn() { return Kind() != LoginKind::Nobody; }
    static bool IsAdministrator() { return Kind() == LoginKind::Administrator; }
    static bool IsAgent() { return Kind() == LoginKind::Agent; }
    // The agent who logged in; 0 for the administrator and before a login.
    static Money AgentId();

    // A successful login. A later login replaces an earlier one.
    static void SetAdministrator();
    static void SetAgent(Money agentId);
    // Back to nobody (tests; a fresh run starts so).
    static void Reset();
};

// Logs in for the life of a scope and puts back what was there (tests).
class ScopedLogin {
public:
    ScopedLogin();                       // the administrator
    explicit ScopedLogin(Money agentId);  // an agent
    ~ScopedLogin();
    ScopedLogin(const ScopedLogin&) = delete;
    ScopedLogin& operator=(const ScopedLogin&) = delete;

private:
    LoginKind previousKind_;
    Money previousAgent_;
};

}  // namespace kodavi
