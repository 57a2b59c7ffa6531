/*
 * Checks shared database helpers on a TestDatabase. Registerstempler stamps let one workstation
 * learn that another changed a register. The file also covers temporary tables private to a
 * connection, moving records and their log rows into shadow tables, and the derived reference
 * texts and jn strings kept in Materiale and Elementer. Where another workstation matters, a
 * second connection to the same file takes that role. Before each of its tests, the AfledteTekster
 * fixture fills related journals, records and events, plus one Elementer row per reference, all
 * with the stale text "gammel".
 */
#include "db/Faelles.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;

TEST(Registerstempler, AndenArbejdsstationsStempelGenindlaeserEgetGoerIkke)
{
    test::TestDatabase t;
    auto anden_db = t.ny_forbindelse();
    Registerstempler her(t.db());
    Registerstempler der(*anden_db);
    // Both instances call husk(1) before any stamp is written, so the reload counts below start
    // from the same point on each side.
    her.husk(1);
    der.husk(1);

    int genindlaest = 0;
    // The stamp is written through the same connection that checks it next, so that check must not
    // call the reload.
    her.stempl(QStringLiteral("opslag"), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    her.tjek(1, [&] { ++genindlaest; });
    EXPECT_EQ(genindlaest, 0); // own change: the list is already fresh

    // The other connection sees the new stamp and reloads once; the second check finds nothing new
    // and the count stays at 1.
    der.tjek(1, [&] { ++genindlaest; });
    EXPECT_EQ(genindlaest, 1);
    der.tjek(1, [&] { ++genindlaest; });
    EXPECT_EQ(genindlaest, 1); // only once

    // A workstation whose clock runs behind still makes the others reload.
    der.stempl(QStringLiteral("OPSLAG"), QDateTime(QDate(2026, 12, 12), QTime(9, 59)));
    // The stamp from der carries 09:59, earlier than the 10:00 stamp before it, yet her still
    // reloads, so a change is not found by comparing clock times alone. The names "opslag" and
    // "OPSLAG" reach the same register.
    her.tjek(1, [&] { ++genindlaest; });
    EXPECT_EQ(genindlaest, 2);
    // A name that is no known register throws KorvoFejl.
    EXPECT_THROW(her.stempl(QStringLiteral("findes_ikke")), KorvoFejl);
}

TEST(TempTabel, OprettesEllerToemmes)
{
    test::TestDatabase t;
    // The first call creates x_sam_mat7. The second, after two rows were inserted, empties it, so
    // the count is 0 and not 2.
    forbered_temp_tabel(t.db(), QStringLiteral("x_sam_mat7"));
    t.db().udfoer(QStringLiteral("INSERT INTO x_sam_mat7 (post) VALUES (1), (2)"));
    forbered_temp_tabel(t.db(), QStringLiteral("x_sam_mat7"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM x_sam_mat7")).toInt(), 0);
    // Private to the connection: another workstation neither sees nor collides with it.
    auto anden = t.ny_forbindelse();
    // The table belongs only to the first connection: the second cannot query it, yet can make its
    // own under the same name without a clash.
    EXPECT_THROW(anden->vaerdi(QStringLiteral("SELECT count(*) FROM x_sam_mat7")), KorvoFejl);
    EXPECT_NO_THROW(forbered_temp_tabel(*anden, QStringLiteral("x_sam_mat7")));
}

TEST(Skyggetabeller, PostOgLogFlyttesMedAlleKolonner)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Beskrivelse, museumsnr, iok) "
                             "VALUES (3, 7, 'Kakkelovn', 'Med låge', 123, 1)"));
    // Three log rows: two with tabel 1 for record 1, which move with it, and one with tabel 0,
    // which stays in log.
    db.udfoer(QStringLiteral("INSERT INTO log (tabel, felt, post, tekst, af, datering) VALUES "
                             "(1, -1, 1, 5, 1, '2026-01-01 10:00:00'), (1, 3, 1, 8, 1, '2026-01-02 10:00:00'), "
                             "(0, -1, 1, 5, 1, '2026-01-01 09:00:00')"));
    // The call returns the keys of the moved log rows in order, 1 and 2; the tabel 0 row is left
    // behind.
    const QList<qint64> log = flyt_post_til_skygge(db, QStringLiteral("Materiale"), 1, 1);
    EXPECT_EQ(log, (QList<qint64> {1, 2}));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Materiale")).toInt(), 0);
    // Joining every copied column shows that none was lost on the way into Materiale_slettet,
    // numbers included: "Kakkelovn|Med låge|123|1".
    EXPECT_EQ(db.vaerdi(QStringLiteral(
                            "SELECT concat(Navn, '|', Beskrivelse, '|', museumsnr, '|', iok) FROM Materiale_slettet "
                            "WHERE autonr = 1"))
                  .toString(),
              QStringLiteral("Kakkelovn|Med låge|123|1"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM log_slettet2")).toInt(), 2);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 1); // the journal's row stays
}

TEST(Skyggetabeller, ManglendeKolonneISkyggenFlytterIntet)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Hansen')"));
    db.udfoer(QStringLiteral("ALTER TABLE aktorer ADD COLUMN ekstra TEXT"));
    // The added column exists only in aktorer, so the move must throw before changing anything,
    // and the row stays where it was.
    EXPECT_THROW(flyt_til_skyggetabel(db, QStringLiteral("aktorer"), {1}), KorvoFejl);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM aktorer")).toInt(), 1);
}

namespace {

class AfledteTekster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        // The journals get keys 1 and 2, and the Materiale rows point to them through Journal.
        db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 4), (1950, 12)"));
        // The second Materiale row has a NULL name, which shows how a missing name renders in its
        // reference text.
        db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) VALUES "
                                 "(1, 2, 'Skøde', 1), (2, 1, NULL, 3)"));
        db.udfoer(
            QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 17, 'Mejeriet')"));
        db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Karen Holm')"));
        // The first book has an empty author and gets no "author: " part; the second has one,
        // giving "Niels Bach: Møllerne".
        db.udfoer(QStringLiteral("INSERT INTO Bogsamling (forfatter, Titel) VALUES ('', 'Sognets historie'), "
                                 "('Niels Bach', 'Møllerne')"));
        db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art) VALUES (1, 1, 292)"));
        // A record reference to each of them.
        const QList<QPair<int, int>> henv = {{0, 1}, {1, 1}, {1, 2}, {2, 1}, {4, 1}, {5, 1}, {5, 2}, {-2, 1}};
        // Each pair becomes one Elementer row, with Metode holding the table number and Hovedfelt
        // the record number; the update calls must replace its "gammel".
        for (const auto &[tabel, nr] : henv)
            db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Metode, Hovedfelt, Samlet_tekst) "
                                     "VALUES (-12, 99, ?1, ?2, 'gammel')"),
                      {tabel, nr});
    }
    test::TestDatabase t;
};

} // namespace

TEST_F(AfledteTekster, EnPostOgAlleGiverSammeTekst)
{
    auto &db = t.db();
    struct Forventet
    {
        int tabel;
        int nr;
        QString tekst;
    };
    // Record 2 of table 1 has no name, so its text still ends in the three blanks that would come
    // before a name.
    const QList<Forventet> forventet = {
        {0, 1, QStringLiteral("Journal 1923/4")},
        {1, 1, QStringLiteral("Arkivalier 1923/4-2   Skøde")},
        {1, 2, QStringLiteral("Genstande 1950/12-1   ")}, // missing name keeps its blanks
        {2, 1, QStringLiteral("Emnesamling S17   Mejeriet")},
        {4, 1, QStringLiteral("Aktør 1  Karen Holm")},
        {5, 1, QStringLiteral("Publikation 1  Sognets historie")},
        {5, 2, QStringLiteral("Publikation 2  Niels Bach: Møllerne")},
        {-2, 1, QStringLiteral("Begivenhed 1 til materiale")},
    };
    // Refreshes every Elementer text in one pass; each must then equal what henvisningstekst
    // builds for that single record.
    opdater_alle_henvisningstekster(db);
    for (const Forventet &f : forventet) {
        EXPECT_EQ(henvisningstekst(db, f.tabel, f.nr), f.tekst) << f.tabel;
        EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Samlet_tekst FROM Elementer WHERE Metode = ?1 AND Hovedfelt = ?2"),
                            {f.tabel, f.nr})
                      .toString(),
                  f.tekst)
            << f.tabel;
    }
    // A record that does not exist gives an empty text.
    EXPECT_EQ(henvisningstekst(db, 4, 999), QString());
}

TEST_F(AfledteTekster, EnkeltPostsHenvisningerOgJnFoelgerJournalen)
{
    auto &db = t.db();
    // Journal 1 is renumbered from 4 to 5; the two calls below carry this into jn and into the
    // Arkivalier reference.
    db.udfoer(QStringLiteral("UPDATE Journaler SET Journalnummer = 5 WHERE autonr = 1"));
    // Only Materiale rows of journal 1 are refreshed; row 2 belongs to journal 2 and keeps NULL
    // until opdater_jn refreshes all rows.
    opdater_jn_for_journal(db, 1);
    opdater_henvisningstekster_til(db, 1, 1);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT jn FROM Materiale WHERE autonr = 1")).toString(),
              QStringLiteral("1923/5-"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT jn FROM Materiale WHERE autonr = 2")), QVariant()); // untouched
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT Samlet_tekst FROM Elementer WHERE Metode = 1 AND Hovedfelt = 1")).toString(),
        QStringLiteral("Arkivalier 1923/5-2   Skøde"));
    opdater_jn(db);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT jn FROM Materiale WHERE autonr = 2")).toString(),
              QStringLiteral("1950/12-"));
    // jn_tekst writes year and number with a trailing dash: 1950 and 12 give "1950/12-".
    EXPECT_EQ(jn_tekst(1950, 12), QStringLiteral("1950/12-"));

    // A reference to a record that is gone keeps its text.
    db.udfoer(QStringLiteral("DELETE FROM aktorer WHERE autonr = 1"));
    // The aktør is gone, so no new text can be built, and the reference keeps "gammel" instead of
    // being blanked.
    opdater_henvisningstekster_til(db, 4, 1);
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT Samlet_tekst FROM Elementer WHERE Metode = 4 AND Hovedfelt = 1")).toString(),
        QStringLiteral("gammel"));
}
