// VN_LOCFU_MOD, vn_stdfu_mod — turning database errors into messages
#pragma once
// Turning a database error into the one message the user sees, and waiting
// out row locks held by another program.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/database/dao.h"

namespace kodavi {

namespace db_errors {

// The last error caught by a handler; a successful write clears the number.
int& LastErrorNumber();
std::string& LastErrorText();

// Shows the message that fits the error and returns its result: 0 for no
// error, -11 (status -10) for the silent file/picture errors 76 and 481, else
// the error number. With a pending error, its number and text are noted
// first. Error 1060 ends the program through the end handler.
int TranslateError(int& status, const DaoError* pending = nullptr);

// The handler shape every data routine follows: note the error, translate it
// and return the status (-10: go on with the next statement; 0: success;
// anything else: the routine fails).
int HandleError(const DaoError& error);
int HandleError(int number, const std::string& text);

// What ends the program for error 1060 (tests replace it).
void SetEndProgramHandler(std::function<void()> handler);

}  // namespace db_errors

namespace lock_wait {

// How long EditRecord waits between tries and how long in all before it
// gives up on a lock that never clears.
struct LockWaitPolicy {
    std::chrono::milliseconds retryInterval{2000};
    std::chrono::milliseconds giveUpAfter{60000};
};
LockWaitPolicy& LockPolicy();
// Called while waiting between tries, so the window stays responsive.
void SetLockWaitHook(std::function<void(std::chrono::milliseconds)> hook);

// Puts the current row into edit mode, waiting out locks of other programs.
// Returns true when at least one retry was needed (the caller re-reads the
// row). Any other error returns at once with the row not in edit mode. A lock
// that outlasts the policy's limit throws DaoError(kLocked).
bool EditRecord(Recordset& rs);

}  // namespace lock_wait

}  // namespace kodavi
