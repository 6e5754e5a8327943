/*
 * Tests for the deed's working tables: the acts in TMPIMPUESTOS, their property shares on the tax
 * side (TMPINMUEBLESIMP, side "I") and on the fee side (TMPINMUEBLESTAS, side "T"), the properties
 * in TMPINMUEBLES and the parties in TMPCONTRATANTES. Each test starts from a fresh database that
 * holds the three properties SetUp adds. A message handler is installed for the whole test and
 * records every message instead of showing it. The Acts and Shares helpers turn rows into short
 * strings in id order, so one expectation can compare a whole table after each call.
 */
#include "acts/working_tables.h"

#include <gtest/gtest.h>

#include "deeds/deed_fixtures.h"
#include "runtime/system/msgbox.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using namespace deed_fixtures;

// Captures messages for its lifetime. The constructor swaps in a handler that records each text
// and icon, and the destructor puts the earlier handler back.
class Messages {
  public:
    Messages() {
        previous_ = SetMessageHandler(
            [this](const std::string& text, MsgButtons, MsgIcon icon, const std::string&) {
                texts.push_back(text);
                icons.push_back(icon);
                // Every message is answered Ok, whatever buttons it offers, so a question never
                // blocks a test.
                return MsgAnswer::Ok;
            });
    }
    ~Messages() { SetMessageHandler(previous_); }
    std::vector<std::string> texts;
    std::vector<MsgIcon> icons;

  private:
    MessageHandler previous_;
};

// "number:code" of every act, and "number:code" of every share of a side, in
// row order.
std::vector<std::string> Acts(Database& db) {
    std::vector<std::string> out;
    auto q = db.Select(
        "SELECT tmpImpuestosActoNro, tmpImpuestosActoId FROM TMPIMPUESTOS "
        "ORDER BY tmpImpuestosId");
    for (; !q->Eof(); q->MoveNext()) out.push_back(q->Get(0).toText() + ":" + q->Get(1).toText());
    return out;
}
std::vector<std::string> Shares(Database& db, const std::string& side) {
    // Side "I" reads the tax shares and any other side, such as "T", reads the fee shares. Both
    // tables name their columns the same way, so one prefix builds every column name.
    const std::string p = side == "I" ? "tmpInmueblesImp" : "tmpInmueblesTas";
    std::vector<std::string> out;
    auto q =
        db.Select("SELECT " + p + "Acto, " + p + "Cod, " + p + "Part FROM " +
                  (side == "I" ? "TMPINMUEBLESIMP" : "TMPINMUEBLESTAS") + " ORDER BY " + p + "Id");
    // The partida less 1000 is the property number: partida 1003 prints as "@3".
    for (; !q->Eof(); q->MoveNext())
        out.push_back(q->Get(0).toText() + ":" + q->Get(1).toText() + "@" +
                      std::to_string(q->Get(2).toInt() - 1000));
    return out;
}
using V = std::vector<std::string>;

// Returns the id of the act at a 1-based position in id order. Position 1 gives OFFSET 0, which is
// the first act.
Money ActRow(Database& db, int position) {
    auto q = db.Select(
        "SELECT tmpImpuestosId FROM TMPIMPUESTOS ORDER BY tmpImpuestosId LIMIT 1 "
        "OFFSET ?",
        {Value(position - 1)});
    return q->Get(0).toMoney();
}

class WorkingTablesTest : public ::testing::Test {
  protected:
    // Properties 1 to 3 exist before any act refers to them.
    void SetUp() override {
        for (int p = 1; p <= 3; ++p) AddProperty(db(), p);
    }
    Database& db() { return fresh_.db(); }
    // Returns the number the next act would take: 1 on an empty table and 4 after three acts.
    Money Next() {
        Money n;
        next_act_number::Execute(db(), n);
        return n;
    }
    testing::FreshDatabase fresh_;
    // Declared after fresh_, so the handler is installed after the database opens and removed
    // before it closes.
    Messages messages_;
};

TEST_F(WorkingTablesTest, ActsAreAppendedAndCounted) {
    EXPECT_EQ(Next(), Money::fromInt(1));
    AddAct(db(), 100, {1});
    AddAct(db(), 100, {2});
    AddAct(db(), 101, {});
    EXPECT_EQ(Next(), Money::fromInt(4));
    EXPECT_EQ(Acts(db()), (V{"1:100", "2:100", "3:101"}));
    auto q = db().Select(
        "SELECT tmpImpuestosTotalImpuesto, tmpimpuestosExActoPorc, "
        "tmpImpuestosTotImponible FROM TMPIMPUESTOS ORDER BY tmpImpuestosId");
    // The cursor is on the first row, act 1, so these compare it with the sample it was built
    // from.
    EXPECT_EQ(q->Get(0).toMoney(), SampleAct(1, 100).totalImpuesto);
    EXPECT_EQ(q->Get(1).toMoney(), SampleAct(1, 100).exActoPorc);
    EXPECT_EQ(q->Get(2).toMoney(), Money());
    // A text longer than its column adds nothing.
    WorkingAct a = SampleAct(4, 102);
    a.actoDetalle = std::string(71, 'X');
    // Refused with no message (texts stays empty) and no row: the next number is still 4.
    EXPECT_FALSE(working_act_add::Execute(db(), a));
    EXPECT_EQ(Next(), Money::fromInt(4));
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(WorkingTablesTest, DeletingAnActRenumbersTheRestAndTheirShares) {
    AddAct(db(), 100, {1});
    AddAct(db(), 100, {2, 3});  // same act code as act 1
    AddAct(db(), 101, {1, 3});
    // Act 1 is the row at position 1. Deleting it drops its shares, and acts 2 and 3 become 1 and
    // 2 while their shares keep the same property numbers.
    ASSERT_TRUE(working_act_delete::Execute(db(), Money(), ActRow(db(), 1), 100, 10));
    EXPECT_EQ(Acts(db()), (V{"1:100", "2:101"}));
    EXPECT_EQ(Shares(db(), "I"), (V{"1:100@2", "1:100@3", "2:101@1", "2:101@3"}));
    EXPECT_EQ(Shares(db(), "T"), (V{"1:10@2", "1:10@3", "2:10@1", "2:10@3"}));
    // Two acts are left, so the next number is 3.
    EXPECT_EQ(Next(), Money::fromInt(3));
    // An id no longer there deletes nothing.
    EXPECT_FALSE(working_act_delete::Execute(db(), Money(), Money::fromInt(999), 0, 0));
    EXPECT_EQ(Acts(db()).size(), 2u);
    // Deleting the last act needs no renumbering.
    ASSERT_TRUE(working_act_delete::Execute(db(), Money(), ActRow(db(), 2), 0, 0));
    EXPECT_EQ(Acts(db()), (V{"1:100"}));
    EXPECT_EQ(Shares(db(), "I"), (V{"1:100@2", "1:100@3"}));
}

TEST_F(WorkingTablesTest, SharesOfOneActAndSide) {
    AddAct(db(), 100, {1});
    AddAct(db(), 101, {2});
    WorkingShare s;
    s.side = "X";
    s.actoNro = Money::fromInt(2);
    // A side that is neither "I" nor "T" is refused.
    EXPECT_FALSE(working_share_add::Execute(db(), s));
    // A side with a trailing blank is taken as "I".
    s.side = "I ";
    s.code = 101;
    s.partida = Money::fromInt(1003);
    EXPECT_TRUE(working_share_add::Execute(db(), s));
    // The new share for property 3 joins the tax shares of act 2.
    EXPECT_EQ(Shares(db(), "I"), (V{"1:100@1", "2:101@2", "2:101@3"}));

    EXPECT_FALSE(working_shares_delete::Execute(db(), "X", Money::fromInt(2)));
    // Only the fee shares of act 2 go; the tax side is untouched.
    EXPECT_TRUE(working_shares_delete::Execute(db(), "T", Money::fromInt(2)));
    EXPECT_EQ(Shares(db(), "T"), (V{"1:10@1"}));
    EXPECT_EQ(Shares(db(), "I"), (V{"1:100@1", "2:101@2", "2:101@3"}));
}

TEST_F(WorkingTablesTest, SharesOfACancelledActAreRemoved) {
    AddAct(db(), 100, {1});
    AddAct(db(), 101, {2});
    // The share grid of act 3 wrote its rows; then the act panel was cancelled.
    ShareAct(db(), 3, 102, 11, {1, 3});
    EXPECT_EQ(orphan_shares_delete::Execute(db()), 4);
    EXPECT_EQ(Shares(db(), "I"), (V{"1:100@1", "2:101@2"}));
    EXPECT_EQ(Shares(db(), "T"), (V{"1:10@1", "2:10@2"}));
    // Nothing is orphaned any more, so the count is 0.
    EXPECT_EQ(orphan_shares_delete::Execute(db()), 0);
}

TEST_F(WorkingTablesTest, DeletingEveryActOrEverything) {
    int16_t closed = 0;
    // A party whose counterpart never arrives; its row only matters for the counts below.
    working_party_add::Execute(db(), Money::fromInt(1), "A", 1, "VENDEDOR", 0, 2, closed);
    AddAct(db(), 100, {1});
    // Clearing the acts empties the three act tables but keeps the properties and the party.
    EXPECT_TRUE(working_acts_clear::Execute(db()));
    for (const char* t : {"TMPIMPUESTOS", "TMPINMUEBLESIMP", "TMPINMUEBLESTAS"})
        EXPECT_EQ(Count(db(), t), 0) << t;
    EXPECT_EQ(Count(db(), "TMPINMUEBLES"), 3);
    EXPECT_EQ(Count(db(), "TMPCONTRATANTES"), 1);
    EXPECT_TRUE(working_tables_clear::Execute(db()));
    EXPECT_EQ(Count(db(), "TMPINMUEBLES") + Count(db(), "TMPCONTRATANTES"), 0);
    // Clearing tables that are already empty still succeeds.
    EXPECT_TRUE(working_tables_clear::Execute(db()));
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(WorkingTablesTest, PropertiesAreKeyedByPartidaAndCertificate) {
    // Partida 1001 with certificate 2001 is listed; certificate 2002 is another property.
    EXPECT_TRUE(working_property_add::Execute(db(), Money::fromInt(1001), Money::fromInt(2002),
                                                 Money(), Money(), Money()));
    // This has the same partida and certificate as property 1, so it is refused with an
    // information message, nothing is stored, and 3 + 1 rows remain.
    EXPECT_FALSE(working_property_add::Execute(db(), Money::fromInt(1001), Money::fromInt(2001),
                                                  Money(), Money(), Money()));
    EXPECT_EQ(messages_.texts,
              V{"Atención la partida con ese nº de certificado ya esta incluida en la lista"});
    EXPECT_EQ(messages_.icons, std::vector<MsgIcon>{MsgIcon::Information});
    EXPECT_EQ(Count(db(), "TMPINMUEBLES"), 4);
}

TEST_F(WorkingTablesTest, AnActMeetingADuplicateKeyIsRefusedWithItsMessage) {
    // The table's own key is a counter; a unique index on the act number
    // stands in for a key an insert meets twice.
    db().Execute(
        "CREATE UNIQUE INDEX temp.scratch_one_act_number ON TMPIMPUESTOS (tmpImpuestosActoNro)");
    EXPECT_TRUE(working_act_add::Execute(db(), SampleAct(1, 100)));
    // Act number 1 again meets the unique index, so the act is refused with its message and only
    // the first act is kept.
    EXPECT_FALSE(working_act_add::Execute(db(), SampleAct(1, 101)));
    EXPECT_EQ(messages_.texts, V{"Atención el registro ya esta incluido en la lista"});
    EXPECT_EQ(messages_.icons, std::vector<MsgIcon>{MsgIcon::Information});
    EXPECT_EQ(Acts(db()), V{"1:100"});
}

TEST_F(WorkingTablesTest, RemovingAPropertyRemovesTheActsThatUseIt) {
    AddAct(db(), 100, {1});     // act 1: on property 1 only
    AddAct(db(), 101, {2, 3});  // act 2: tax share on property 2
    // Act 3: fee share on property 2, tax share on property 3 only.
    WorkingAct third = SampleAct(3, 102);
    // The shares of act 3 are written before its act row, as its share grid does.
    ShareAct(db(), 3, 102, 10, {3});
    WorkingShare fee;
    fee.side = "T";
    fee.code = 10;
    fee.partida = Money::fromInt(1002);
    fee.certificado = Money::fromInt(2002);
    fee.actoNro = Money::fromInt(3);
    working_share_add::Execute(db(), fee);
    working_act_add::Execute(db(), third);
    AddAct(db(), 103, {1, 3});  // act 4

    // The TMPINMUEBLES id of partida 1002, property 2, which is passed as the row to delete.
    const Money row2 = db().Select(
                               "SELECT tmpInmueblesId FROM TMPINMUEBLES WHERE "
                               "tmpInmueblesPartida = ?",
                               {Value(Money::fromInt(1002))})
                           ->Get(0)
                           .toMoney();
    ASSERT_TRUE(working_property_delete::Execute(db(), Money::fromInt(1002), Money::fromInt(2002),
                                               static_cast<int32_t>(Value(row2).toInt())));
    // Acts 2 and 3 each had a share on property 2 and go with it. Act 4 becomes act 2 and keeps
    // its shares.
    EXPECT_EQ(Acts(db()), (V{"1:100", "2:103"}));
    EXPECT_EQ(Shares(db(), "I"), (V{"1:100@1", "2:103@1", "2:103@3"}));
    EXPECT_EQ(Shares(db(), "T"), (V{"1:10@1", "2:10@1", "2:10@3"}));
    EXPECT_EQ(Count(db(), "TMPINMUEBLES"), 2);

    // A property no act uses: only its row goes.
    ASSERT_TRUE(
        working_property_delete::Execute(db(), Money::fromInt(1009), Money::fromInt(2009), 9999));
    EXPECT_EQ(Acts(db()).size(), 2u);
    // The only property left that every act uses: the deed has no acts.
    working_property_delete::Execute(db(), Money::fromInt(1001), Money::fromInt(2001), 0);
    EXPECT_TRUE(Acts(db()).empty());
    EXPECT_EQ(Count(db(), "TMPINMUEBLESIMP") + Count(db(), "TMPINMUEBLESTAS"), 0);
    EXPECT_EQ(Count(db(), "TMPINMUEBLES"), 2);  // row 0 named no property
}

TEST_F(WorkingTablesTest, PartiesPairWithTheirCounterparts) {
    // character is the party's own, counterpart is the character it requires, and optional marks a
    // party that needs none.
    struct Party {
        int character, counterpart, optional;
    };
    // Adds a party to deed 1 and returns the closed flag the call reports.
    auto add = [&](Party p) {
        int16_t closed = 0;
        EXPECT_TRUE(working_party_add::Execute(
            db(), Money::fromInt(1), "P", static_cast<int16_t>(p.character), "C",
            static_cast<int16_t>(p.optional), static_cast<int16_t>(p.counterpart), closed));
        return closed;
    };
    // The closed flags of all parties, joined in id order, such as "101".
    auto flags = [&] {
        std::string s;
        auto q = db().Select(
            "SELECT tmpContratantesCerrado FROM TMPCONTRATANTES ORDER BY "
            "tmpContratantesId");
        for (; !q->Eof(); q->MoveNext()) s += q->Get(0).toText();
        return s;
    };
    const Party seller{1, 2, 0}, buyer{2, 1, 0}, witness{3, 0, 1};
    Money count;

    // A seller alone is open. Adding the buyer closes the buyer and the seller.
    EXPECT_EQ(add(seller), 0);
    EXPECT_EQ(add(buyer), 1);
    EXPECT_EQ(flags(), "11");
    working_tables_clear::Execute(db());
    add(buyer);
    add(seller);
    EXPECT_EQ(flags(), "11");  // the buyer requires the seller's character

    working_tables_clear::Execute(db());
    add(seller);
    add(seller);
    add(buyer);
    // Adding the buyer closes only the first seller. The second seller stays open until the close
    // rule runs over every party.
    EXPECT_EQ(flags(), "101");
    working_parties_close::Execute(db(), count);
    EXPECT_EQ(flags(), "111");
    // The count comes back as 3 here.
    EXPECT_EQ(count, Money::fromInt(3));

    // Deleting the buyer leaves the sellers closed until the rule runs again.
    const Money buyerRow =
        db().Select("SELECT MAX(tmpContratantesId) FROM TMPCONTRATANTES")->Get(0).toMoney();
    EXPECT_TRUE(working_party_delete::Execute(db(), buyerRow));
    // The row is already gone, so a second delete reports false.
    EXPECT_FALSE(working_party_delete::Execute(db(), buyerRow));
    EXPECT_EQ(flags(), "11");
    working_parties_close::Execute(db(), count);
    // With no buyer left, running the rule again opens both sellers.
    EXPECT_EQ(flags(), "00");

    EXPECT_EQ(add(witness), 1);
    working_parties_close::Execute(db(), count);
    EXPECT_EQ(flags(), "111");  // an optional party closes every party

    working_tables_clear::Execute(db());
    working_parties_close::Execute(db(), count);
    // On empty tables the rule reports a count of zero.
    EXPECT_EQ(count, Money());
}

TEST_F(WorkingTablesTest, ShareCopyNumbersLinesPerSideAndSkipsStoredOnes) {
    AddAct(db(), 100, {1, 2});
    AddAct(db(), 101, {3});
    // Key 7 is written into the DecJurEscribanosSellosid of each copied line.
    ASSERT_TRUE(shares_key_assign::Execute(db(), Money::fromInt(7)));
    ASSERT_TRUE(shares_transfer::Execute(db()));
    auto q = db().Select(
        "SELECT ActosId, ActoInmuebleID, ActoInmuebleIdInm, ActoInmuebleNControl, "
        "DecJurEscribanosSellosid FROM DECJURESCRIBANOSSELLOSLINEAAC1 ORDER BY ActoInmuebleID");
    V lines;
    for (; !q->Eof(); q->MoveNext())
        lines.push_back(q->Get(0).toText() + "/" + q->Get(1).toText() + "/" + q->Get(2).toText() +
                        "/" + q->Get(3).toText() + "/" + q->Get(4).toText());
    // Line ids run 1, 2, 3 across both acts: act 1 has properties 1 and 2, and act 2 has property
    // 3.
    EXPECT_EQ(lines, (V{"1/1/100/4001/7", "1/2/100/4002/7", "2/3/101/4003/7"}));
    auto f = db().Select(
        "SELECT MIN(TasaInmuebleId), MAX(TasaInmuebleId), SUM(TasaInmueblePorcP) "
        "FROM DECJURESCRIBANOSSELLOSLINEAAC2");
    // The fee lines are numbered 1 to 3 on their own.
    EXPECT_EQ(f->Get(0).toInt(), 1);
    EXPECT_EQ(f->Get(1).toInt(), 3);
    // A second copy under the same key adds nothing.
    ASSERT_TRUE(shares_transfer::Execute(db()));
    EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOSLINEAAC1"), 3);
    EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOSLINEAAC2"), 3);
}

}  // namespace
}  // namespace kodavi
