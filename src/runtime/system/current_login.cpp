/*
 * Keeps who logged in during this run in one function-local static state, written as a pair by
 * Put. ScopedLogin saves that pair on construction and restores it on destruction, so nested
 * scopes unwind in reverse order.
 */
#include "runtime/system/current_login.h"

namespace kodavi {

namespace {

struct LoginState {
    LoginKind kind = LoginKind::Nobody;
    Money agent;
};

LoginState& State() {
    static LoginState state;
    return state;
}

void Put(LoginKind kind, Money agent) {
    State().kind = kind;
    State().agent = agent;
}

}  // namespace

LoginKind CurrentLogin::Kind() { return State().kind; }

// The stored agent is returned only for an agent login; otherwise a default Money is returned.
Money CurrentLogin::AgentId() { return State().kind == LoginKind::Agent ? State().agent : Money(); }

void CurrentLogin::SetAdministrator() { Put(LoginKind::Administrator, Money()); }

void CurrentLogin::SetAgent(Money agentId) { Put(LoginKind::Agent, agentId); }

void CurrentLogin::Reset() { Put(LoginKind::Nobody, Money()); }

// The previous pair is captured in the initializer list, before the new login overwrites it.
ScopedLogin::ScopedLogin() : previousKind_(State().kind), previousAgent_(State().agent) {
    CurrentLogin::SetAdministrator();
}

ScopedLogin::ScopedLogin(Money agentId)
    : previousKind_(State().kind), previousAgent_(State().agent) {
    CurrentLogin::SetAgent(agentId);
}

ScopedLogin::~ScopedLogin() { Put(previousKind_, previousAgent_); }

}  // namespace kodavi
