/*
 * Tests agent registration, password changes and the administrator password by reading the stored
 * AGENTESSELLOS, AGENTESSELLOSLINEA and PARAMETROS rows directly. Register wraps
 * agent_registration::Execute with a fixed number 1234, condition 1 and register 77, and returns
 * its result code: 1 when a new agent is stored and 0 otherwise in these tests. CredentialsTest
 * points the settings at a file that is never created in a temporary folder, so the administrator
 * credential starts from its defaults. TearDown puts back the earlier settings file. The checks
 * cover argon2id hashes, a 32-character key per agent, and blanks being ignored around passwords.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/system/admin_credential.h"
#include "agents/agent_registration.h"
#include "agents/agent_credentials.h"
#include "agents/parameters_admin_password.h"
#include "agents_fixture.h"
#include "runtime/system/settings.h"
#include "runtime/values/password_hash.h"

using namespace kodavi::testing;

namespace kodavi {
namespace {

// Snapshot of one agent row. exists stays false when no row has the id, and the other fields then
// keep their defaults.
struct StoredAgent {
    bool exists = false;
    std::string user, clave, key, active;
    Money number, condition;
    int32_t reg = 0;
};

StoredAgent ReadAgent(Database& db, int64_t id) {
    StoredAgent a;
    auto rs = db.OpenTable("AGENTESSELLOS");
    // An exact seek on the key. NoMatch means no agent has this id.
    rs->Seek("=", {Money::fromInt(id)});
    if (rs->NoMatch()) return a;
    a.exists = true;
    a.user = rs->Get("AgentesSellosUsr").toText();
    a.clave = rs->Get("AgentesSellosClave").toText();
    a.key = rs->Get("AgentesSellosKey").toText();
    a.active = rs->Get("AgentesSellosActivo").toText();
    a.number = rs->Get("AgentesSellosNroInscripcion").toMoney();
    a.condition = rs->Get("AgentesSellosEstado").toMoney();
    a.reg = static_cast<int32_t>(rs->Get("AgentesSellosRegNotarial").toInt());
    return a;
}

// Counts only the lines for regime 1. The tests expect 0 or 1, which is how a second registration
// shows it added no duplicate.
int RegimeLines(Database& db, int64_t id) {
    auto q = db.Select("SELECT count(*) FROM AGENTESSELLOSLINEA WHERE AgentessellosId = ? AND "
                       "RegimenesSellosId = 1",
                       {Money::fromInt(id)});
    return static_cast<int>(q->Get(0).toInt());
}

int16_t Register(Database& db, int64_t id, std::string user, std::string password,
                 std::string active = "") {
    Money mid = Money::fromInt(id), number = Money::fromInt(1234), condition = Money::fromInt(1);
    int32_t reg = 77;
    // Starts at -1 so that a result the call never wrote cannot be taken for 0 or 1.
    int16_t result = -1;
    agent_registration::Execute(db, mid, number, active, condition, reg, user, password, result);
    return result;
}

class CredentialsTest : public AgentsFixture {
protected:
    void SetUp() override {
        // Kept so TearDown can restore it and later tests see the same settings as before.
        previousSettings_ = SettingsFile();
        SetSettingsFile(dir_.file("kodavi.INI"));  // no file: the defaults
    }
    void TearDown() override { SetSettingsFile(previousSettings_); }
    TempDir dir_;
    std::string previousSettings_;
};

TEST_F(CredentialsTest, RegisteringStoresAHashUnderAFreshKeyAndTheRegimeLine) {
    // The blanks around the password are stripped before hashing, and the Verify calls below
    // depend on that.
    ASSERT_EQ(Register(db(), 7, "ana", "  secreta  "), 1);
    ASSERT_EQ(Register(db(), 8, "beto", "secreta", "S"), 1);

    StoredAgent a = ReadAgent(db(), 7), b = ReadAgent(db(), 8);
    EXPECT_EQ(a.user, "ana");
    EXPECT_EQ(a.active, "");
    EXPECT_EQ(b.active, "S");
    EXPECT_EQ(a.number, Money::fromInt(1234));
    EXPECT_EQ(a.condition, Money::fromInt(1));
    EXPECT_EQ(a.reg, 77);
    EXPECT_EQ(RegimeLines(db(), 7), 1);
    EXPECT_EQ(RegimeLines(db(), 8), 1);

    // Never the password itself; a key of its own for each agent.
    EXPECT_EQ(a.clave.find("secreta"), std::string::npos);
    // rfind with position 0 is a prefix test: the stored hash must begin with the argon2id marker.
    EXPECT_EQ(a.clave.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(a.key.size(), 32u);
    // Both agents use "secreta", so different keys are the only reason their hashes differ.
    EXPECT_NE(a.key, b.key);
    EXPECT_NE(a.clave, b.clave);

    // Stored without its blanks; typed, blanks around it do not count.
    EXPECT_TRUE(password_hash::Verify("secreta", a.key, a.clave));
    EXPECT_TRUE(password_hash::Verify("secreta   ", a.key, a.clave));
    EXPECT_TRUE(password_hash::Verify("  secreta", a.key, a.clave));
    // The right password with another agent's key fails, which shows the key is part of what is
    // hashed.
    EXPECT_FALSE(password_hash::Verify("secreta", b.key, a.clave));
}

TEST_F(CredentialsTest, RegisteringAnExistingIdKeepsItsCredentials) {
    // An agent that already exists but has no regime line. Registration must add the line and
    // leave the user and the credentials alone.
    AddAgent(db(), 7, "ana", "S", 1, 0, 0, "guardada", "k");  // no regime line
    EXPECT_EQ(Register(db(), 7, "otro", "nueva"), 0);
    StoredAgent a = ReadAgent(db(), 7);
    EXPECT_EQ(a.user, "ana");
    EXPECT_EQ(a.clave, "guardada");
    EXPECT_EQ(a.key, "k");
    EXPECT_EQ(RegimeLines(db(), 7), 1);  // the missing line was added

    EXPECT_EQ(Register(db(), 7, "otro", "nueva"), 0);
    EXPECT_EQ(RegimeLines(db(), 7), 1);  // and not twice
}

TEST_F(CredentialsTest, ARefusedAgentRowStoresNothing) {
    // A user name longer than the field: neither the agent nor its line.
    EXPECT_EQ(Register(db(), 9, "un-nombre-demasiado-largo", "x"), 0);
    EXPECT_FALSE(ReadAgent(db(), 9).exists);
    EXPECT_EQ(RegimeLines(db(), 9), 0);
}

TEST_F(CredentialsTest, ChangingThePasswordDrawsANewKeyAndHashEveryTime) {
    ASSERT_EQ(Register(db(), 7, "ana", "primera"), 1);
    StoredAgent before = ReadAgent(db(), 7);

    Money id = Money::fromInt(7);
    std::string password = "segunda", user = "ana2";
    // Called twice with the same password. Each call must draw a new key and so write a different
    // hash.
    agent_credentials::Execute(db(), id, password, user);
    StoredAgent once = ReadAgent(db(), 7);
    agent_credentials::Execute(db(), id, password, user);
    StoredAgent twice = ReadAgent(db(), 7);

    EXPECT_EQ(once.user, "ana2");
    EXPECT_NE(once.key, before.key);
    EXPECT_NE(twice.key, once.key);
    EXPECT_NE(twice.clave, once.clave);
    EXPECT_TRUE(password_hash::Verify("segunda", twice.key, twice.clave));
    EXPECT_FALSE(password_hash::Verify("primera", twice.key, twice.clave));
    EXPECT_EQ(twice.number, before.number);  // nothing else changes

    // An id that is no agent: nothing written, nothing added.
    Money unknown = Money::fromInt(8);
    // The id has no agent row, so the call must neither create one nor touch agent 7.
    agent_credentials::Execute(db(), unknown, password, user);
    EXPECT_FALSE(ReadAgent(db(), 8).exists);
    EXPECT_EQ(ReadAgent(db(), 7).clave, twice.clave);
}

TEST_F(CredentialsTest, AdministratorPasswordResetWritesTheHashNeverThePassword) {
    // Runs with 0, 1 and 2 parameters rows, each in a database of its own.
    for (int rows : {0, 1, 2}) {
        SCOPED_TRACE(rows);
        FreshDatabase fresh;
        Database& d = fresh.db();
        for (int i = 0; i < rows; ++i) {
            AddParametersRow(d, static_cast<int16_t>(i + 3), 12);
            // Puts the plain "ORV" into every row so far, so the test can see Execute replace it
            // with the hash.
            d.Execute("UPDATE PARAMETROS SET ParametrosPwdAdmin = 'ORV'");
        }
        // Rewrites the administrator hash in every row. On an empty table it adds one row.
        parameters_admin_password::Execute(d);

        auto rs = d.OpenTable("PARAMETROS");
        int seen = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++seen) {
            const std::string stored = rs->Get("ParametrosPwdAdmin").toText();
            EXPECT_EQ(stored, admin_credential::kDefaultHash);
            // The default hash is built with an empty key, so it verifies "ORV" with "".
            EXPECT_TRUE(password_hash::Verify("ORV", "", stored));
            if (rows == 0) {
                // The row added to an empty table carries only its key and the hash.
                EXPECT_EQ(rs->Get("ParametrosId").toInt(), 0);
                EXPECT_EQ(rs->Get("ParametrosAgente").toMoney(), Money());
            } else {
                EXPECT_EQ(rs->Get("ParametrosAgente").toMoney(), Money::fromInt(12));
            }
        }
        // With 0 rows one row is added, so seen is 1. Otherwise the number of rows stays the same.
        EXPECT_EQ(seen, rows == 0 ? 1 : rows);
    }
}

TEST_F(CredentialsTest, AdministratorCredentialComesFromTheSettings) {
    // Defaults: "ORV" / "ORV", exact user name, trailing blanks ignored.
    EXPECT_TRUE(admin_credential::Matches("ORV", "ORV"));
    EXPECT_TRUE(admin_credential::Matches("ORV  ", "ORV  "));
    EXPECT_FALSE(admin_credential::Matches(" ORV", "ORV"));
    EXPECT_FALSE(admin_credential::Matches("orv", "ORV"));
    EXPECT_FALSE(admin_credential::Matches("ORV", "orv"));

    // Hashed with an empty key, the same way the default hash is checked.
    const std::string hash = password_hash::Hash("Otra.Clave", "");
    ASSERT_TRUE(SaveSetting(admin_credential::kSection, admin_credential::kUserKey, "jefe"));
    ASSERT_TRUE(SaveSetting(admin_credential::kSection, admin_credential::kHashKey, hash));
    EXPECT_TRUE(admin_credential::Matches("jefe", "Otra.Clave"));
    // Once a user and a hash are saved in the settings, the default "ORV"/"ORV" no longer matches.
    EXPECT_FALSE(admin_credential::Matches("ORV", "ORV"));

    parameters_admin_password::Execute(db());
    auto rs = db().OpenTable("PARAMETROS");
    // The fixture database has no parameters row, so this reads the row Execute added, carrying
    // the hash from the settings.
    EXPECT_EQ(rs->Get("ParametrosPwdAdmin").toText(), hash);

    // A blanked hash shuts the administrator out rather than letting an
    // empty password in.
    ASSERT_TRUE(SaveSetting(admin_credential::kSection, admin_credential::kHashKey, ""));
    EXPECT_FALSE(admin_credential::Matches("jefe", ""));
}

}  // namespace
}  // namespace kodavi
