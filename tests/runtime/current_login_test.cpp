/*
 * Exercises the process-wide login state. Reset leaves nobody logged in, an agent login records
 * its id, and a later administrator login replaces it with no agent id. A ScopedLogin sets an
 * agent only for its scope and then brings back the administrator login.
 */
#include <gtest/gtest.h>

#include "runtime/system/current_login.h"

namespace kodavi {
namespace {

TEST(CurrentLogin, NobodyThenTheAdministratorOrAnAgent) {
    // The state is global and may remain from earlier tests, so it is reset first.
    CurrentLogin::Reset();
    EXPECT_EQ(CurrentLogin::Kind(), LoginKind::Nobody);
    EXPECT_FALSE(CurrentLogin::LoggedIn());

    CurrentLogin::SetAgent(Money::fromInt(12));
    EXPECT_TRUE(CurrentLogin::LoggedIn());
    EXPECT_TRUE(CurrentLogin::IsAgent());
    EXPECT_FALSE(CurrentLogin::IsAdministrator());
    EXPECT_EQ(CurrentLogin::AgentId(), Money::fromInt(12));

    // A later login replaces the earlier one; the administrator has no agent.
    CurrentLogin::SetAdministrator();
    EXPECT_TRUE(CurrentLogin::IsAdministrator());
    EXPECT_FALSE(CurrentLogin::IsAgent());
    EXPECT_EQ(CurrentLogin::AgentId(), Money());

    {
        ScopedLogin agent(Money::fromInt(4));
        EXPECT_EQ(CurrentLogin::AgentId(), Money::fromInt(4));
    }
    EXPECT_TRUE(CurrentLogin::IsAdministrator());
    CurrentLogin::Reset();
    EXPECT_EQ(CurrentLogin::AgentId(), Money());
}

}  // namespace
}  // namespace kodavi
