/*
 * Tests for creating records. ny_journal, nyt_materiale, ny_samling and tom_post insert a row and
 * return its autonr, or 0 when they refuse, and they report problems through the message recorder
 * passed in. The tests check the number each new row takes from what is already stored, which
 * source a new material or collection is copied from, and that creations are logged.
 */
#include "records/NyePoster.h"
#include "db/Database.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

TEST(NyePoster, JournalOgTreMaterialerFaarDeresNumre)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    // Journal numbers run per year, so the two new 2026 journals get 1 and 2, both unlocked with
    // bruger 0.
    const qint64 j1 = ny_journal(t.db(), 1, 2026, &med);
    const qint64 j2 = ny_journal(t.db(), 1, 2026, &med);
    ASSERT_GT(j1, 0);
    EXPECT_EQ(
        t.db()
            .vaerdi(QStringLiteral("SELECT group_concat(concat(Journalaar, '/', Journalnummer, ':', bruger), ' ') "
                                   "FROM Journaler ORDER BY autonr"))
            .toString(),
        QStringLiteral("2026/1:0 2026/2:0"));
    QList<qint64> mat;
    // Each call passes the previous material as the current one. Numbering still runs 1, 2, 3 in
    // journal j2, and jn is built from the journal's year and number.
    for (int i = 0; i < 3; ++i)
        mat << nyt_materiale(t.db(), 1, j2, 0, mat.isEmpty() ? 0 : mat.last(), &med);
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT group_concat(concat(Loebenummer, ':', jn), ' ') FROM Materiale "
                                         "WHERE Journal = ?1 ORDER BY Loebenummer"),
                          {j2})
                  .toString(),
              QStringLiteral("1:2026/2- 2:2026/2- 3:2026/2-"));
    // Each creation is logged.
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log WHERE tekst = 5 AND felt = -1")).toInt(), 5);
    EXPECT_TRUE(med.beskeder.isEmpty());
}

TEST(NyePoster, ForsvundenSkabelonSigesTilOgIngenJournalGiverBesked)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    const qint64 j = ny_journal(t.db(), 1, 2026, &med);
    // Template 999 does not exist. The material is still created, with one message about the
    // missing template.
    EXPECT_GT(nyt_materiale(t.db(), 1, j, 999, 0, &med), 0);
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_TRUE(
        med.beskeder[0].tekst.startsWith(QStringLiteral("Den skabelon til materiale, du sidst valgte, findes ikke")));
    // Journal 0 means none is chosen, so nothing is created and 0 comes back.
    EXPECT_EQ(nyt_materiale(t.db(), 1, 0, 0, 0, &med), 0);
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Vælg først den journal, materialet skal registreres under."));
}

TEST(NyePoster, SkabelonNulKopiererDetAktuelleMateriale)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    const qint64 j = ny_journal(t.db(), 1, 2026, &med);
    // Without a current material the first template of a type is the source.
    const qint64 foerste = nyt_materiale(t.db(), 1, j, 0, 0, &med);
    ASSERT_GT(foerste, 0);
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET Navn = 'Kakkelovn', Materialetype = 3 WHERE autonr = ?1"),
                  {foerste});
    // Template 0 with foerste as current copies its Navn and Materialetype, and the copy takes the
    // next løbenummer, 2.
    const qint64 kopi = nyt_materiale(t.db(), 1, j, 0, foerste, &med);
    ASSERT_GT(kopi, 0);
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(Navn, '|', Materialetype, '|', Loebenummer) FROM Materiale "
                                         "WHERE autonr = ?1"),
                          {kopi})
                  .toString(),
              QStringLiteral("Kakkelovn|3|2"));
    // A chosen template is still used when there is a current material.
    const qint64 skabelon = t.db().vaerdi(QStringLiteral("SELECT min(autonr) FROM Skabelon_materiale")).toLongLong();
    // The smallest template autonr is chosen explicitly, and the new name differs from the current
    // material's.
    const qint64 fra_skabelon = nyt_materiale(t.db(), 1, j, skabelon, kopi, &med);
    EXPECT_NE(t.db().vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = ?1"), {fra_skabelon}).toString(),
              QStringLiteral("Kakkelovn"));
    EXPECT_TRUE(med.beskeder.isEmpty());
}

TEST(NyePoster, SamlingFraSkabelonTagerNaesteNummerUnderBogstavetOgAktoerOgBogStaarMedDetSamme)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    // Another workstation has made A5 meanwhile; template 1 is of type 1 (letter A).
    t.ny_forbindelse()->udfoer(
        QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (1, 5, 'Gård')"));
    // The next collection number is read from the stored rows, so A5 from the other connection
    // gives 6.
    const qint64 ny = ny_samling(t.db(), 1, 1, 0, &med);
    ASSERT_GT(ny, 0);
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(Samlingstype, ':', Samlingsnummer) FROM Samlinger "
                                         "WHERE autonr = ?1"),
                          {ny})
                  .toString(),
              QStringLiteral("1:6"));
    // Without a template choice: a copy of the current collection, numbered under its letter.
    const qint64 kopi = ny_samling(t.db(), 1, 0, ny, &med);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT Samlingsnummer FROM Samlinger WHERE autonr = ?1"), {kopi}).toInt(),
              7);
    EXPECT_TRUE(med.beskeder.isEmpty());

    // Table numbers 4 and 5 give an empty row in aktorer and in Bogsamling. The actor has no name.
    const qint64 a = tom_post(t.db(), 4);
    const qint64 b = tom_post(t.db(), 5);
    EXPECT_TRUE(
        t.db().vaerdi(QStringLiteral("SELECT 1 FROM aktorer WHERE autonr = ?1 AND Navn IS NULL"), {a}).isValid());
    EXPECT_TRUE(t.db().vaerdi(QStringLiteral("SELECT 1 FROM Bogsamling WHERE autonr = ?1"), {b}).isValid());
}
