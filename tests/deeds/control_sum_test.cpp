/*
 * Tests how a declaration's control value is built and stored. `control_sum::ControlString` joins
 * the declaration's amounts, in a fixed order, into one digit string. `char_checksum` turns a
 * string into a position-weighted sum of its characters. `control_sum::Execute` reads a stored
 * declaration by key and computes that sum. `declaration_seal::Execute` writes the sum to the
 * declaration's `Chk` column and reports whether it managed to.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "deeds/char_checksum.h"
#include "deeds/declaration_seal.h"
#include "deeds/control_sum.h"
#include "runtime/database/error_translation.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::Amount;
using Values = control_sum::ControlValues;

// A declaration whose control string sums to 24104, or to 25660 once `rectific` is 1; the seal
// tests reuse these figures.
Values Example() {
    Values v;
    v.escritura = Amount("123");
    v.taf = Amount("1000");
    v.ttf = Amount("50");
    v.tgf = Amount("1050");
    return v;
}

// Starts from an empty `Money`, so the result is this text's sum alone, since
// `char_checksum::Execute` adds to the sum it is given.
Money CheckSum(const std::string& text) {
    Money sum;
    char_checksum::Execute(text, sum);
    return sum;
}

TEST(ControlString, ComponentsInOrder) {
    Values v = Example();
    EXPECT_EQ(control_sum::ControlString(v), "0012300010000000005000000105000");
    EXPECT_EQ(CheckSum("0012300010000000005000000105000"), Money::fromInt(24104));
    v.rectific = 1;
    EXPECT_EQ(control_sum::ControlString(v), "00123001010000000005000000105000");
    EXPECT_EQ(CheckSum("00123001010000000005000000105000"), Money::fromInt(25660));

    // Each amount lands in its own place.
    Values w;
    w.escritura = Amount("1");
    w.cef = Amount("2");
    w.actaAlic = Amount("3");
    w.tfojasI = Amount("4");
    w.interesA = Amount("5");
    w.actaTas = Amount("6");
    w.tfojasT = Amount("7");
    w.interesT = Amount("8");
    EXPECT_EQ(control_sum::ControlString(w), "001000020030040050006007008000");
}

TEST(ControlString, AmountsRoundHalfUpAndWideValuesKeepTheirLeftDigits) {
    struct Case {
        const char* amount;
        const char* component;
    } cases[] = {
        {"12.3456", "1235"},
        {"12.3449", "1234"},
        {"12.345", "1235"},
        {"0.004", "0"},
        {"9999999999.99", "999999999999"},
        // 13 digits in a width of 12: rounded at the tens, then cut.
        {"12345678901.25", "123456789013"},
    };
    // Each amount is taken times 100 and rounded half up. For example, 12.345 becomes 1234.5,
    // which becomes 1235. Likewise 12345678901.25 becomes 1234567890125, which is rounded to
    // 1234567890130 and keeps its first twelve digits.
    for (const Case& c : cases) {
        Values v;
        v.taf = Amount(c.amount);
        EXPECT_EQ(control_sum::ControlString(v),
                  std::string("000") + "0" + c.component + "000000000")
            << c.amount;
    }
    // The rectification keeps two characters of its × 100.
    struct Rect {
        int rectific;
        const char* component;
    } rects[] = {{0, "0"}, {1, "10"}, {7, "70"}, {12, "12"}, {99, "99"}};
    // `rectific` is also taken times 100 and keeps two characters: 1 gives "10", while 12 gives
    // "1200", cut to "12".
    for (const Rect& r : rects) {
        Values v;
        v.rectific = r.rectific;
        EXPECT_EQ(control_sum::ControlString(v),
                  std::string("000") + r.component + "0000000000")
            << r.rectific;
    }
    // A negative amount keeps its sign, which counts as a character.
    Values n;
    n.tgf = Amount("-5");
    EXPECT_EQ(control_sum::ControlString(n), "0000000000000-500");
}

// Each character's code is weighted by its 1-based position. For "abc" that is 97·1 + 98·2 + 99·3
// = 590.
TEST(CheckSum, AddsToTheSumItIsGiven) {
    Money sum;
    char_checksum::Execute("abc", sum);
    EXPECT_EQ(sum, Money::fromInt(590));
    char_checksum::Execute("abc", sum);
    EXPECT_EQ(sum, Money::fromInt(1180));
    // A control character adds nothing but takes its position.
    EXPECT_EQ(CheckSum("a\tbc"), Money::fromInt(97 + 3 * 98 + 4 * 99));
    // The 0x7f byte at position 2 adds nothing, so 'b' is weighted 3.
    EXPECT_EQ(CheckSum(std::string("a\x7f") + "b"), Money::fromInt(97 + 3 * 98));
    EXPECT_EQ(CheckSum(""), Money());
}

class SealTest : public ::testing::Test {
protected:
    // Stores one declaration from `v` and returns the key the database gave it.
    Money AddDeclaration(const Values& v) {
        auto rs = db->OpenTable("DECJURESCRIBANOSSELLOS");
        rs->AddNew();
        rs->Set("DecJurEscribanosSellosEscritur", v.escritura);
        rs->Set("DecJurEscribanosSellosRectific", v.rectific);
        rs->Set("DecJurEscribanosSellosTAF", v.taf);
        rs->Set("DecJurEscribanosSellosCEF", v.cef);
        rs->Set("DecJurEscribanosSellosACtaAlic", v.actaAlic);
        rs->Set("DecJurEscribanosSellosTFojasI", v.tfojasI);
        rs->Set("DecJurEscribanosSellosInteresA", v.interesA);
        rs->Set("DecJurEscribanosSellosTTF", v.ttf);
        rs->Set("DecJurEscribanosSellosACtaTas", v.actaTas);
        rs->Set("DecJurEscribanosSellosTFojasT", v.tfojasT);
        rs->Set("DecJurEscribanosSellosInteresT", v.interesT);
        rs->Set("DecJurEscribanosSellosTGF", v.tgf);
        // 7.0 is a marker: a stored sum still at 7 shows the seal wrote nothing.
        rs->Set("DecJurEscribanosSellosChk", 7.0);
        rs->Update();
        // Moves to the row just added so its generated id can be read.
        rs->SetBookmark(*rs->LastModified());
        return rs->Get("DecJurEscribanosSellosid").toMoney();
    }
    // The key's raw value is divided by `kScale` to get the integer id stored in the table.
    double StoredSum(Money key) {
        auto q = db->Select(
            "SELECT DecJurEscribanosSellosChk FROM DECJURESCRIBANOSSELLOS WHERE "
            "DecJurEscribanosSellosid = ?",
            {Value(key.raw() / Money::kScale)});
        return q->Get(0).toDouble();
    }
    testing::FreshDatabase db;
};

TEST_F(SealTest, StoresTheSumOfTheStoredDeclaration) {
    // A first row with a different sum shows the seal targets the given key, not the only row.
    AddDeclaration(Values{});
    const Money key = AddDeclaration(Example());
    // Starting at 99 shows that `control_sum::Execute` replaces the sum rather than adding to it.
    Money sum = Amount("99");
    control_sum::Execute(db.db(), key, sum);
    EXPECT_EQ(sum, Money::fromInt(24104));
    EXPECT_TRUE(declaration_seal::Execute(db.db(), key));
    EXPECT_EQ(StoredSum(key), 24104.0);
    // Sealed again after a change.
    db->Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosRectific = 1");
    EXPECT_TRUE(declaration_seal::Execute(db.db(), key));
    EXPECT_EQ(StoredSum(key), 25660.0);
}

TEST_F(SealTest, AMissingDeclarationWritesNothing) {
    const Money key = AddDeclaration(Example());
    // No row has this key, since only one declaration was added.
    const Money missing = key + Money::fromInt(10);
    Money sum = Amount("99");
    control_sum::Execute(db.db(), missing, sum);
    EXPECT_EQ(sum, Money());
    EXPECT_FALSE(declaration_seal::Execute(db.db(), missing));
    EXPECT_EQ(StoredSum(key), 7.0);
}

TEST_F(SealTest, ALockThatDoesNotClearIsReportedNotWaitedForEver) {
    const Money key = AddDeclaration(Example());
    // The lock policy is shared by every database call, so it is saved here and restored before
    // the seal is tried again.
    auto& policy = lock_wait::LockPolicy();
    const auto saved = policy;
    policy.retryInterval = std::chrono::milliseconds(1);
    policy.giveUpAfter = std::chrono::milliseconds(100);
    {
        // A second connection holds an uncommitted write on the table, so the seal cannot take its
        // own write lock.
        auto other = Database::Open(db.path(), Database::OpenMode::ExistingOnly);
        other->BeginTrans();
        other->Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosNroDec = 1");
        // With a 1 ms retry interval and a 100 ms give-up, the seal fails after about 100 ms
        // instead of blocking.
        EXPECT_FALSE(declaration_seal::Execute(db.db(), key));
        other->Rollback();
    }
    policy = saved;
    EXPECT_EQ(StoredSum(key), 7.0);
    // Once the other transaction has rolled back, the same seal succeeds.
    EXPECT_TRUE(declaration_seal::Execute(db.db(), key));
    EXPECT_EQ(StoredSum(key), 24104.0);
}

}  // namespace
}  // namespace kodavi
