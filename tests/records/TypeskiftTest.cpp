/*
 * Tests for skift_materialetype on a fresh test database. Each case inserts a journal and a
 * material with plain SQL and calls the change. It then reads Materiale and the log table back to
 * see the stored type, the log row written, and what happens when the material's journal carries a
 * bruger value.
 */
#include "records/Typeskift.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

TEST(Typeskift, TypenLogges)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
    t.db().udfoer(QStringLiteral(
        "INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype, iok) VALUES (1, 1, 'Skøde', 1, 1)"));
    // Type 1 becomes 3. The test expects iok to be cleared to 0 and one log row whose previous
    // text and code are the old type's name and its number 1.
    skift_materialetype(t.db(), 1, 3, 1);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT concat(Materialetype, '|', iok) FROM Materiale")).toString(),
              QStringLiteral("3|0"));
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(felt, '|', tekst, '|', foertekst, '|', foerkode) FROM log"))
                  .toString(),
              QStringLiteral("6|8|Arkivalier|1"));
    skift_materialetype(t.db(), 1, 3, 1); // the same type: nothing happens
    // Still one log row, so the repeated call wrote nothing.
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 1);
    EXPECT_FALSE(materialetyper(t.db()).isEmpty());
}

TEST(Typeskift, MuseumsnummerTjekkesUnderDetNyeBogstav)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
    // Collection A12: a B (type 2) numbered 1 already; the A (type 1) with museum number 1 becomes a B.
    db.udfoer(QStringLiteral(
        "INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype, museumsnr, sagsnr, sagsbogstav) VALUES "
        "(1, 1, 'Skøde', 1, 1, 12, 'A'), (1, 2, 'Foto', 2, 1, 12, 'A')"));
    skift_materialetype(db, 1, 2, 1);
    // Museum number 1 is already taken among the B records of collection A12, so the moved record
    // gets 2. The log keeps its old full number: the collection A12, the type letter A and the
    // number 1.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT museumsnr FROM Materiale WHERE autonr = 1")).toInt(), 2);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE felt = 9")).toString(),
              QStringLiteral("A12A1"));
}

TEST(Typeskift, LaastMaterialeAfvises)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer, bruger) VALUES (1923, 1, 1)"));
    t.db().udfoer(
        QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) VALUES (1, 1, 'Skøde', 1)"));
    // A journal with bruger set makes the change throw KorvoFejl, and the stored type must still
    // be 1 afterwards.
    EXPECT_THROW(skift_materialetype(t.db(), 1, 3, 1), KorvoFejl);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT Materialetype FROM Materiale")).toInt(), 1);
}
