#include "records/Samlinger.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace korvo;
using namespace korvo::records;
using test::antal;

namespace {

// Collection types of a new database: 1 A Arkivfonds, 2 S Emnesamling, 3 P Personarkiv.
QString museumsnumre(db::Database &db)
{
    QStringList ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT m.Navn, m.sagsbogstav, m.sagsnr, t.typebogstav, m.museumsnr "
                                  "FROM Materiale m JOIN materialetyper t ON t.autonr = m.Materialetype "
                                  "ORDER BY m.autonr"));
    while (s.trin())
        ud << s.vaerdi(0).toString() + QLatin1Char('=')
                + museumsnummer_tekst(s.vaerdi(1).toString(), s.heltal(2), s.vaerdi(3).toString(), s.heltal(4));
    return ud.join(QLatin1Char(' '));
}

class Samlingsfixtur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
        // A12 holds Skøde (primary) and Kort (secondary: its primary is S12); S12 holds Kort.
        db().udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                   "(1, 1, 12, 'Gårdarkiv'), (2, 2, 12, 'Skoler')"));
        db().udfoer(QStringLiteral(
            "INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype, sagsbogstav, sagsnr, museumsnr) VALUES "
            "(1, 1, 'Skøde', 1, 'A', 12, 1), (1, 2, 'Kort', 1, 'S', 12, 1), (1, 3, 'Brev', 1, 'S', 12, 2)"));
        db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Primaer, visnummer) VALUES "
                                   "(1, 1, 1, 1, 1), (1, 2, 2, 1, 1), (1, 2, 1, 0, 2), (1, 3, 2, 1, 1)"));
    }
    db::Database &db() { return m_t.db(); }
    test::TestDatabase m_t;
};

TEST_F(Samlingsfixtur, NytBogstavMedOptagetNummerGiverHoejestePlusEtOgFlytterKunEgetMateriale)
{
    // Another workstation has made S13 meanwhile: the number is checked inside the change.
    auto anden = m_t.ny_forbindelse();
    anden->udfoer(
        QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 13, 'Kirker')"));

    const Samlingstypeskift r = skift_samlingstype(db(), 1, 2, 1);
    EXPECT_TRUE(r.skiftet);
    EXPECT_EQ(r.nyt_nummer, 14);
    EXPECT_EQ(r.materiale, 1);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT Samlingsnummer FROM Samlinger WHERE autonr = 1")), 14);
    // Only Skøde had A12 as its primary collection; S12's own material stays where it is.
    EXPECT_EQ(museumsnumre(db()), QStringLiteral("Skøde=S14A1 Kort=S12A1 Brev=S12A2"));
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT group_concat(felt || ':' || tekst || ':' || foertekst || ':' || "
                                         "foerkode, ' ') FROM (SELECT * FROM log ORDER BY autonr)"))
                  .toString(),
              QStringLiteral("1:8:Arkivfonds:1 2:8:A12:12 9:8:A12A1:1"));
}

TEST_F(Samlingsfixtur, LedigtNummerUnderNytBogstavBeholdes)
{
    const Samlingstypeskift r = skift_samlingstype(db(), 1, 3, 1); // P12 is free
    EXPECT_EQ(r.nyt_nummer, 12);
    EXPECT_EQ(museumsnumre(db()), QStringLiteral("Skøde=P12A1 Kort=S12A1 Brev=S12A2"));
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM log WHERE felt = 2")), 0);
}

TEST_F(Samlingsfixtur, SammeBogstavSkifterKunTypen)
{
    db().udfoer(QStringLiteral("INSERT INTO samlingstyper (autonr, typebogstav, betegnelse) VALUES (9, 'A', 'Andet')"));
    const Samlingstypeskift r = skift_samlingstype(db(), 1, 9, 1);
    EXPECT_TRUE(r.skiftet);
    EXPECT_EQ(museumsnumre(db()), QStringLiteral("Skøde=A12A1 Kort=S12A1 Brev=S12A2"));
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM log")), 1);
    EXPECT_FALSE(skift_samlingstype(db(), 1, 9, 1).skiftet); // the present type: nothing happens
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM log")), 1);
}

TEST_F(Samlingsfixtur, LaastAfAndenAfvisesUdenAendringer)
{
    auto anden = m_t.ny_forbindelse();
    anden->udfoer(QStringLiteral("UPDATE Samlinger SET bruger = 2 WHERE autonr = 1"));
    EXPECT_THROW(skift_samlingstype(db(), 1, 2, 1), KorvoFejl);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT Samlingstype FROM Samlinger WHERE autonr = 1")), 1);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM log")), 0);
    // The user's own lock does not stand in the way.
    skift_samlingstype(*anden, 1, 2, 2);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT Samlingstype FROM Samlinger WHERE autonr = 1")), 2);
}

TEST_F(Samlingsfixtur, MuseumsnummerFoelgerPrimaerTilknytning)
{
    // Brev becomes primary in A12: its running number 2 is free there and stays.
    db().udfoer(QStringLiteral("UPDATE Tilknytninger SET Primaer = 0 WHERE post = 3"));
    db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Primaer, visnummer) VALUES "
                               "(1, 3, 1, 1, 2)"));
    foelg_primaer_samling(db(), 3, 1);
    // Kort's secondary link is made primary while Skøde has A12A1: Kort gets A12A3.
    db().udfoer(QStringLiteral("UPDATE Tilknytninger SET Primaer = 0 WHERE post = 2 AND Samling = 2"));
    db().udfoer(QStringLiteral("UPDATE Tilknytninger SET Primaer = 1 WHERE post = 2 AND Samling = 1"));
    foelg_primaer_samling(db(), 2, 1);
    EXPECT_EQ(museumsnumre(db()), QStringLiteral("Skøde=A12A1 Kort=A12A3 Brev=A12A2"));
    // No primary link left: the museum number goes (logged as removed).
    db().udfoer(QStringLiteral("DELETE FROM Tilknytninger WHERE post = 1"));
    foelg_primaer_samling(db(), 1, 1);
    EXPECT_EQ(museumsnumre(db()), QStringLiteral("Skøde= Kort=A12A3 Brev=A12A2"));
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT tekst || ':' || foertekst FROM log WHERE post = 1")).toString(),
              QStringLiteral("9:A12A1"));
}

// Two workstations change collections of two letters into the same new letter at once: every
// collection ends with a number of its own, and its material with it.
TEST(Samlingstypeskift, ToArbejdsstationerFaarHverSitNummer)
{
    test::TestDatabase t;
    constexpr int Antal = 15;
    for (int i = 1; i <= Antal; ++i) {
        for (const int type : {1, 4}) // A and F, both with numbers 1 … Antal
            t.db().udfoer(
                QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (?1, ?2, 'x')"),
                {type, i});
    }
    t.db().udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 1, 'S1')"));
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t boern[2];
    for (int n = 0; n < 2; ++n) {
        boern[n] = fork();
        ASSERT_GE(boern[n], 0);
        if (boern[n] == 0) {
            close(start[1]);
            char c;
            (void)!read(start[0], &c, 1);
            try {
                auto db = db::Database::aabn(t.sti());
                db::Saetning s(*db, QStringLiteral("SELECT autonr FROM Samlinger WHERE Samlingstype = ?1"));
                s.bind(1, n == 0 ? 1 : 4);
                QList<qint64> mine;
                while (s.trin())
                    mine << s.heltal(0);
                s.nulstil();
                for (const qint64 m : mine)
                    skift_samlingstype(*db, m, 2, 2 + n);
            } catch (const KorvoFejl &) {
                _exit(1);
            }
            _exit(0);
        }
    }
    close(start[0]);
    (void)!write(start[1], "xx", 2);
    close(start[1]);
    for (const pid_t barn : boern) {
        int status = 0;
        waitpid(barn, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(antal(t.db(), QStringLiteral("SELECT count(*) FROM Samlinger WHERE Samlingstype = 2")), 2 * Antal + 1);
    EXPECT_EQ(antal(t.db(), QStringLiteral("SELECT count(DISTINCT Samlingsnummer) FROM Samlinger")), 2 * Antal + 1);
}

} // namespace
