/*
 * Clears stored declarations. declarations_reset empties every declaration table and resets
 * ParametrosSecPres, optionally dropping agents and taxpayers too. agent_full_delete removes one
 * agent with its declarations, lines and record. agent_deletion asks the user for an agent number
 * and then calls agent_full_delete. Each deletion runs in one transaction, and At marks fixed
 * steps where a hook set through maintenance_testing runs.
 */
#include "export/declarations_maintenance.h"

#include <cctype>
#include <limits>

#include "deeds/deed_store.h"
#include "runtime/database/error_translation.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/screens/input_dialog.h"

namespace kodavi {

namespace {

// Stays empty until SetHook sets it; while it is empty, At does nothing.
std::function<void(maintenance_testing::Point)>& Hook() {
    static std::function<void(maintenance_testing::Point)> hook;
    return hook;
}

// A hook that throws DaoError lands in the caller's catch, so a test can drive the rollback path.
void At(maintenance_testing::Point p) {
    if (Hook()) Hook()(p);
}

// The detail tables of a declaration, children before their parents.
constexpr const char* kDetailTables[] = {
    "DECJURESCRIBANOSSELLOSINMUEBLE", "DECJURESCRIBANOSSELLOSCONTRATA",
    "DECJURESCRIBANOSSELLOSLINEAAC1", "DECJURESCRIBANOSSELLOSLINEAAC2",
    "DECJURESCRIBANOSSELLOSLINEAACT"};

}  // namespace

namespace maintenance_testing {
void SetHook(std::function<void(Point)> hook) { Hook() = std::move(hook); }
}  // namespace maintenance_testing

namespace declarations_reset {

void Execute(Database& db, int16_t clean, std::string& result) {
    // Becomes "si" only after the commit succeeds.
    result = "no";
    try {
        Transaction tx(db);
        for (const char* table : kDetailTables) db.Execute(std::string("DELETE FROM ") + table);
        At(maintenance_testing::Point::DetailsDeleted);
        db.Execute("DELETE FROM DECJURESCRIBANOSSELLOS");
        At(maintenance_testing::Point::HeadersDeleted);
        db.Execute("UPDATE PARAMETROS SET ParametrosSecPres = ?", {Value(Money())});
        // Only clean 1 also removes agents and taxpayers; any other value keeps them.
        if (clean == 1) {
            // The regime lines go with their agents: a line left behind would
            // belong to the next agent registered under the same number.
            db.Execute("DELETE FROM AGENTESSELLOSLINEA");
            db.Execute("DELETE FROM AGENTESSELLOS");
            db.Execute("DELETE FROM CONTRIBUYENTESSELLOS");
        }
        At(maintenance_testing::Point::BeforeCommit);
        tx.Commit();
        result = "si";
    } catch (const DaoError&) {
        // Rolled back: every declaration is still there.
    }
    // Runs after both outcomes, but unlike in agent_full_delete an error here is not caught.
    db.Idle();
}

}  // namespace declarations_reset

namespace agent_full_delete {

void Execute(Database& db, Money agent) {
    bool looked = false;
    bool exists = false;
    bool done = false;
    try {
        auto found = db.Select("SELECT COUNT(*) FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                               {Value(agent)});
        exists = found->Get(0).toInt() > 0;
        looked = true;
        if (exists) {
            Transaction tx(db);
            std::vector<Money> keys;
            // All keys are read and the cursor is released before any deletion, so no delete runs
            // under an open cursor over these rows.
            auto q = db.Select(
                "SELECT DecJurEscribanosSellosid FROM DECJURESCRIBANOSSELLOS "
                "WHERE StAgenteResponsableId = ? ORDER BY DecJurEscribanosSellosid",
                {Value(agent)});
            for (; !q->Eof(); q->MoveNext()) keys.push_back(Money::fromInt(q->Get(0).toInt()));
            q.reset();
            for (Money key : keys) {
                // A declaration that is not deleted becomes a DaoError, so the whole agent
                // deletion is abandoned before the commit.
                if (!deed_delete::Execute(db, key))
                    throw DaoError(daoerr::kNoCurrentRecord, "declaration not deleted");
            }
            At(maintenance_testing::Point::HeadersDeleted);
            db.Execute("DELETE FROM AGENTESSELLOSLINEA WHERE AgentessellosId = ?", {Value(agent)});
            db.Execute("DELETE FROM AGENTESSELLOS WHERE AgentessellosId = ?", {Value(agent)});
            At(maintenance_testing::Point::BeforeCommit);
            tx.Commit();
            done = true;
        }
    } catch (const DaoError&) {
        done = false;
    }
    try {
        // Errors from Idle are swallowed so the user still sees a message.
        db.Idle();
    } catch (const DaoError&) {
    }
    // A lookup the database refused is a failure, not a missing agent.
    if (looked && !exists) {
        MsgBox(kMsgMissing, MsgButtons::Ok, MsgIcon::Information);
    } else if (done) {
        MsgBox(kMsgDone, MsgButtons::Ok, MsgIcon::Information);
    } else {
        MsgBox(kMsgFailed, MsgButtons::Ok, MsgIcon::Information);
    }
}

}  // namespace agent_full_delete

namespace agent_deletion {

// Skips leading spaces and tabs, then reads digits up to the first other character, so " 42abc"
// gives 42.
Money LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A number larger than any amount can hold names no agent: 0, so that
    // nothing is deleted (a cut-off or wrapped value could name another).
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max() / Money::kScale;
    int64_t n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // Stops before n * 10 + digit could pass kLargest, which is int64 max divided by
        // Money::kScale, so the scaled amount also fits.
        if (n > (kLargest - digit) / 10) return Money();
        n = n * 10 + digit;
    }
    return Money::fromInt(n);
}

void AskAndDelete(Database& db) {
    if (!AskYesNoDialog(kAskContinue, YesNoFocus::Cancel)) return;
    std::string answer;
    ScreenInstance<InputDialog>().VNObjDsp(kAskNumber, 0, answer);
    const Money agent = LeadingNumber(answer);
    // An empty amount, which an overflowing number gives, deletes nothing.
    if (agent == Money()) return;
    agent_full_delete::Execute(db, agent);
}

}  // namespace agent_deletion

}  // namespace kodavi
