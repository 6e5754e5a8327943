/*
 * Tests for the active agent. active_agent marks one agent "S" and every other agent "N", and
 * stores its id in each PARAMETROS row. active_agent_id reads that id back, active_agent_data
 * fills the fields of the agent and its person, and agent_lookup reports whether an id exists. The
 * database, the seeding helpers and the Flags and ParametersAgents readers come from
 * AgentsFixture.
 */
#include <gtest/gtest.h>

#include "agents/active_agent.h"
#include "agents/active_agent_data.h"
#include "agents/agent_lookup.h"
#include "agents/active_agent_id.h"
#include "agents_fixture.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {



// Has no members of its own; tests use the fixture's database unless a case needs its own.
class ActiveAgentTest : public AgentsFixture {};

// The rows rules: no row, one row and two rows of PARAMETROS.
TEST_F(ActiveAgentTest, ActivationWritesEveryParametersRowAndEveryFlag) {
    for (int rows : {0, 1, 2}) {
        SCOPED_TRACE(rows);
        // A fresh database for each pass, so the rows of one count never reach the next.
        testing::FreshDatabase fresh;
        Database& d = fresh.db();
        for (int i = 0; i < rows; ++i) AddParametersRow(d, static_cast<int16_t>(i + 1), 7);
        AddAgent(d, 7, "ana");
        AddAgent(d, 12, "beto");
        AddAgent(d, 30, "ciro");

        Money id = Money::fromInt(12);
        active_agent::Execute(d, id);

        EXPECT_EQ(Flags(d), "7:N 12:S 30:N");
        // There is one entry per PARAMETROS row, each now 12; with no row the list is empty.
        EXPECT_EQ(ParametersAgents(d), std::vector<int64_t>(rows, 12));

        Money current = Money::fromInt(99);
        active_agent_id::Execute(d, current);
        // With no row, the reader leaves its argument as it was, 99.
        EXPECT_EQ(current, Money::fromInt(rows == 0 ? 99 : 12));
    }
}

TEST_F(ActiveAgentTest, UnknownAgentClearsEveryFlagAndKeepsTheStoredAgent) {
    AddParametersRow(db(), 1, 7);
    AddAgent(db(), 7, "ana", "S");
    AddAgent(db(), 12, "beto", "N");
    // An id that no agent has clears the "S" of agent 7 but leaves PARAMETROS at 7.
    for (int64_t unknown : {0, 9, 40}) {
        Money id = Money::fromInt(unknown);
        active_agent::Execute(db(), id);
        EXPECT_EQ(Flags(db()), "7:N 12:N");
        EXPECT_EQ(ParametersAgents(db()), std::vector<int64_t>{7});
    }
}

TEST_F(ActiveAgentTest, ReadersTakeTheRowWithTheHighestKey) {
    // The row with key 5 wins, although it was added first.
    AddParametersRow(db(), 5, 12);
    AddParametersRow(db(), 2, 7);  // lower key, added later
    Money id;
    active_agent_id::Execute(db(), id);
    EXPECT_EQ(id, Money::fromInt(12));
}

TEST_F(ActiveAgentTest, ActiveAgentWithItsPersonAndDocument) {
    AddDocument(db(), 96, "DNI");
    const int64_t person = AddPerson(db(), "  Escribana Ana  ", 96, 27123456, 20271234563, "Calle 1");
    AddAgent(db(), person, "ana", "S", 4321, 0, 55);
    AddParametersRow(db(), 1, person);

    // The starting values are not empty, so each output that gets overwritten shows up.
    Money id, cuit, doc, number, condition = Money::fromInt(9);
    std::string name, address, docDesc, phone = "x", flag;
    int16_t docCode = -1;
    int32_t reg = -1;
    active_agent_data::Execute(db(), id, name, cuit, address, docCode, docDesc, doc, number, phone,
                               flag, condition, reg);
    EXPECT_EQ(id, Money::fromInt(person));
    // The name comes back untrimmed.
    EXPECT_EQ(name, "  Escribana Ana  ");
    EXPECT_EQ(cuit, Money::fromInt(20271234563));
    EXPECT_EQ(address, "Calle 1");
    EXPECT_EQ(docCode, 96);
    EXPECT_EQ(docDesc, "DNI");
    EXPECT_EQ(doc, Money::fromInt(27123456));
    EXPECT_EQ(number, Money::fromInt(4321));
    // The phone is overwritten with the agent's empty one.
    EXPECT_EQ(phone, "");
    EXPECT_EQ(flag, "S");
    // The starting condition of 9 is replaced by the agent's 0.
    EXPECT_EQ(condition, Money::fromInt(0));
    EXPECT_EQ(reg, 55);
}

TEST_F(ActiveAgentTest, ActiveAgentWithoutAgentOrPerson) {
    struct Case {
        const char* what;
        int params;        // -1: no PARAMETROS row
        bool agentExists;  // agent 7 registered (without a person row)
    };
    for (const Case& c : {Case{"no parameters row", -1, true}, Case{"agent 0", 0, true},
                          Case{"agent without person", 7, true}, Case{"unknown agent", 7, false}}) {
        SCOPED_TRACE(c.what);
        testing::FreshDatabase fresh;
        Database& d = fresh.db();
        if (c.params >= 0) AddParametersRow(d, 1, c.params);
        if (c.agentExists) AddAgent(d, 7, "ana", "N", 88, 2, 3);

        Money id = Money::fromInt(5), cuit = Money::fromInt(1), doc = Money::fromInt(2),
              number = Money::fromInt(3), condition = Money::fromInt(4);
        std::string name = "n", address = "a", docDesc = "d", phone = "p", flag = "f";
        int16_t docCode = 6;
        int32_t reg = 7;
        active_agent_data::Execute(d, id, name, cuit, address, docCode, docDesc, doc, number,
                                   phone, flag, condition, reg);
        // The id comes from PARAMETROS whenever a row exists, even for agent 0, which has no agent
        // row.
        if (c.params < 0) {
            EXPECT_EQ(id, Money::fromInt(5));
        } else {
            EXPECT_EQ(id, Money::fromInt(c.params));
        }
        // Outputs are written only when the row names an existing agent. Because its person is
        // missing, the person fields are emptied.
        if (c.params == 7 && c.agentExists) {
            // Agent data filled, person data emptied.
            EXPECT_EQ(name, "");
            EXPECT_EQ(address, "");
            EXPECT_EQ(cuit, Money());
            EXPECT_EQ(doc, Money());
            EXPECT_EQ(docCode, 0);
            EXPECT_EQ(docDesc, "");
            EXPECT_EQ(number, Money::fromInt(88));
            EXPECT_EQ(flag, "N");
            EXPECT_EQ(condition, Money::fromInt(2));
            EXPECT_EQ(reg, 3);
        } else {
            // Nothing touched.
            EXPECT_EQ(name, "n");
            EXPECT_EQ(address, "a");
            EXPECT_EQ(cuit, Money::fromInt(1));
            EXPECT_EQ(docCode, 6);
            EXPECT_EQ(number, Money::fromInt(3));
            EXPECT_EQ(flag, "f");
            EXPECT_EQ(reg, 7);
        }
    }
}

TEST_F(ActiveAgentTest, FindsOnlyAnExactAgentId) {
    AddAgent(db(), 10, "a");
    AddAgent(db(), 20, "b");
    // Only equal ids are found, and found is overwritten with 0 or 1 in every case.
    for (auto [id, expected] : std::vector<std::pair<int, int>>{{10, 1}, {20, 1}, {15, 0}, {21, 0}, {0, 0}}) {
        Money m = Money::fromInt(id);
        int16_t found = 9;
        agent_lookup::Execute(db(), m, found);
        EXPECT_EQ(found, expected) << id;
    }
}

}  // namespace
}  // namespace kodavi
