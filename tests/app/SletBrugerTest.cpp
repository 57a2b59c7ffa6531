/*
 * Tests deleting a staff member. henvisninger_til_bruger counts the rows that point at a user.
 * slet_bruger sets the user's skjult flag instead of removing the row, moves references in the
 * main tables and their _slettet copies to the given replacement user, and deletes rows that
 * belong only to that user. Other users' rows are left alone.
 */
#include "app/SletBruger.h"
#include "db/Database.h"
#include "session/SessionState.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;

using test::antal;

TEST(SletBruger, UdenHenvisningerSkjulesBrugerenOgIntetAndetAendres)
{
    test::TestDatabase t;
    auto &db = t.db();
    // The test database already holds user 1, so Karen Holm becomes user 2.
    db.udfoer(QStringLiteral("INSERT INTO brugere (Navn, rettigheder) VALUES ('Karen Holm', 1)"));
    // This row points at user 1, so it counts for nothing and must still say 1 afterwards.
    db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn, bruger) VALUES ('x', 1)"));
    EXPECT_EQ(henvisninger_til_bruger(db, 2), 0);
    EXPECT_EQ(slet_bruger_spoergsmaal(QStringLiteral("Karen Holm"), QString(), 0),
              QStringLiteral("Er du sikker på at du vil slette medarbejderen Karen Holm?"));
    slet_bruger(db, 2, 0);
    // The hidden user drops out of the names the session reads.
    EXPECT_FALSE(session::laes_brugernavne(db).contains(2));
    EXPECT_EQ(antal(db, QStringLiteral("SELECT bruger FROM aktorer")), 1);
}

TEST(SletBruger, HenvisningerFlyttesOgsaaISkyggetabellerneOgEgneRaekkerFjernes)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO brugere (Navn, rettigheder) VALUES ('Karen Holm', 1), ('Jens Bach', 2)"));
    db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, bruger) VALUES (1990, 2)"));
    db.udfoer(QStringLiteral("INSERT INTO Materiale_slettet (autonr, Navn, bruger) VALUES (9, 'x', 2)"));
    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt) VALUES (-7, 1, 2), (-6, 1, 2)"));
    db.udfoer(QStringLiteral("INSERT INTO Elementer_slettet (autonr, tabel, post, Hovedfelt) VALUES (5, -7, 1, 2)"));
    db.udfoer(QStringLiteral("INSERT INTO log (tabel, post, af) VALUES (1, 1, 2), (1, 1, 1)"));
    db.udfoer(QStringLiteral("INSERT INTO log_slettet (tabel, post, af) VALUES (1, 1, 2)"));
    db.udfoer(QStringLiteral("INSERT INTO bogmaerker (bruger, tabel, idnummer) VALUES (2, 1, 1)"));
    db.udfoer(QStringLiteral(
        "INSERT INTO brugeroplysninger (Type, Bruger) VALUES ('kategorisystemer', 2), ('Arbejdskopimappe', 0)"));
    db.udfoer(QStringLiteral("INSERT INTO Soegninger (bruger, tabel) VALUES (2, 1)"));
    // The template journal is keyed by autonr equal to the user's number.
    db.udfoer(QStringLiteral("INSERT INTO Skabelon_journaler (autonr) VALUES (2)"));
    db.udfoer(QStringLiteral("INSERT INTO Skabelon_materiale (bruger) VALUES (2)"));

    // The six are one row each in Journaler, Materiale_slettet, Elementer with tabel -7,
    // Elementer_slettet, log and log_slettet. The tabel -6 element, the log row by user 1 and the
    // user's own rows are not counted.
    EXPECT_EQ(henvisninger_til_bruger(db, 2), 6);
    // References move to user 3, Jens Bach.
    slet_bruger(db, 2, 3);

    EXPECT_EQ(antal(db, QStringLiteral("SELECT skjult FROM brugere WHERE autonr = 2")), 1);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT bruger FROM Journaler")), 3);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT bruger FROM Materiale_slettet")), 3);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT Hovedfelt FROM Elementer WHERE tabel = -7")), 3);
    // Only Hovedfelt values in tabel -7 rows are user references. The -6 row keeps 2.
    EXPECT_EQ(antal(db, QStringLiteral("SELECT Hovedfelt FROM Elementer WHERE tabel = -6")), 2); // other kinds stay
    EXPECT_EQ(antal(db, QStringLiteral("SELECT Hovedfelt FROM Elementer_slettet")), 3);
    // Only user 2's log row is moved. The row by user 1 stays.
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM log WHERE af = 3")), 1);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT af FROM log_slettet")), 3);
    for (const char *sql :
         {"SELECT count(*) FROM bogmaerker", "SELECT count(*) FROM Soegninger",
          "SELECT count(*) FROM Skabelon_journaler", "SELECT count(*) FROM Skabelon_materiale WHERE bruger = 2",
          "SELECT count(*) FROM brugeroplysninger WHERE Bruger = 2"})
        EXPECT_EQ(antal(db, QString::fromLatin1(sql)), 0) << sql;
    // Settings with Bruger 0 belong to no user and survive.
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = 'Arbejdskopimappe'")), 1);
}
