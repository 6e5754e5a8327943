/*
 * Keeps the process-wide last error number and text, and turns an error number into a status and a
 * result, showing a message box for most numbers. Number 1060 ends the program through a handler
 * that can be replaced. Record edits are retried while a lock error persists, waiting through a
 * hook that can be replaced, until the lock policy's limit.
 */
#include "runtime/database/error_translation.h"

#include <cstdlib>
#include <thread>

#include "runtime/system/msgbox.h"

namespace kodavi {

namespace db_errors {

namespace {
// By default the program exits with status 1; SetEndProgramHandler replaces this.
std::function<void()>& EndHandler() {
    static std::function<void()> h = [] { std::exit(1); };
    return h;
}
}  // namespace

// Function-local statics, created on first use and shared by every caller in the process.
int& LastErrorNumber() {
    static int n = 0;
    return n;
}

std::string& LastErrorText() {
    static std::string t;
    return t;
}

void SetEndProgramHandler(std::function<void()> handler) { EndHandler() = std::move(handler); }

// A pending error replaces the stored number but keeps any text already stored, so text set by
// HandleError wins over the error's description.
int TranslateError(int& status, const DaoError* pending) {
    int n;
    if (pending) {
        LastErrorNumber() = pending->number();
        if (LastErrorText().empty()) LastErrorText() = pending->description();
        n = pending->number();
    } else {
        n = LastErrorNumber();
    }
    const std::string text = LastErrorText();
    status = n;
    int result = n;
    if (n == 0) {
        status = 0;
        result = 0;
    } else if (n == 76 || n == 481) {
        status = -10;
        result = -11;
    } else if (n == 3022) {
        MsgBox("Ya existe el registro", MsgButtons::Ok);
    } else if (n == 2004) {
        MsgBox("Transaction Log Is Full, must commit or rollback", MsgButtons::YesNo);
    } else if (n == 3197) {
        MsgBox("Los datos fueron modificados por otro usuario (%1).Descarta modificaciones",
               MsgButtons::YesNo);
    } else if (n == 1060) {
        MsgBox(text, MsgButtons::Ok);
        LastErrorText().clear();
        EndHandler()();
        return n;
    } else if (n >= 1001 && n <= 1200) {
        MsgBox(text, MsgButtons::Ok);
    } else {
        // A positive number gets a leading space where a negative one shows its sign: 5 gives
        // "Error No.  5 : …" and -5 gives "Error No. -5 : …".
        std::string number = n > 0 ? " " + std::to_string(n) : std::to_string(n);
        MsgBox("Error No. " + number + " : " + text, MsgButtons::Ok);
    }
    // Clearing the text lets the next pending error's description be taken.
    LastErrorText().clear();
    return result;
}

// Returns the status, not the result, e.g. -10 for number 76.
int HandleError(int number, const std::string& text) {
    LastErrorNumber() = number;
    LastErrorText() = text;
    int status = 0;
    TranslateError(status);
    return status;
}

int HandleError(const DaoError& error) { return HandleError(error.number(), error.description()); }

}  // namespace db_errors

namespace lock_wait {

namespace {
std::function<void(std::chrono::milliseconds)>& WaitHook() {
    static std::function<void(std::chrono::milliseconds)> h = [](std::chrono::milliseconds d) {
        std::this_thread::sleep_for(d);
    };
    return h;
}
}  // namespace

LockWaitPolicy& LockPolicy() {
    static LockWaitPolicy p;
    return p;
}

void SetLockWaitHook(std::function<void(std::chrono::milliseconds)> hook) {
    WaitHook() = std::move(hook);
}

// Returns whether any retry happened. The time limit counts from the first attempt on the steady
// clock; once it is reached, the lock error is rethrown to the caller.
bool EditRecord(Recordset& rs) {
    using Clock = std::chrono::steady_clock;
    bool retried = false;
    const auto start = Clock::now();
    for (;;) {
        try {
            rs.Edit();
            return retried;
        } catch (const DaoError& e) {
            if (!IsLockError(e.number())) return retried;
            // A lock that never clears must not hang the caller: after the
            // policy's limit it ends in a failure the caller reports.
            if (Clock::now() - start >= LockPolicy().giveUpAfter) throw;
        }
        // Sleeps by default; tests can replace the wait through SetLockWaitHook.
        WaitHook()(LockPolicy().retryInterval);
        retried = true;
    }
}

}  // namespace lock_wait

}  // namespace kodavi
