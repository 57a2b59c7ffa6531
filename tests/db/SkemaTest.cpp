/*
 * Checks the schema that a new TestDatabase is built with. tjek_skema must report no differences
 * and SQLite's integrity check must pass. Main tables must start with a fixed column order, and
 * their _slettet tables must match them column for column. The seed data needed at first start
 * must be present. tjek_skema must name each deliberate change. The last test checks that a failed
 * opret_ny_database leaves no file behind.
 */
#include "db/Skema.h"
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;

TEST(Skema, NyDatabaseSvarerTilSkemaetOgErHel)
{
    test::TestDatabase t;
    // An empty list from tjek_skema means no difference was found; ok from integrity_check means
    // SQLite found no damage.
    EXPECT_EQ(tjek_skema(t.db()), QStringList());
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(Skema, HovedtabellerneHarKolonnerneIDenFasteOrden)
{
    test::TestDatabase t;
    struct Orden
    {
        const char *tabel;
        QStringList foerste;
    };
    const QList<Orden> ordner = {
        {"Journaler", {"autonr", "Journalaar", "Journalnummer", "Bemaerkninger", "Begivenheder"}},
        {"Materiale",
         {"autonr", "Journal", "Loebenummer", "Navn", "Beskrivelse", "Bemaerkninger", "Materialetype", "jn",
          "Begivenheder"}},
        {"Samlinger",
         {"autonr", "Samlingstype", "Samlingsnummer", "Navn", "Beskrivelse", "Bemaerkninger", "Internet",
          "Begivenheder"}},
        {"aktorer", {"autonr", "Titel", "Navn", "Bemaerkninger"}},
        {"Bogsamling",
         {"autonr", "forfatter", "Titel", "I_Publikation", "Forlag", "Udgivelsessted", "Udgivelsesaar", "ISBN",
          "Bemaerkninger", "Begivenheder"}},
        {"Filer",
         {"autonr", "Arbejdskopi", "Original", "Sti", "beskrivelse", "Adgang", "Disk", "arbkopi_str", "henv", "ekstra",
          "Upload", "Bruger", "Begivenheder"}},
        {"log", {"autonr", "tabel", "felt", "post", "tekst", "af", "datering", "foertekst"}},
    };
    for (const Orden &o : ordner) {
        const QStringList faktisk = t.db().kolonner(QString::fromUtf8(o.tabel)).mid(0, o.foerste.size());
        EXPECT_EQ(faktisk, o.foerste) << o.tabel;
    }
    // Shadows have exactly their table's columns, so "insert … select *" lines up too.
    for (const char *tabel : {"Journaler", "Materiale", "Samlinger", "aktorer", "Bogsamling", "Filer", "Tilknytninger",
                              "Begivenheder", "Elementer", "Adresser"}) {
        const QString navn = QString::fromUtf8(tabel);
        // Each shadow table has its table's name with _slettet appended, and the whole column
        // lists must be equal, order included.
        EXPECT_EQ(t.db().kolonner(navn + QStringLiteral("_slettet")), t.db().kolonner(navn)) << tabel;
    }
}

TEST(Skema, GrunddataTilFoersteStart)
{
    test::TestDatabase t;
    auto &db = t.db();
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion'")).toString(),
        programversion());
    // concat joins name, rights and password; nothing after the last bar means kodeord is empty or
    // NULL, since concat treats NULL as empty text.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT concat(Navn, '|', Rettigheder, '|', kodeord) FROM Brugere")).toString(),
              QStringLiteral("Administrator|3|"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT navn FROM opslag WHERE autonr = 292")).toString(),
              QStringLiteral("Karakteristik"));
    EXPECT_TRUE(db.vaerdi(QStringLiteral("SELECT navn FROM opslag WHERE autonr = 295")).isValid());
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT navn FROM opslag WHERE autonr = 1")).toString(), QString());
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM sidst_rettet")).toInt(), 1);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT navn FROM stedtyper WHERE nr = 0")).toString(),
              QStringLiteral("Ikke angivet"));
    for (int kode : {3, 4, 5, 8, 9, 10, 11, 12, 18})
        EXPECT_TRUE(db.vaerdi(QStringLiteral("SELECT navn FROM logopslag WHERE autonr = ?1"), {kode}).isValid())
            << kode;
    // One base unit per kind of measurement, durations included.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(DISTINCT gruppe) FROM måleenheder WHERE grundenhed = 1")).toInt(),
              7);
    // The event editor writes a normalised duration with these numbers.
    QStringList varigheder;
    {
        // The statement is stepped by hand inside its own block, so it ends before the assertions
        // below.
        Saetning s(db,
                   QStringLiteral("SELECT autonr, navn, grundenhed FROM måleenheder WHERE gruppe = 6 "
                                  "ORDER BY autonr"));
        while (s.trin())
            varigheder << QStringLiteral("%1|%2|%3").arg(s.heltal(0)).arg(s.vaerdi(1).toString()).arg(s.heltal(2));
    }
    // Rows 25 to 30 form the duration group, and Sekunder is its only base unit.
    EXPECT_EQ(varigheder,
              (QStringList {"25|Sekunder|1", "26|Minutter|0", "27|Timer|0", "28|Minutter:Sekunder|0",
                            "29|Timer:Minutter|0", "30|Timer:Minutter:Sekunder|0"}));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT unik FROM nummerserier WHERE autonr = 7 AND slettet = 0")).toInt(), 1);
    EXPECT_GT(db.vaerdi(QStringLiteral("SELECT count(*) FROM materialetyper")).toInt(), 0);
    EXPECT_GT(db.vaerdi(QStringLiteral("SELECT count(*) FROM samlingstyper")).toInt(), 0);
}

TEST(Skema, TjekNaevnerHverAfvigelse)
{
    test::TestDatabase t;
    auto &db = t.db();
    // Three separate changes: a missing shadow table, a missing index and a renamed column. The
    // check must report each one and nothing else, hence a size of 3.
    db.udfoer(QStringLiteral("DROP TABLE aktorer_slettet"));
    db.udfoer(QStringLiteral("DROP INDEX Filer_henv"));
    db.udfoer(QStringLiteral("ALTER TABLE Bogsamling RENAME COLUMN Forlag TO Forlaget"));
    const QStringList fejl = tjek_skema(db);
    EXPECT_TRUE(fejl.contains(QStringLiteral("Tabellen aktorer_slettet mangler")))
        << fejl.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fejl.contains(QStringLiteral("Indekset Filer_henv på Filer mangler")));
    // Position 4 counts from 0 and matches Forlag's place in the column-order test: autonr,
    // forfatter, Titel, I_Publikation, Forlag.
    EXPECT_TRUE(fejl.contains(QStringLiteral("Tabellen Bogsamling mangler kolonnen Forlag (position 4)")));
    EXPECT_EQ(fejl.size(), 3);
}

TEST(Skema, TjekGodtagerEtIndeksUdenTabelnavnSomOpgraderingenGenbruger)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("DROP INDEX Filer_henv"));
    // An index named henv on the same column is accepted in place of Filer_henv.
    db.udfoer(QStringLiteral("CREATE INDEX henv ON Filer (henv)"));
    EXPECT_EQ(tjek_skema(db), QStringList());
}

TEST(Skema, MislykketOprettelseEfterladerIngenFil)
{
    QTemporaryDir mappe;
    // The folders under the temporary directory are never created, so creating the file must fail.
    const QString sti = mappe.filePath(QStringLiteral("mappe/findes/ikke/ny.korvo"));
    EXPECT_THROW(opret_ny_database(sti), KorvoFejl);
    EXPECT_FALSE(QFile::exists(sti));
}
