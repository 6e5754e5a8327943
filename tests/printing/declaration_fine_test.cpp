/*
 * Checks that declaration_fine::Execute writes a fine only onto the declaration whose key matches
 * exactly, leaving its amount to deposit as it was. It also checks that a deleted key and a key
 * past the last one are refused. Helpers add rows and read them back by seeking the key on the
 * table's index.
 */
#include <gtest/gtest.h>

#include "printing/declaration_fine.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

Money AddDeclaration(Database& db, Money toDeposit) {
    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    rs->AddNew();
    rs->Set("DecJurEscribanosSellosADep", Value(toDeposit));
    rs->Update();
    // The key is assigned by Update, so the row is repositioned to the last modified record before
    // its id is read.
    rs->SetBookmark(*rs->LastModified());
    return rs->Get("DecJurEscribanosSellosid").toMoney();
}

struct Stored {
    Money fine;
    Money toDeposit;
};

Stored Read(Database& db, Money id) {
    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    // Read does not check NoMatch, so it must only be given keys that exist.
    rs->Seek("=", {Value(id)});
    return {rs->Get("DecJurEscribanosSellosMulta").toMoney(),
            rs->Get("DecJurEscribanosSellosADep").toMoney()};
}

TEST(DeclarationFine, StoredOnTheExactDeclarationOnlyAndJoinsNoTotal) {
    testing::FreshDatabase fresh;
    Database& db = fresh.db();
    const Money first = AddDeclaration(db, Money::fromInt(1000));
    const Money second = AddDeclaration(db, Money::fromInt(2000));
    // A gap below the second key: an id that no declaration has.
    {
        auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
        rs->Seek("=", {Value(first)});
        ASSERT_FALSE(rs->NoMatch());
        rs->Delete();
    }
    // This row holds the highest key, so third plus 1 lies beyond every declaration.
    const Money third = AddDeclaration(db, Money::fromInt(3000));

    EXPECT_TRUE(declaration_fine::Execute(db, second, Money::fromInt(150)));
    EXPECT_EQ(Read(db, second).fine, Money::fromInt(150));
    EXPECT_EQ(Read(db, second).toDeposit, Money::fromInt(2000));

    // The missing key and one beyond the last are refused; nothing else moves.
    EXPECT_FALSE(declaration_fine::Execute(db, first, Money::fromInt(99)));
    EXPECT_FALSE(declaration_fine::Execute(db, third + Money::fromInt(1), Money::fromInt(99)));
    EXPECT_EQ(Read(db, second).fine, Money::fromInt(150));
    // A declaration that was never fined keeps the default Money().
    EXPECT_EQ(Read(db, third).fine, Money());
}

}  // namespace
}  // namespace kodavi
