/*
 * Tests Opslagsregister, a register of lookups that is read with laes, changed in memory with
 * flyt, tilfoej and ret, viewed per area with trae, and written only by gem. The fixture seeds
 * opslag rows whose over column links a specific role to its role and whose omraadeN columns hold
 * a 0/1 active flag for area N. Every test calls laes before editing, and the tests expect the
 * database to stay untouched until gem. gem returns a map from the temporary numbers that tilfoej
 * hands out to the numbers the database assigns.
 */
#include "registers/Opslag.h"
#include "registers/Registerdata.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvo;
using namespace korvo::registers;

namespace {

// Flattens a tree into names, each child indented by two spaces. It descends one level only, so
// grandchildren are not listed; Fotograf with its two specific roles gives three strings.
QStringList navne(const QList<Opslagsknude> &knuder)
{
    QStringList ud;
    for (const Opslagsknude &k : knuder) {
        ud << k.navn;
        for (const Opslagsknude &b : k.boern)
            ud << QStringLiteral("  ") + b.navn;
    }
    return ud;
}

// The role Fotograf (active for employees and participants) with two specific roles, and the
// entry gave, active among events.
class Opslag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows 5002 and 5003 name 5001 in over, which makes them Fotograf's specific roles; all
        // three are active in areas 9 and 10.
        db().udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn, over, omraade9, omraade10) VALUES "
                                   "(5001, 'Fotograf', 0, 1, 1), (5002, 'Pressefotograf', 5001, 1, 1), "
                                   "(5003, 'Portrætfotograf', 5001, 1, 1)"));
        // gave is active only in area 2, so it counts as passive in every other area.
        db().udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn, over, omraade2) VALUES (5004, 'gave', 0, 1)"));
    }
    db::Database &db() { return m_db.db(); }
    // The area number is spliced into the SQL as part of the column name, while nr is bound as a
    // parameter; the result is that row's 0/1 flag.
    qint64 flag(qint64 nr, int omraade)
    {
        return test::antal(db(), QStringLiteral("SELECT omraade%1 FROM opslag WHERE autonr = ?1").arg(omraade), {nr});
    }

    test::TestDatabase m_db;
    // Records every message the register sends; beskeder.back() is the newest one.
    test::Meddelelsesoptager med;
};

TEST_F(Opslag, EnRolleFlytterMedSineSpecifikkeRollerIEtOmraade)
{
    Opslagsregister r;
    r.laes(db());
    // Hiding Fotograf in area 9 is expected to take both specific roles with it.
    r.flyt(9, 5001, false);
    const QList<Opslagsknude> skjulte = r.trae(9, false);
    const auto rolle = std::find_if(skjulte.begin(), skjulte.end(), [](const auto &k) { return k.autonr == 5001; });
    ASSERT_NE(rolle, skjulte.end());
    // The children come in name order, not autonr order: Portrætfotograf (5003) sorts before
    // Pressefotograf (5002).
    EXPECT_EQ(navne({*rolle}), (QStringList {"Fotograf", "  Portrætfotograf", "  Pressefotograf"}));
    EXPECT_FALSE(navne(r.trae(9, true)).contains(QStringLiteral("Fotograf")));
    // Area 10 keeps its own flags, so the specific role is still active there.
    EXPECT_TRUE(navne(r.trae(10, true)).contains(QStringLiteral("  Pressefotograf")));
    // A specific role moved back alone sits under its role in the active tree.
    r.flyt(9, 5002, true);
    const QList<Opslagsknude> aktive = r.trae(9, true);
    const auto it = std::find_if(aktive.begin(), aktive.end(), [](const auto &k) { return k.autonr == 5001; });
    ASSERT_NE(it, aktive.end());
    // kun_overordnet marks a role that appears in the active tree only to hold a child that is
    // active while the role itself is not.
    EXPECT_TRUE(it->kun_overordnet);
    EXPECT_EQ(it->boern.value(0).navn, QStringLiteral("Pressefotograf"));

    EXPECT_EQ(flag(5003, 9), 1); // nothing is written before OK
    const QString foer = test::stempel(db(), "opslag");
    // The second argument gives the saving user's rights; with 0 the save throws, as the guest
    // test shows.
    r.gem(db(), 1);
    EXPECT_NE(test::stempel(db(), "opslag"), foer);
    // After the save Fotograf and Portrætfotograf are off in area 9, the moved-back Pressefotograf
    // is on, and area 10 is unchanged.
    EXPECT_EQ(flag(5001, 9), 0);
    EXPECT_EQ(flag(5003, 9), 0);
    EXPECT_EQ(flag(5002, 9), 1);
    EXPECT_EQ(flag(5003, 10), 1);
}

TEST_F(Opslag, EtNavnDerFindesAfvisesMedListensNavn)
{
    Opslagsregister r;
    r.laes(db());
    // The name check ignores case. The message quotes the stored spelling and names the list where
    // that name already sits: gave is passive in area 3 and active in area 2.
    EXPECT_FALSE(r.tilfoej(3, QStringLiteral("Gave"), 0, med));
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Opslaget gave findes allerede på den passive liste"));
    EXPECT_FALSE(r.tilfoej(2, QStringLiteral("GAVE"), 0, med));
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Opslaget gave findes allerede på den aktive liste"));
    // Renaming an existing row to a taken name is refused in the same way.
    EXPECT_FALSE(r.ret(2, 5002, QStringLiteral("Gave"), 0, med));
    EXPECT_FALSE(r.tilfoej(2, QStringLiteral("  "), 0, med));
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Opslaget skal have et navn"));
    // Refused calls leave no pending change behind.
    EXPECT_FALSE(r.har_aendringer());
}

// Two workstations edit the lookups at once: each one's new entries and changes survive the
// other's save, and the database hands out the numbers.
TEST_F(Opslag, ToArbejdsstationerOverskriverIkkeHinanden)
{
    // A second connection to the same database stands in for the other workstation; both registers
    // read the same starting state.
    auto anden = m_db.ny_forbindelse();
    Opslagsregister a, b;
    a.laes(db());
    b.laes(*anden);
    // tilfoej returns an optional temporary number that is dereferenced here and looked up in
    // gem's result after the save.
    const qint64 midl_a = *a.tilfoej(2, QStringLiteral("Arv"), 0, med);
    const qint64 midl_b = *b.tilfoej(3, QStringLiteral("Auktion"), 0, med);
    // Both stations add Legat, spelled differently and in different areas; the test expects one
    // row that carries both flags.
    ASSERT_TRUE(b.tilfoej(4, QStringLiteral("Legat"), 0, med));
    ASSERT_TRUE(a.tilfoej(2, QStringLiteral("legat"), 0, med));
    a.flyt(10, 5001, false);
    ASSERT_TRUE(b.ret(9, 5002, QStringLiteral("Avisfotograf"), 5001, med));

    // a saves first and b saves second, so b's save must not undo a's area change or duplicate a's
    // entries.
    const auto numre_a = a.gem(db(), 1);
    const auto numre_b = b.gem(*anden, 1);

    const qint64 arv = numre_a.value(midl_a), auktion = numre_b.value(midl_b);
    EXPECT_GT(arv, 0);
    EXPECT_GT(auktion, 0);
    EXPECT_NE(arv, auktion);
    EXPECT_EQ(flag(arv, 2), 1);
    EXPECT_EQ(flag(auktion, 3), 1);
    // One Legat, active where each station put it.
    EXPECT_EQ(test::antal(db(), QStringLiteral("SELECT count(*) FROM opslag WHERE navn LIKE 'legat'")), 1);
    const qint64 legat = test::antal(db(), QStringLiteral("SELECT autonr FROM opslag WHERE navn LIKE 'legat'"));
    EXPECT_EQ(flag(legat, 2), 1);
    EXPECT_EQ(flag(legat, 4), 1);
    EXPECT_EQ(flag(5001, 10), 0);
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT navn FROM opslag WHERE autonr = 5002")).toString(),
              QStringLiteral("Avisfotograf"));
    // b saved after a and renamed Pressefotograf, but Portrætfotograf still carries the flag
    // change that a made when it moved the role.
    EXPECT_EQ(flag(5003, 10), 0); // moved with its role by the first station
}

TEST_F(Opslag, EnGaestKanIkkeGemme)
{
    Opslagsregister r;
    r.laes(db());
    ASSERT_TRUE(r.tilfoej(2, QStringLiteral("Fund"), 0, med));
    // With rights 0 gem throws KorvoFejl, and the count below shows the pending entry was not
    // written.
    EXPECT_THROW(r.gem(db(), 0), KorvoFejl);
    EXPECT_EQ(test::antal(db(), QStringLiteral("SELECT count(*) FROM opslag WHERE navn = 'Fund'")), 0);
}

} // namespace
