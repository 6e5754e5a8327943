#pragma once
// The program's database in a private folder, the grids' temporary database
// beside it, and a scripted host that keeps every status text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/clock.h"
#include "runtime/error_translation.h"
#include "runtime/money.h"
#include "runtime/program_state.h"
#include "runtime/tempdb.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

class CodeTablesHost : public ScriptedHost {
public:
    std::vector<std::pair<int, std::string>> statusLog;
    void SetStatusText(int panel, const std::string& text) override {
        statusLog.emplace_back(panel, text);
        ScriptedHost::SetStatusText(panel, text);
    }
    int DoneCount() const {
        return static_cast<int>(
            std::count(statusLog.begin(), statusLog.end(), std::make_pair(2, std::string("Done"))));
    }
    int CountOf(const std::string& text) const {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                               [&](const ShownMessage& m) { return m.text == text; }));
    }
};

class CodeTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vn_stdfu_mod::TempDatabase(0);
        if (const char* old = std::getenv("TEMP")) oldTemp_ = old;
        ::setenv("TEMP", dir.path().string().c_str(), 1);
        Program().database = Database::Open(dir.file("VN_DATA.MDB"));
        VN_LOCFU_MOD::LastErrorNumber() = 0;
    }
    void TearDown() override {
        Program().database.reset();
        vn_stdfu_mod::TempDatabase(0);
        if (oldTemp_) ::setenv("TEMP", oldTemp_->c_str(), 1);
        else ::unsetenv("TEMP");
    }

    Database& db() { return *Program().database; }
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

    TempDir dir;

private:
    std::optional<std::string> oldTemp_;
};

}  // namespace kodavi::testing
