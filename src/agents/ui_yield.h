#pragma once
// Long loops over rows let the windows handle their pending events now and
// then, so the program does not look frozen: at most once every 10
// milliseconds, and always at the first step.
#include <chrono>
#include <optional>
#include <string>

#include "runtime/dao.h"
#include "runtime/value.h"

namespace kodavi {

class UiYield {
public:
    static constexpr std::chrono::milliseconds kInterval{10};
    // Call after each step of the loop.
    void Step();

private:
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Sets `field` to `value` in every PARAMETROS row, in key order, in one
// transaction (a savepoint inside the caller's), yielding to the windows
// between rows. Each row is put in edit mode with the lock wait of
// vn_stdfu_mod::EditRecord; a row the database refuses keeps its value and
// the walk goes on; a failure of the database itself is thrown (nothing is
// written then). Returns the number of rows seen.
int SetInEveryParametersRow(Database& db, const std::string& field, const Value& value);

}  // namespace kodavi
