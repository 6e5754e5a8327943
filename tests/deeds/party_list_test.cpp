/*
 * Checks the party list types in two places: an item and its collection written to XML and read
 * back, with the collection's positional add, lookup and remove, and the deed panel's opening.
 * That opening makes one empty collection and two blank items, which stay with the panel instance
 * until the next opening replaces them.
 */
#include "deeds/party_list.h"

#include <gtest/gtest.h>

#include "deed_panel_fixture.h"

namespace kodavi {
namespace {

TEST(ListaContratantes, ItemsAndCollectionThroughXml) {
    PartyListItem blank;
    EXPECT_EQ(
        blank.toxml("", ""),
        "<ListaContratantes.ListaContratantesItem xmlns=\"Kodavi\"><Id>0</Id><Nombre></Nombre>"
        "</ListaContratantes.ListaContratantesItem>");

    PartyListCollection list;
    // The reading collection below sets only ContainedFullType before calling fromxml, and it
    // still gets all three items back.
    list.ContainedType = list.ContainedFullType = PartyListItem::kTypeName;
    list.ActualType = "ListaContratantes";
    auto first = std::make_shared<PartyListItem>();
    first->setvnTv_SdtListaContratantes_ListaContratantesItem_Id(Money::fromInt(12));
    first->setvnTv_SdtListaContratantes_ListaContratantesItem_Nombre("PEREZ JUAN  ");
    auto second = std::make_shared<PartyListItem>();
    second->setvnTv_SdtListaContratantes_ListaContratantesItem_Id(Money::fromInt(7));
    // Positions are 1-based. 0 and -1 append, and a positive position inserts in front of the item
    // already there. So adding second at 1 pushes first to 2, and the clone added at -1 lands at
    // 3.
    list.Add(first, 0);
    list.Add(second, 1);  // before the first
    auto third = first->Clone();
    list.Add(third, -1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(second), 1);
    EXPECT_EQ(list.IndexOf(first), 2);
    EXPECT_EQ(list.IndexOf(third), 3);
    // IndexOf returns 0 for an item that is not in the list. A fresh clone with equal fields is
    // not found.
    EXPECT_EQ(list.IndexOf(first->Clone()), 0);  // identity, not equality

    PartyListCollection back;
    back.ContainedFullType = PartyListItem::kTypeName;
    // fromxml returns a positive value on success. The round trip keeps the order (7 at position
    // 1, 12 at 2), but the trailing spaces of the name do not survive.
    EXPECT_GT(back.fromxml(list.toxml("ListaContratantes", "")), 0);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Item(2)->getvnTv_SdtListaContratantes_ListaContratantesItem_Id(),
              Money::fromInt(12));
    EXPECT_EQ(back.Item(2)->getvnTv_SdtListaContratantes_ListaContratantesItem_Nombre(),
              "PEREZ JUAN");
    EXPECT_EQ(back.Item(1)->getvnTv_SdtListaContratantes_ListaContratantesItem_Id(),
              Money::fromInt(7));

    // An unknown child stops the item's read with minus the children read.
    PartyListItem odd;
    // The Id child is read and kept before Otro stops the read, so the result is minus one child
    // read.
    EXPECT_EQ(odd.fromxml("<Item xmlns=\"Kodavi\"><Id>5</Id><Otro>x</Otro></Item>"), -1);
    EXPECT_EQ(odd.getvnTv_SdtListaContratantes_ListaContratantesItem_Id(), Money::fromInt(5));
    EXPECT_EQ(PartyListFactory::CreateItem("Otro.Tipo"), nullptr);
    // Removing position 1 drops second and shifts first from 2 down to 1.
    list.Remove(1);
    EXPECT_EQ(list.Item(1), first);
}

}  // namespace
}  // namespace kodavi

namespace kodavi::deed_panel {
namespace {

// The panel's opening creates one collection of "ListaContratantes" and two
// items, and keeps them while the panel lives; the next opening makes new ones.
TEST_F(DeedPanelTest, TheOpeningCreatesThePartyListAndKeepsIt) {
    testing::ScriptedHost host;
    DeedPanelPartyList opened;
    // The callback runs while WESCRITURAS is shown during the opening, and copies the panel's
    // party list pointers out.
    host.OnScreen("WESCRITURAS", [&](Screen& s) { opened = Panel(s).PartyList(); });
    OpenNewDeed();
    ASSERT_NE(opened.list, nullptr);
    ASSERT_NE(opened.first, nullptr);
    ASSERT_NE(opened.second, nullptr);
    EXPECT_NE(opened.first, opened.second);
    EXPECT_EQ(opened.list->ContainedType, "ListaContratantes.ListaContratantesItem");
    EXPECT_EQ(opened.list->ContainedFullType, "ListaContratantes.ListaContratantesItem");
    EXPECT_EQ(opened.list->ActualType, "ListaContratantes");
    EXPECT_EQ(opened.list->ContainedXmlNameSpace, "");
    EXPECT_EQ(opened.list->Count(), 0);
    EXPECT_TRUE(opened.first->getvnTv_SdtListaContratantes_ListaContratantesItem_Id().isZero());
    EXPECT_EQ(opened.first->getvnTv_SdtListaContratantes_ListaContratantesItem_Nombre(), "");

    // After the opening returns, the screen instance still holds the very same three objects.
    const DeedPanelPartyList& kept = ScreenInstance<DeedPanel>().PartyList();
    EXPECT_EQ(kept.list, opened.list);
    EXPECT_EQ(kept.first, opened.first);
    EXPECT_EQ(kept.second, opened.second);

    // A second opening builds a fresh collection rather than reusing the kept one.
    OpenNewDeed();
    EXPECT_NE(ScreenInstance<DeedPanel>().PartyList().list, opened.list);
}

}  // namespace
}  // namespace kodavi::deed_panel
