/*
 * Tests the user's date warnings: storing and reading them in the user's brugere row, the colour
 * of the year box in the dialog, and how the two tick boxes and the year text become a
 * DatoAdvarsler, or no value when the ticked year cannot be read.
 */
#include "dating/DatoAdvarsler.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

TEST(DatoAdvarsler, StoredInTheUsersRow)
{
    test::TestDatabase t;
    // The warnings live in a user's row, so a user must exist before they can be stored.
    t.db().udfoer(QStringLiteral("INSERT INTO brugere (Navn, Initialer) VALUES ('Test', 'TT')"));
    const qint64 bruger = t.db().seneste_autonr();

    gem_datoadvarsler(t.db(), bruger, {true, 1700});
    DatoAdvarsler a = laes_datoadvarsler(t.db(), bruger);
    EXPECT_TRUE(a.fremtid);
    EXPECT_EQ(a.fortid, 1700);

    // A second store overwrites both fields; it does not keep the earlier ones.
    gem_datoadvarsler(t.db(), bruger, {false, 0});
    a = laes_datoadvarsler(t.db(), bruger);
    EXPECT_FALSE(a.fremtid);
    EXPECT_EQ(a.fortid, 0);
}

TEST(DatoAdvarsler, YearBoxColour)
{
    // The stored year itself is Hvid, and any other whole number is LysGroen, including a negative
    // year.
    EXPECT_EQ(aarsfelt_farve(QStringLiteral("1700"), 1700), Feltfarve::Hvid);
    EXPECT_EQ(aarsfelt_farve(QStringLiteral("1750"), 1700), Feltfarve::LysGroen);
    EXPECT_EQ(aarsfelt_farve(QStringLiteral("-500"), 1700), Feltfarve::LysGroen);
    // Empty text, letters, decimals, a lone sign, an inner blank and digits outside ASCII all
    // count as unreadable.
    for (const char *t : {"", "17OO", "1700.5", "-", "1 700", "١٧٠٠"})
        EXPECT_EQ(aarsfelt_farve(QString::fromUtf8(t), 1700), Feltfarve::LysRoed) << t;
}

TEST(DatoAdvarsler, WhatOkStores)
{
    // Blanks around the year are trimmed before it is read.
    const auto begge = advarsler_fra_indtastning(true, true, QStringLiteral(" 1650 "));
    ASSERT_TRUE(begge);
    EXPECT_TRUE(begge->fremtid);
    EXPECT_EQ(begge->fortid, 1650);
    // Unticked, the year box does not count, whatever it holds.
    const auto uden = advarsler_fra_indtastning(false, false, QStringLiteral("x"));
    ASSERT_TRUE(uden);
    EXPECT_EQ(uden->fortid, 0);
    // A ticked year box holding unreadable text gives no value at all.
    EXPECT_FALSE(advarsler_fra_indtastning(false, true, QStringLiteral("17OO")));
}

} // namespace
} // namespace korvo::dating
