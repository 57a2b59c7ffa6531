/*
 * Tests how vurder_laasning judges a lock or unlock request on journal post 1 of table 0, and how
 * skift_laas changes the lock, writes log rows and refuses a change once the row no longer holds
 * the value the caller saw. Each test gets a fresh full database with three added users. The last
 * test drives med_genforsoeg with a recording Meddelelser that answers from a script.
 */
#include "tracking/Laasning.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"
#include "tracking/Motorlaas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::tracking;

namespace {

class LaasningTest : public ::testing::Test
{
protected:
    // The added users get ids 2, 3 and 4 after the administrator, and the journal row becomes the
    // post 1 that vurder and skift_laas address.
    void SetUp() override
    {
        // 1 administrator (3), 2 trusted (2), 3 staff (1), 4 guest (0).
        t.db().udfoer(QStringLiteral(
            "INSERT INTO Brugere (Navn, rettigheder) VALUES ('Karen Holm', 2), ('Jens Bach', 1), ('Gæst', 0)"));
        t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
    }
    Laasevurdering vurder(int bruger, int rettigheder, bool snavset = false)
    {
        return vurder_laasning(t.db(), {0, 1, bruger, rettigheder, snavset, false, false});
    }
    test::TestDatabase t;
};

} // namespace

TEST_F(LaasningTest, LaasOgLaasOpEfterRettigheder)
{
    EXPECT_EQ(vurder(4, 0).besked, QStringLiteral("Du har ikke de nødvendige rettigheder til at låse posten."));
    EXPECT_EQ(vurder(3, 1, true).besked, QStringLiteral("Du skal gemme ændringerne i posten, inden du kan låse den."));
    const Laasevurdering l = vurder(3, 1);
    ASSERT_TRUE(l.tilladt);
    EXPECT_EQ(l.spoergsmaal,
              QStringLiteral("Er du sikker på at du vil låse denne post  -  og alle dens underordnede poster  - ?"));
    EXPECT_EQ(l.titel, QStringLiteral("Bekræft låsning af Journal"));
    // skift_laas takes table, post, the lock value the caller saw, the new value and the acting
    // user; 0 means unlocked and a user id means locked by that user.
    ASSERT_TRUE(skift_laas(t.db(), 0, 1, 0, 3, 3));

    // Staff cannot unlock another's lock; Karen's own lock needs her or an administrator.
    ASSERT_TRUE(skift_laas(t.db(), 0, 1, 3, 2, 2));
    EXPECT_EQ(vurder(3, 1).besked, QStringLiteral("Du har ikke de nødvendige rettigheder til at låse posten op."));
    EXPECT_TRUE(vurder(1, 3).tilladt);
    ASSERT_TRUE(skift_laas(t.db(), 0, 1, 2, 3, 2));
    const Laasevurdering op = vurder(3, 1);
    ASSERT_TRUE(op.tilladt);
    EXPECT_EQ(op.spoergsmaal,
              QStringLiteral("Er du sikker på at du vil låse denne post  -  og alle dens underordnede poster  -  op?"));
    ASSERT_TRUE(skift_laas(t.db(), 0, 1, 3, 0, 3));
    // Each of the three changes that set a lock writes tekst 3 with no old values; the final
    // unlock from 3 to 0 writes tekst 4 with the locker's name and the former value 3.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT group_concat(concat(tekst, ':', coalesce(foertekst, ''), ':', "
                                         "coalesce(foerkode, '')), ' / ') FROM log"))
                  .toString(),
              QStringLiteral("3:: / 3:: / 3:: / 4:Låst af Jens Bach:3"));
}

TEST_F(LaasningTest, BetroetKanLaaseOpHvisLaaserenHarFaerreRettigheder)
{
    // Jens, with rights 1, locks; Karen, with rights 2, may unlock because the locker has fewer
    // rights, and Jens still gets a question for his own lock.
    ASSERT_TRUE(skift_laas(t.db(), 0, 1, 0, 3, 3));
    EXPECT_TRUE(vurder(2, 2).tilladt);
    EXPECT_FALSE(vurder(3, 1).spoergsmaal.isEmpty());
}

TEST_F(LaasningTest, KunEnArbejdsstationFaarLaasen)
{
    auto anden = t.ny_forbindelse();
    EXPECT_TRUE(skift_laas(t.db(), 0, 1, 0, 3, 3));
    // The second connection passes 0 as the value it saw, but the first already stored 3, so the
    // change is refused and adds no log row.
    EXPECT_FALSE(skift_laas(*anden, 0, 1, 0, 2, 2)); // the other saw 0, but the row says 3 now
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT bruger FROM Journaler")).toInt(), 3);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 1);
}

TEST_F(LaasningTest, AktoererLaasesUdenLog)
{
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Hansen')"));
    // Table 4 changes its lock but writes nothing to log, in line with logges(4) being false.
    EXPECT_TRUE(skift_laas(t.db(), 4, 1, 0, 3, 3));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);
}

TEST_F(LaasningTest, GaestKanLaaseSinEgenLaasOp)
{
    // Locked while the guest had more rights; lowered since.
    ASSERT_TRUE(skift_laas(t.db(), 0, 1, 0, 4, 4));
    // Although rights 0 cannot lock a post, the guest may unlock a lock it holds, so the target
    // value til comes back as 0.
    const Laasevurdering op = vurder(4, 0);
    ASSERT_TRUE(op.tilladt) << op.besked.toStdString();
    EXPECT_EQ(op.til, 0);
    EXPECT_EQ(vurder(3, 1).besked, QStringLiteral("Du har ikke de nødvendige rettigheder til at låse posten op."));
}

TEST_F(LaasningTest, TomLaasekolonneErIkkeLaast)
{
    t.db().udfoer(QStringLiteral("UPDATE Journaler SET bruger = NULL"));
    // A NULL lock column reads as 0, so this is judged as a lock from 0 to the acting user's id 3.
    const Laasevurdering l = vurder(3, 1);
    ASSERT_TRUE(l.tilladt) << l.besked.toStdString();
    EXPECT_EQ(l.fra, 0);
    EXPECT_EQ(l.til, 3);
    EXPECT_TRUE(skift_laas(t.db(), 0, 1, l.fra, l.til, 3));
    EXPECT_EQ(vurder(99, 1, false).besked,
              QStringLiteral("Du har ikke de nødvendige rettigheder til at låse posten op."));
    // Only a missing row is a record deleted by another user.
    t.db().udfoer(QStringLiteral("DELETE FROM Journaler"));
    EXPECT_EQ(vurder(3, 1).besked, QStringLiteral("Posten er blevet slettet af en anden bruger."));
}

TEST(Motorlaas, OptagetDatabaseSpoergerForsoegIgenOgTaelerForsoegene)
{
    test::Meddelelsesoptager med;
    int koersler = 0;
    // Code 5 marks a busy database; each throw counts a run so the number of retries can be
    // checked.
    const auto optaget = [&] {
        ++koersler;
        throw KorvoFejl(5, QStringLiteral("Databasen er låst af en anden bruger (database is locked)"));
    };
    med.svar = {true, false};
    // The first run fails and is answered yes, the second fails and is answered no, so
    // med_genforsoeg returns false after two runs and two questions.
    EXPECT_FALSE(med_genforsoeg(&med, optaget));
    EXPECT_EQ(koersler, 2);
    ASSERT_EQ(med.beskeder.size(), 2);
    EXPECT_EQ(med.beskeder.at(0).titel, QStringLiteral("Post låst"));
    EXPECT_EQ(med.beskeder.at(1).titel, QStringLiteral("Post låst  -  2. forsøg"));
    EXPECT_TRUE(med.beskeder.at(0).tekst.startsWith(QStringLiteral("Posten er låst af en anden bruger")));

    // Retry until it goes; other errors, and a busy database with nobody to ask, pass on.
    med.svar = {true};
    koersler = 0;
    EXPECT_TRUE(med_genforsoeg(&med, [&] {
        if (++koersler == 1)
            throw KorvoFejl(5, QStringLiteral("optaget"));
    }));
    EXPECT_EQ(koersler, 2);
    EXPECT_THROW(med_genforsoeg(&med, [] { throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("x")); }), KorvoFejl);
    EXPECT_THROW(med_genforsoeg(nullptr, optaget), KorvoFejl);
}
