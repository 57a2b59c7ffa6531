/*
 * Tests the event index, which gives each record one row in begivenhedsindeks per index level,
 * holding the event text a reader at that level may see. The Niveauer fixture builds material
 * record 1 with four events at access 0 to 3, each holding a text that names its level. The free
 * event also gets five file references at access 0 to 4, and record 2 gets no events. The tests
 * cover indekser_post, the web text, the upgrade step that creates the table, the start-up
 * indexing requested through the ini file, and the update of reference texts after a journal's
 * number changes.
 */
#include "db/Faelles.h"
#include "db/Opgraderinger.h"
#include "db/Skema.h"
#include "db/Version.h"
#include "elements/Elementarter.h"
#include "elements/Genindeksering.h"
#include "elements/Indekstekst.h"
#include "platform/IniFil.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

namespace {

// A material record with an event at every access level; each event holds a text that names
// its level, and the free event a file of every file level.
class Niveauer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer) VALUES (1, 1, 1), (2, 1, 2)"));
        db.udfoer(QStringLiteral("INSERT INTO filstier (autonr, sti, disk) VALUES (1, 'hemmelig/mappe/', 'D1')"));
        const QStringList ord {"fritekst", "interntekst", "begraensettekst", "fortroligtekst"};
        for (int adgang = 0; adgang <= 3; ++adgang) {
            // The events belong to table 1, which the status texts below call Materiale, and to
            // record 1; Adgang runs from 0 to 3.
            db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, admin, Adgang, visnummer) "
                                     "VALUES (1, 1, 4, 1, ?1, ?2)"),
                      {adgang, adgang + 1});
            // seneste_autonr is the autonr of the event just inserted, so the text element
            // attaches to that event.
            element(db.seneste_autonr(), Tekst, 0, ord.at(adgang));
        }
        // The free event is the one with Adgang 0; its file elements point through Hovedfelt at
        // Filer rows 10 to 14.
        const qint64 fri = db.vaerdi(QStringLiteral("SELECT autonr FROM Begivenheder WHERE Adgang = 0")).toLongLong();
        for (int adgang = 0; adgang <= 4; ++adgang) {
            // Every file uses Sti 1, the filstier row with path hemmelig/mappe/ on disk D1, so a
            // leaked path would show up as those words.
            db.udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, Sti, Adgang) "
                                     "VALUES (?1, ?2, ?3, 1, ?4)"),
                      {adgang + 10, QStringLiteral("a/fil%1.jpg").arg(adgang), QStringLiteral("orig%1.tif").arg(adgang),
                       adgang});
            element(fri, Filhenvisning, adgang + 10, {});
        }
    }

    // Inserts an element whose tabel column holds the element kind and whose post holds the owning
    // event; callers pass either Tekst with a text or Filhenvisning with a Filer autonr.
    void element(qint64 begivenhed, int art, qint64 hovedfelt, const QString &tekst)
    {
        t.db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Samlet_tekst, "
                                     "visnummer) VALUES (?1, ?2, ?3, 1, ?4, 1)"),
                      {art, begivenhed, hovedfelt, tekst});
    }

    // Reads the index text for record post of table 1 at level n.
    QString niveau(int n, qint64 post = 1)
    {
        return t.db()
            .vaerdi(QStringLiteral("SELECT tekst FROM begivenhedsindeks WHERE tabel = 1 AND post = ?1 AND niveau = ?2"),
                    {post, n})
            .toString();
    }

    test::TestDatabase t;
};

} // namespace

TEST(Indeksniveau, RettighederAfbildesPaaTreNiveauer)
{
    // Access values map onto three index levels: 0 and below to 0, 1 to 1, and both 2 and 3 to 2.
    EXPECT_EQ(indeksniveau(-1), 0);
    EXPECT_EQ(indeksniveau(0), 0);
    EXPECT_EQ(indeksniveau(1), 1);
    EXPECT_EQ(indeksniveau(2), 2);
    EXPECT_EQ(indeksniveau(3), 2);
}

TEST_F(Niveauer, HvertNiveauFaarKunDetLaeserenMaaSe)
{
    indekser_post(t.db(), 1, 1);
    struct Forventet
    {
        int niveau;
        QStringList med, uden;
    };
    // Level 0 sees the free text and files 0 and 1. Level 1 adds the texts of access 1 and 2 and
    // files 2 and 3. Level 2 sees everything, including the original's path.
    const QList<Forventet> tilfaelde {
        {0,
         {"fritekst", "fil0.jpg", "fil1.jpg"},
         {"interntekst", "begraensettekst", "fortroligtekst", "fil2.jpg", "fil3.jpg", "fil4.jpg"}},
        {1, {"fritekst", "interntekst", "begraensettekst", "fil2.jpg", "fil3.jpg"}, {"fortroligtekst", "fil4.jpg"}},
        {2, {"fortroligtekst", "fil4.jpg", "hemmelig/mappe/orig4.tif"}, {}},
    };
    for (const Forventet &f : tilfaelde) {
        const QString tekst = niveau(f.niveau);
        for (const QString &m : f.med)
            EXPECT_TRUE(tekst.contains(m)) << f.niveau << " mangler " << m.toStdString();
        for (const QString &u : f.uden)
            EXPECT_FALSE(tekst.contains(u)) << f.niveau << " har " << u.toStdString();
    }
    // The level 2 text is also written to the Begivenheder column of the Materiale row.
    EXPECT_EQ(niveau(2),
              t.db().vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = 1")).toString());
    // A record without events has its rows too, empty.
    indekser_post(t.db(), 1, 2);
    // A record with no events still gets three rows, one per level, each with empty text.
    EXPECT_EQ(
        test::antal(t.db(), QStringLiteral("SELECT count(*) FROM begivenhedsindeks WHERE post = 2 AND tekst = ''")), 3);
}

TEST_F(Niveauer, EnNyIndekseringErstatterTeksterneOgEnForsvundenPostMisterDem)
{
    indekser_post(t.db(), 1, 1);
    // The free event moves to access 3, so reindexing must drop its text from level 0. The count
    // staying at three shows the rows were replaced, not added.
    t.db().udfoer(QStringLiteral("UPDATE Begivenheder SET Adgang = 3 WHERE Adgang = 0"));
    indekser_post(t.db(), 1, 1);
    EXPECT_FALSE(niveau(0).contains(QStringLiteral("fritekst")));
    EXPECT_TRUE(niveau(2).contains(QStringLiteral("fritekst")));
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM begivenhedsindeks")), 3);

    t.db().udfoer(QStringLiteral("DELETE FROM Materiale WHERE autonr = 1"));
    // Once the record is gone, reindexing removes its three rows.
    indekser_post(t.db(), 1, 1);
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM begivenhedsindeks")), 0);
}

// The web export's text: the public level, no remarks and nothing of where a file lies.
TEST_F(Niveauer, WebteksterViserHverkenStierEllerSkjulteFiler)
{
    t.db().udfoer(QStringLiteral("UPDATE Begivenheder SET bemaerkninger = 'intern note'"));
    // The text comes from laes_indeksdata for record 1, filtered by Adgangsregel(3, true). The
    // loop below lists what must not appear: hidden files, paths, the disk, remarks and non-public
    // texts.
    const QString web = indekstekst(laes_indeksdata(t.db(), 1, 1), Adgangsregel(3, true));
    EXPECT_TRUE(web.contains(QStringLiteral("fil0.jpg")));
    EXPECT_TRUE(web.contains(QStringLiteral("fil1.jpg"))); // a thumbnail is published
    for (const char *u : {"fil2.jpg", "a/fil0.jpg", "hemmelig", "orig0.tif", "D1", "intern note", "interntekst"})
        EXPECT_FALSE(web.contains(QString::fromUtf8(u))) << u;
}

TEST_F(Niveauer, OpgraderingenOpretterOgFylderTabellen)
{
    auto &db = t.db();
    db.udfoer(QStringLiteral("DROP TABLE begivenhedsindeks"));
    db::Opgraderingsmiljoe m;
    QStringList status;
    m.status = [&](const QString &s) { status << s; };
    // With indekser_alt as the builder, the upgrade fills the table as well as creating it.
    m.byg_begivenhedsindeks = indekser_alt;
    // The run must include the step that creates the table, and it must leave a schema with no
    // differences.
    const db::Opgraderingsresultat r = db::opgrader(db, {2, 1, 58}, m);
    EXPECT_TRUE(r.fejl.isEmpty()) << r.fejl.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.koerte_trin.contains(QStringLiteral("2.1.59")));
    EXPECT_TRUE(db::tjek_skema(db).isEmpty()) << db::tjek_skema(db).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(niveau(1).contains(QStringLiteral("interntekst")));
    EXPECT_FALSE(niveau(0).contains(QStringLiteral("interntekst")));
    // Records 1 and 2 get three rows each, six in all for table 1.
    EXPECT_EQ(test::antal(db, QStringLiteral("SELECT count(*) FROM begivenhedsindeks WHERE tabel = 1")), 6);
    EXPECT_TRUE(status.contains(QStringLiteral("Indekserer begivenheder i Materiale - 100 %")));

    // Without a builder the table is made and the administrator told how to fill it.
    db.udfoer(QStringLiteral("DROP TABLE begivenhedsindeks"));
    // An empty Opgraderingsmiljoe has no builder, so only the table is created and a note tells
    // the administrator to repair the indexing.
    const db::Opgraderingsresultat uden = db::opgrader(db, {2, 1, 58}, {});
    EXPECT_TRUE(db.tabel_findes(QStringLiteral("begivenhedsindeks")));
    ASSERT_FALSE(uden.bemaerkninger.isEmpty());
    EXPECT_TRUE(uden.bemaerkninger.last().contains(QStringLiteral("Reparér indekseringen af begivenheder")));
}

// The schema check names a side table whose key is not the three columns.
TEST(Begivenhedsindeks, SkematjekKenderNoeglen)
{
    test::TestDatabase t;
    auto &db = t.db();
    EXPECT_TRUE(db::tjek_skema(db).isEmpty());
    db.udfoer(QStringLiteral("DROP TABLE begivenhedsindeks"));
    // The same columns, but without the primary key; the check must report exactly that one
    // difference.
    db.udfoer(
        QStringLiteral("CREATE TABLE begivenhedsindeks (tabel INTEGER, post INTEGER, niveau INTEGER, tekst TEXT)"));
    const QStringList fejl = db::tjek_skema(db);
    ASSERT_EQ(fejl.size(), 1);
    EXPECT_TRUE(fejl.constFirst().contains(QStringLiteral("primærnøglen"))) << fejl.constFirst().toStdString();
}

TEST_F(Niveauer, StartenIndeksererNaarIniFilenBederOmDet)
{
    platform::IniFil ini(t.mappe() + QStringLiteral("/Korvo.ini"));
    QStringList status;
    // With no request in the ini file, nothing is indexed and the call returns false.
    EXPECT_FALSE(koer_afventende_indeksering(t.db(), ini, [&](const QString &s) { status << s; }));
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM begivenhedsindeks")), 0);

    // Tables without events and the text after the last ";" are passed over.
    ini.skriv(QStringLiteral("Begivenheder"), QStringLiteral("Index"), QStringLiteral("3;1;x;4"));
    // Of 3;1;x;4, only table 1 remains to be indexed.
    EXPECT_EQ(afventende_indeksering(ini), (QList<int> {1}));
    EXPECT_TRUE(koer_afventende_indeksering(t.db(), ini, [&](const QString &s) { status << s; }));
    // A finished run clears the Index entry, so afventende_indeksering then returns an empty list.
    EXPECT_EQ(ini.laes(QStringLiteral("Begivenheder"), QStringLiteral("Index")), QString());
    EXPECT_TRUE(niveau(0).contains(QStringLiteral("fritekst")));
    // The status callback receives the progress text and then an empty string.
    EXPECT_EQ(status, (QStringList {"Indekserer begivenheder i Materiale - 100 %", ""}));
    EXPECT_EQ(afventende_indeksering(ini), QList<int>());
}

// A journal's new number reaches the references to it and to its material, and the index texts
// of the records that hold those references.
TEST(Henvisningstekster, JournalensNummerNaarHenvisningerOgIndeks)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (5, 1990, 7)"));
    // Material without a type or a name: NULL columns leave their blanks, never an empty text.
    db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES (8, 5, 3, NULL), "
                             "(9, 5, 4, 'Høstkniv')"));
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (20, 1, 9, 4, 1)"));
    // Two reference elements on event 20; the expected texts below show that the first refers to
    // material 8 and the second to journal 5.
    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, visnummer) VALUES "
                             "(-12, 20, 8, 0, 1, 1), (-12, 20, 5, 1, 0, 2)"));
    db::opdater_alle_henvisningstekster(db);
    indekser_post(db, 1, 9);
    EXPECT_TRUE(db.vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = 9"))
                    .toString()
                    .contains(QStringLiteral("1990/7-3")));

    db.udfoer(QStringLiteral("UPDATE Journaler SET Journalnummer = 12 WHERE autonr = 5"));
    // Refreshes the references to journal 5 and, as the checks show, to its material, then updates
    // the index text of record 9, which holds them.
    opdater_henvisninger_til(db, 0, 5);
    // Material 8 has no type and no name, so its text keeps the blanks around 1990/12-3.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT group_concat(Samlet_tekst, '|') FROM "
                                       "(SELECT Samlet_tekst FROM Elementer ORDER BY visnummer)"))
                  .toString(),
              QStringLiteral(" 1990/12-3   |Journal 1990/12"));
    const QString indeks
        = db.vaerdi(QStringLiteral("SELECT tekst FROM begivenhedsindeks WHERE tabel = 1 AND post = 9 AND niveau = 0"))
              .toString();
    EXPECT_TRUE(indeks.contains(QStringLiteral("1990/12-3"))) << indeks.toStdString();
    EXPECT_TRUE(indeks.contains(QStringLiteral("Journal 1990/12 Overordnet journal"))) << indeks.toStdString();
    // The old number must be gone from the index, not merely joined by the new one.
    EXPECT_FALSE(indeks.contains(QStringLiteral("1990/7")));
}
