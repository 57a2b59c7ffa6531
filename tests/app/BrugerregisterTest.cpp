/*
 * Tests the user register's write functions on a seeded database. Each returns an empty QString on
 * success and a message on refusal or failure. The second argument is the acting user, where 0
 * means before log-in and rights 3 mean administrator. A successful write updates the navne hash
 * the caller passes in and stamps the brugere register so other connections notice. Rights are
 * checked in every write, not only when the window opens.
 */
#include "app/Brugerregister.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;
using test::antal;

namespace {

// The seeded administrator (1) gets a password; user 2 is a member of staff.
struct Register
{
    // Declared before db, so the database exists when the reference binds to t.db(); swapping the
    // two members would bind to an unconstructed object.
    test::TestDatabase t;
    db::Database &db = t.db();
    QHash<int, QString> navne;

    Register()
    {
        db.udfoer(QStringLiteral("UPDATE brugere SET kodeord = 'hash' WHERE autonr = 1"));
        db.udfoer(QStringLiteral("INSERT INTO brugere (autonr, Navn, Rettigheder, kodeord) VALUES (2, 'Bo', 1, 'h')"));
        // Mirrors the id-to-name map a session keeps. The tests check that failed writes leave it
        // unchanged.
        navne = {{0, QStringLiteral("System")}, {1, QStringLiteral("Administrator")}, {2, QStringLiteral("Bo")}};
    }

    Brugerraekke raekke(int nr)
    {
        // Reads the database anew on each call, so the test sees what was stored. An unknown nr
        // yields a default row.
        for (const Brugerraekke &b : brugerliste(db))
            if (b.nr == nr)
                return b;
        return {};
    }
};

} // namespace

TEST(Brugerregister, DenSidsteAdministratorMedKodeordKanHverkenDegraderesSlettesEllerMisteKodeordet)
{
    Register r;
    Brugerraekke admin = r.raekke(1);
    admin.rettigheder = 2;
    // User 1 is the only administrator with a password, so demoting, deleting or clearing its
    // password is refused.
    EXPECT_FALSE(gem_bruger(r.db, 1, admin, r.navne).isEmpty());
    EXPECT_FALSE(slet_bruger_i_register(r.db, 1, 1, 0, r.navne).isEmpty());
    EXPECT_FALSE(nulstil_kodeord(r.db, 1, 1).isEmpty());
    EXPECT_EQ(r.raekke(1).rettigheder, 3);
    EXPECT_TRUE(r.raekke(1).har_kodeord);
    EXPECT_EQ(r.navne.value(1), QStringLiteral("Administrator"));

    // An administrator without a password does not count as the other one.
    r.db.udfoer(QStringLiteral("UPDATE brugere SET Rettigheder = 3, kodeord = '' WHERE autonr = 2"));
    // User 2 now has rights 3 but an empty password, and the demotion is still refused.
    EXPECT_FALSE(gem_bruger(r.db, 1, admin, r.navne).isEmpty());

    r.db.udfoer(QStringLiteral("UPDATE brugere SET kodeord = 'h' WHERE autonr = 2"));
    EXPECT_EQ(gem_bruger(r.db, 1, admin, r.navne), QString());
    EXPECT_EQ(r.raekke(1).rettigheder, 2);
    // Actor 2, now an administrator, clears target 1's password. This is allowed because 1 has
    // rights 2.
    EXPECT_EQ(nulstil_kodeord(r.db, 2, 1), QString()); // user 1 is no administrator any more
    EXPECT_FALSE(r.raekke(1).har_kodeord);
}

TEST(Brugerregister, EnMislykketSletningEfterladerBrugerneOgNavneneSomDeVar)
{
    Register r;
    // Without the bookmark table the deletion fails part-way. The test then checks that neither
    // the names nor the hidden flag changed.
    r.db.udfoer(QStringLiteral("DROP TABLE bogmaerker"));
    const QHash<int, QString> foer = r.navne;
    EXPECT_EQ(slet_bruger_i_register(r.db, 1, 2, 0, r.navne), QStringLiteral("Brugeren kunne ikke slettes"));
    EXPECT_EQ(r.navne, foer);
    EXPECT_EQ(antal(r.db, QStringLiteral("SELECT skjult FROM brugere WHERE autonr = 2")), 0);
}

TEST(Brugerregister, AendringerStemplesSaaAndreArbejdsstationerGenindlaeserBrugerne)
{
    Register r;
    // A second connection stands in for another workstation watching register 0.
    const auto anden = r.t.ny_forbindelse();
    db::Registerstempler stempler(*anden);
    // Each write starts from an old stamp that this workstation has seen.
    auto gammelt_stempel = [&] {
        r.db.udfoer(QStringLiteral("UPDATE sidst_rettet SET brugere = '2000-01-01 00:00:00.000'"));
        stempler.husk(0);
    };

    gammelt_stempel();
    int ny = 0;
    EXPECT_EQ(ny_bruger(r.db, 1, ny, r.navne), QString());
    // The new user's number comes back through ny. It is above 2 because 1 and 2 are taken.
    EXPECT_GT(ny, 2);
    EXPECT_TRUE(stempler.skal_genindlaese(0));

    gammelt_stempel();
    Brugerraekke b = r.raekke(ny);
    b.navn = QStringLiteral("Ny kollega");
    b.rettigheder = 1;
    EXPECT_EQ(gem_bruger(r.db, 1, b, r.navne), QString());
    EXPECT_EQ(r.navne.value(ny), QStringLiteral("Ny kollega"));
    EXPECT_TRUE(stempler.skal_genindlaese(0));

    gammelt_stempel();
    EXPECT_EQ(nulstil_kodeord(r.db, 1, 2), QString());
    EXPECT_TRUE(stempler.skal_genindlaese(0));

    gammelt_stempel();
    EXPECT_EQ(slet_bruger_i_register(r.db, 1, 2, 1, r.navne), QString());
    EXPECT_FALSE(r.navne.contains(2));
    EXPECT_TRUE(stempler.skal_genindlaese(0));
}

TEST(Brugerregister, KunAdministratorerEfterLogindOgFoerLogindKunUdenAdministratorMedKodeord)
{
    Register r;
    // With rights 3 the register opens. Rights 2 are not enough, and before log-in it opens only
    // once no administrator has a password.
    EXPECT_TRUE(maa_aabne_brugerregister(r.db, 1, 3));
    EXPECT_FALSE(maa_aabne_brugerregister(r.db, 2, 2));
    EXPECT_FALSE(maa_aabne_brugerregister(r.db, 0, 0));
    r.db.udfoer(QStringLiteral("UPDATE brugere SET kodeord = '' WHERE autonr = 1"));
    EXPECT_TRUE(maa_aabne_brugerregister(r.db, 0, 0));
}

TEST(Brugerregister, HverRettelseTjekkerDenHandlendesRettigheder)
{
    Register r;
    Brugerraekke bo = r.raekke(2);
    bo.rettigheder = 3;
    int ny = 0;
    // A member of staff reaches none of the writes, whatever the window showed.
    EXPECT_FALSE(gem_bruger(r.db, 2, bo, r.navne).isEmpty());
    EXPECT_FALSE(ny_bruger(r.db, 2, ny, r.navne).isEmpty());
    EXPECT_FALSE(nulstil_kodeord(r.db, 2, 1).isEmpty());
    EXPECT_FALSE(slet_bruger_i_register(r.db, 2, 1, 0, r.navne).isEmpty());
    EXPECT_EQ(r.raekke(2).rettigheder, 1);
    EXPECT_EQ(antal(r.db, QStringLiteral("SELECT count(*) FROM brugere")), 2);
    // Before log-in the register writes only while no administrator can log in.
    EXPECT_FALSE(gem_bruger(r.db, 0, bo, r.navne).isEmpty());
    r.db.udfoer(QStringLiteral("UPDATE brugere SET kodeord = '' WHERE autonr = 1"));
    EXPECT_EQ(gem_bruger(r.db, 0, bo, r.navne), QString());
}
