#pragma once
// The code-table screens' tests: rows written straight into the currency
// and rate tables of the program's database in a private folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/values/clock.h"
#include "runtime/database/error_translation.h"
#include "runtime/values/money.h"
#include "runtime/database/program_state.h"
#include "runtime/database/tempdb.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class CodeTablesTest : public ProgramDatabaseTest {
protected:
    int64_t Count(const std::string& table) {
        return db().Select("SELECT COUNT(*) FROM " + table)->Get(0).toInt();
    }
    int64_t AddCurrency(const std::string& desc) {
        db().Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES (?)", {Value(desc)});
        return db().Select("SELECT MAX(MonedaId) FROM MONEDASELLOS")->Get(0).toInt();
    }
    int64_t AddRate(int64_t currency, Date date, Money amount) {
        db().Execute("INSERT INTO COTIZACIONES (MonedaId, CotizacionesFecha, CotizacionesImporte) "
                     "VALUES (?, ?, ?)",
                     {Value(Money::fromInt(currency)), Value(date), Value(amount)});
        return db().Select("SELECT MAX(CotizacionesId) FROM COTIZACIONES")->Get(0).toInt();
    }
    // The stored amount of a rate, or nothing when the rate is gone.
    std::optional<Money> RateAmount(int64_t key) {
        auto q = db().Select("SELECT CotizacionesImporte FROM COTIZACIONES WHERE CotizacionesId = ?",
                             {Value(key)});
        if (q->Eof()) return std::nullopt;
        return q->Get(0).toMoney();
    }
};

}  // namespace kodavi::testing
