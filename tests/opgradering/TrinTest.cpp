/*
 * Tests of the upgrade steps. Fixtures shape a fresh database into a 2.0 or 2.1.20 layout with the
 * GamleDatabaser helpers, then add rows and folder files each step must carry over. They run
 * opgrader from a stated version against temporary web and configuration folders. Results are
 * compared with a new database, with expected rows, and with a dump taken before a second run.
 * Single-step tests start from a fresh database with one piece changed and pass the version
 * opgrader should treat it as. laes and skriv read and write folder files as UTF-8.
 */
#include "GamleDatabaser.h"

#include "db/Opgraderinger.h"
#include "db/Skema.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;
using korvo::test::raekker;

namespace {

// Returns a marker text instead of failing when the file is absent, so a comparison shows the file
// was missing.
QString laes(const QString &sti)
{
    QFile f(sti);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<mangler>");
}

// A failed ASSERT_TRUE only returns from this helper; the calling test keeps running.
void skriv(const QString &sti, const QString &tekst)
{
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tekst.toUtf8());
}

// Material 1 has a "Karakteristik" (10) and an art-24 event (11); material 2 has two art-24
// events (12, 13); an actor's event (14) refers to event 11 and to material 11. Element 102 is
// an employment of actor 11: the same number as event 11, but not its element.
void begivenheder_af_art_24(Database &db)
{
    // Events 12 and 13 both belong to material 2, so the step must choose which one becomes the
    // Karakteristik. The test below expects the lower number.
    db.udfoer(QStringLiteral(
        "INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES "
        "(10, 1, 1, 292, 1), (11, 1, 1, 24, 2), (12, 1, 2, 24, 1), (13, 1, 2, 24, 2), (14, 4, 1, 2, 1)"));
    // Elements 100 and 101 hang on event 11 and 105 on event 13, so they must follow the merge.
    // 102 has post 11 but table 4 and must stay put. 103 names event 11 through Hovedfelt and its
    // text, while 104 refers to material 11.
    db.udfoer(
        QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Metode, Samlet_tekst) VALUES "
                       "(100, -9, 11, 0, 0, 'tekst'), (101, -3, 11, 5, 0, NULL), (102, 4, 11, 0, 0, 'ansættelse'), "
                       "(103, -12, 14, 11, -2, 'Begivenhed 11 til materiale'), (104, -12, 14, 11, 1, 'Materiale'), "
                       "(105, -9, 13, 0, 0, 't13')"));
    // Of the three log rows on event 11, the test expects the two with felt 0 to go and the one
    // with tekst 8 to move to event 10. The table-1 row stays.
    db.udfoer(QStringLiteral(
        "INSERT INTO log (tabel, post, tekst, felt) VALUES (-2, 11, 5, 0), (-2, 11, 6, 0), (-2, 11, 8, 3), "
        "(1, 11, 8, 3)"));
}

class FraVersion2_0 : public testing::Test
{
protected:
    // The tables are reshaped first because the rows below must fit the old columns, such as
    // Filer's Upload holding NULL.
    void SetUp() override
    {
        Database &db = t.db();
        test::gammel_2_0(db);
        begivenheder_af_art_24(db);
        // Periods 1 and 2 have navngiven 0. Afterwards their navn is expected empty: period 1's
        // name moves into tekst, and period 2 keeps its existing tekst.
        db.udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst, navngiven) VALUES "
                                 "(1, 'x', NULL, 0), (2, 'y', 'z', 0), (3, 'Oldtid', NULL, 1)"));
        db.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer, bruger) VALUES (1, 2001, "
                                 "1, 1), (2, 2001, 2, 2)"));
        db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn, bruger) VALUES (1, 1, 1, "
                                 "'a', 1), (2, 1, 2, 'b', 3)"));
        // User 5 checks that a NULL fortid becomes 0, user 6 that a set value stays.
        db.udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn, fortid) VALUES (5, 'Uden', NULL), (6, 'Med', 5)"));

        // Files as 2.0 kept them; keys up to 50 were handed out.
        db.udfoer(QStringLiteral(
            "INSERT INTO Filer (autonr, Arbejdskopi, Original, Sti, ekstra, Upload, Bruger, Begivenheder, filtype) "
            "VALUES "
            "(1, 'g1\\1.jpg', 'o1.tif', 1, 'e1', NULL, 0, 'b1', 1), (2, 'g1\\2.gif', 'o2.gif', 1, NULL, 1, 0, NULL, "
            "2), "
            "(3, '', 'o3.pdf', 1, NULL, 0, 0, NULL, 3), (4, 'g1\\4.JPG', 'o4.jpg', 1, NULL, 3, 0, NULL, 1), "
            "(5, 'g1\\5.png', 'o5.png', 1, NULL, 0, 0, NULL, 1)"));
        // With the sequence raised to 50, the next key after the rebuild must be 51, not one past
        // the highest row.
        db.udfoer(QStringLiteral("UPDATE sqlite_sequence SET seq = 50 WHERE name = 'Filer'"));
        // A deleted file in the 2.0 column set, to check that the shadow table gains the new
        // columns with defaults.
        db.udfoer(QStringLiteral("INSERT INTO Filer_slettet (autonr, Arbejdskopi, Original, Sti, beskrivelse, Adgang, "
                                 "Disk, ekstra, Upload, Bruger) "
                                 "VALUES (7, 'g1\\7.jpg', 'o7.jpg', 1, 'beskr', 0, NULL, 'x', 1, 0)"));
        // References: file 1 twice, file 2 once; element 113 points at file 3 but is a text.
        db.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt) VALUES "
                                 "(110, -14, 10, 1), (111, -14, 14, 1), (112, -14, 14, 2), (113, -9, 14, 3)"));
        // Sizes are keyed by work copy path. File 2 is not listed and so measures 0; file 3 has no
        // work copy.
        o.stoerrelser = {{"g1\\1.jpg", 800}, {"g1\\4.JPG", 640}, {"g1\\5.png", 300}};

        // The test expects the RapportIndstillinger rows removed, AutoWeb kept under user 0 and
        // WebOpdatering rewritten.
        db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES "
                                 "('WebOpdatering', 0, 'MappeDato'), ('RapportIndstillinger', 1, 'a'), "
                                 "('RapportIndstillinger', 2, 'b'), ('AutoWeb', 0, 'c')"));
        // Leftover tables with similar names. The test expects the first four dropped while
        // vel_trik and hjaelp stay.
        for (const char *tabel : {"_hjaelp", "\"_hjælp\"", "Aveltrik", "VELTRIKker", "vel_trik", "hjaelp"})
            db.udfoer(QStringLiteral("CREATE TABLE %1 (a INTEGER)").arg(QString::fromUtf8(tabel)));

        // The configuration folder holds the new help page and both folders hold an .asp file. The
        // upgrade is expected to copy the page into the web folder and delete both .asp files.
        skriv(o.konf() + "korvo_hjaelp.html", "ny hjælp");
        skriv(o.konf() + "korvo_hjaelp.asp", "gammel");
        skriv(o.web() + "korvo_hjaelp.html", "gammel hjælp");
        skriv(o.web() + "korvo_hjaelp.asp", "gammel");
        // Two date-named folders and one other; only the date-named ones should get an
        // eksportdato.inc.
        for (const char *mappe : {"2019-03-05", "2021-12-24", "billeder"})
            QDir(o.web()).mkdir(QString::fromUtf8(mappe));
    }

    // 2.0.100 is the version gammel_2_0 writes, so the run starts at the step after it.
    Opgraderingsresultat koer() { return opgrader(t.db(), {2, 0, 100}, o.miljoe()); }

    test::TestDatabase t;
    test::Omgivelser o;
};

} // namespace

TEST_F(FraVersion2_0, EnderISammeSkemaSomEnNyDatabaseOgAndenKoerselAendrerIntet)
{
    ASSERT_FALSE(tjek_skema(t.db()).isEmpty());
    const Opgraderingsresultat res = koer();
    EXPECT_EQ(res.fejl, QStringList());
    // The number of steps the run is expected to perform from 2.0.100.
    EXPECT_EQ(res.koerte_trin.size(), 18);

    Database &db = t.db();
    EXPECT_EQ(tjek_skema(db), QStringList());
    test::TestDatabase ny;
    // Compared table by table, so a mismatch names the table in the failure message.
    for (const TabelDef &tabel : skema())
        EXPECT_EQ(test::tabelinfo(db, tabel.navn), test::tabelinfo(ny.db(), tabel.navn)) << tabel.navn.toStdString();
    EXPECT_EQ(db.vaerdi(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion'")).toString(),
        programmets_version().tekst());

    // The inc file is read before the second run, so a rewrite of it is caught even though dump
    // sees only the database.
    const QString foer = test::dump(db);
    const QString inc = laes(o.web() + "2021-12-24/eksportdato.inc");
    const Opgraderingsresultat igen = koer();
    EXPECT_EQ(igen.fejl, QStringList());
    EXPECT_EQ(test::dump(db), foer);
    EXPECT_EQ(laes(o.web() + "2021-12-24/eksportdato.inc"), inc);
}

TEST_F(FraVersion2_0, Art24BliverKarakteristikOgNavnloesePerioderMisterNavnet)
{
    koer();
    Database &db = t.db();
    // 11 merges into 10; 12 becomes the Karakteristik that 13, later in number order, merges into.
    EXPECT_EQ(raekker(db, "SELECT autonr, tabel, post, art FROM Begivenheder ORDER BY autonr"),
              (QStringList {"10|1|1|292", "12|1|2|292", "14|4|1|2"}));
    // 103's Hovedfelt follows event 11 to 10 and its text changes to match. 104 refers to material
    // 11 and keeps it. 105 follows 13 into 12.
    EXPECT_EQ(raekker(db,
                      "SELECT autonr, post, Hovedfelt, coalesce(Samlet_tekst, '') FROM Elementer "
                      "WHERE autonr BETWEEN 100 AND 105 ORDER BY autonr"),
              (QStringList {"100|10|0|tekst", "101|10|5|", "102|11|0|ansættelse",
                            "103|14|10|Karakteristik 10 til materiale", "104|14|11|Materiale", "105|12|0|t13"}));
    EXPECT_EQ(raekker(db, "SELECT tabel, post, tekst FROM log ORDER BY autonr"), (QStringList {"-2|10|8", "1|11|8"}));
    EXPECT_EQ(raekker(db, "SELECT autonr, navn, tekst FROM perioder ORDER BY autonr"),
              (QStringList {"1|∅|x", "2|∅|z", "3|Oldtid|∅"}));
}

TEST_F(FraVersion2_0, BrugereOgLaase)
{
    koer();
    Database &db = t.db();
    // Rows held by user 1 are expected to read 0 afterwards; the others keep their user.
    EXPECT_EQ(raekker(db, "SELECT bruger FROM Journaler ORDER BY autonr"), (QStringList {"0", "2"}));
    EXPECT_EQ(raekker(db, "SELECT bruger FROM Materiale ORDER BY autonr"), (QStringList {"0", "3"}));
    EXPECT_EQ(raekker(db, "SELECT autonr, fortid, SkjulFil FROM Brugere WHERE autonr IN (5, 6) ORDER BY autonr"),
              (QStringList {"5|0|0", "6|5|0"}));
    // A new user without fortid must get 0, so the 100 default of 2.0 has been replaced.
    db.udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn) VALUES (7, 'Ny')"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT fortid FROM Brugere WHERE autonr = 7")).toInt(), 0);
}

// henv counts references: file 1 has two, file 2 one, and file 3 none, because element 113 is a
// text rather than a file reference.
TEST_F(FraVersion2_0, FilerFaarKolonnerneIOrdenMedStoerrelseOgHenvisninger)
{
    koer();
    Database &db = t.db();
    // arbkopi_str and henv are expected right after Disk, and korvoikon and filtype after
    // Begivenheder.
    EXPECT_EQ(db.kolonner("Filer").mid(0, 15),
              (QStringList {"autonr", "Arbejdskopi", "Original", "Sti", "beskrivelse", "Adgang", "Disk", "arbkopi_str",
                            "henv", "ekstra", "Upload", "Bruger", "Begivenheder", "korvoikon", "filtype"}));
    // 2.1.12 measures every work copy (2.1.21 finds none left); Upload NULL became "no".
    EXPECT_EQ(raekker(db,
                      "SELECT autonr, Arbejdskopi, arbkopi_str, henv, ekstra, Upload, Begivenheder, korvoikon, filtype "
                      "FROM Filer ORDER BY autonr"),
              (QStringList {"1|g1\\1.jpg|800|2|e1|0|b1|∅|1", "2|g1\\2.gif|0|1|∅|1|∅|∅|2", "3||0|0|∅|0|∅|∅|3",
                            "4|g1\\4.JPG|640|0|∅|3|∅|∅|1", "5|g1\\5.png|300|0|∅|0|∅|∅|1"}));
    // Keys are never handed out twice, also after the table was rebuilt.
    db.udfoer(QStringLiteral("INSERT INTO Filer (Original) VALUES ('ny')"));
    // 51 shows the raised sqlite_sequence value survived the table rebuild.
    EXPECT_EQ(db.seneste_autonr(), 51);

    // The progress lines follow the step's start line. Five files give steps of 20 %, so the third
    // file reports 60 %.
    const qsizetype i = o.status.indexOf(QStringLiteral("Opdaterer til 2.1.12"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(
        o.status.mid(i + 1, 5),
        (QStringList {"Opdaterer til 2.1.12  -  20 %", "Opdaterer til 2.1.12  -  40 %", "Opdaterer til 2.1.12  -  60 %",
                      "Opdaterer til 2.1.12  -  80 %", "Opdaterer til 2.1.12  -  100 %"}));
}

TEST_F(FraVersion2_0, SkyggenForFilerHarFilersKolonnerIFilersOrden)
{
    koer();
    Database &db = t.db();
    // Same names in the same order is what lets INSERT ... SELECT * below copy by position.
    EXPECT_EQ(db.kolonner("Filer_slettet"), db.kolonner("Filer"));
    EXPECT_EQ(
        raekker(db,
                "SELECT autonr, Arbejdskopi, beskrivelse, ekstra, Upload, arbkopi_str, henv, Begivenheder, korvoikon "
                "FROM Filer_slettet"),
        QStringList {"7|g1\\7.jpg|beskr|x|1|0|0|∅|∅"});
    // A deleted row copied by position reads back the same, column for column.
    db.udfoer(QStringLiteral("INSERT INTO Filer_slettet SELECT * FROM Filer WHERE autonr = 1"));
    EXPECT_EQ(raekker(db, "SELECT * FROM Filer_slettet WHERE autonr = 1"),
              raekker(db, "SELECT * FROM Filer WHERE autonr = 1"));
}

TEST_F(FraVersion2_0, WebmappenFaarNyeFilerOgEksportdatoer)
{
    koer();
    EXPECT_EQ(laes(o.web() + "korvo_hjaelp.html"), QStringLiteral("ny hjælp"));
    EXPECT_FALSE(QFile::exists(o.web() + "korvo_hjaelp.asp"));
    EXPECT_FALSE(QFile::exists(o.konf() + "korvo_hjaelp.asp"));
    // input.asp exists in neither folder here, and the step is expected to skip it without an
    // error.
    EXPECT_FALSE(QFile::exists(o.web() + "input.asp")); // missing in konfiguration: ignored
    // The folder's date is written out with a Danish month name inside an ASP block with CRLF line
    // ends.
    EXPECT_EQ(laes(o.web() + "2019-03-05/eksportdato.inc"),
              QStringLiteral("<%\r\neksportdato = \"5. marts 2019\"\r\n%>\r\n"));
    EXPECT_EQ(laes(o.web() + "2021-12-24/eksportdato.inc"),
              QStringLiteral("<%\r\neksportdato = \"24. december 2021\"\r\n%>\r\n"));
    EXPECT_FALSE(QFile::exists(o.web() + "billeder/eksportdato.inc"));
    // Set to the name of the latest date-named folder; the non-date folder is ignored.
    EXPECT_EQ(raekker(t.db(), "SELECT Bruger, Indstilling FROM brugeroplysninger WHERE Type = 'WebOpdatering'"),
              QStringList {"0|2021-12-24"});
}

TEST_F(FraVersion2_0, OprydningstabellerOgGamleTabellerOgIndstillinger)
{
    koer();
    Database &db = t.db();
    // The cleanup tables are recreated, holding one standard path.
    EXPECT_EQ(raekker(db, "SELECT autonr, sti FROM opryd_stier"), QStringList {"1|Filer tilknyttet Korvo"});
    EXPECT_EQ(
        raekker(db,
                "SELECT Bruger, Indstilling FROM brugeroplysninger WHERE Type IN ('RapportIndstillinger', 'AutoWeb')"),
        QStringList {"0|c"});
    // The names with an underscore prefix and the veltrik names in any case are expected gone.
    for (const char *tabel : {"_hjaelp", "_hjælp", "Aveltrik", "VELTRIKker"})
        EXPECT_FALSE(db.tabel_findes(QString::fromUtf8(tabel))) << tabel;
    EXPECT_TRUE(db.tabel_findes("vel_trik"));
    EXPECT_TRUE(db.tabel_findes("hjaelp"));
}

// A failing event is rolled back whole, so its elements are not left behind on a deleted event.
TEST(Trin2_0_164, EnBegivenhedDerFejlerRullesTilbageHel)
{
    test::TestDatabase t;
    test::Omgivelser o;
    Database &db = t.db();
    begivenheder_af_art_24(db);
    // The trigger aborts only the deletion of event 13, so the step fails on the second merge
    // after the first has gone through.
    db.udfoer(QStringLiteral("CREATE TRIGGER stop BEFORE DELETE ON Begivenheder WHEN old.autonr = 13 "
                             "BEGIN SELECT RAISE(ABORT, 'nej'); END"));

    // Starting from 2.0.163 makes 2.0.164 the first step; its error comes back prefixed with the
    // step's version.
    const Opgraderingsresultat res = opgrader(db, {2, 0, 163}, o.miljoe());

    ASSERT_EQ(res.fejl.size(), 1);
    EXPECT_TRUE(res.fejl.constFirst().startsWith(QLatin1String("2.0.164: "))) << res.fejl.constFirst().toStdString();
    EXPECT_EQ(raekker(db, "SELECT autonr, art FROM Begivenheder ORDER BY autonr"),
              (QStringList {"10|292", "12|292", "13|24", "14|2"}));
    // Element 105 still on 13 shows that event 13's element moves were undone with the failed
    // delete. Element 100 on 10 shows that event 11's merge was kept.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT post FROM Elementer WHERE autonr = 105")).toInt(), 13);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT post FROM Elementer WHERE autonr = 100")).toInt(), 10);
}

// An index under a bare name with the right column is reused instead of being joined by a
// program-named duplicate.
TEST(Trin2_1_12, IndeksUdenTabelnavnGenbruges)
{
    test::TestDatabase t;
    test::Omgivelser o;
    Database &db = t.db();
    db.udfoer(QStringLiteral("DROP INDEX Filer_arbkopi_str; DROP INDEX Filer_henv; "
                             "CREATE INDEX arbkopi_str ON Filer (arbkopi_str); CREATE INDEX henv ON Filer (henv)"));
    // Starting from 2.1.11 makes 2.1.12 the first step.
    opgrader(db, {2, 1, 11}, o.miljoe());
    EXPECT_EQ(raekker(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Filer' ORDER BY name"),
              (QStringList {"Filer_fingeraftryk", "Filer_original", "Filer_sti", "arbkopi_str", "henv"}));
}

// Before the free-text index: the records' event texts become the full-text level, and rows
// written afterwards are found at once.
TEST(Trin2_1_61, FritekstindeksetFyldesOgFoelgerMed)
{
    test::TestDatabase t;
    test::Omgivelser o;
    Database &db = t.db();
    // Dropping both tables puts the database back in its shape from before the index, so the step
    // has to create and fill them.
    db.udfoer(QStringLiteral("DROP TABLE begivenhedsindeks_fts; DROP TABLE begivenhedsindeks"));
    db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Navn, Begivenheder) VALUES (5, 'a', 'Odense Å-kirke'), "
                             "(6, 'b', '')"));
    opgrader(db, {2, 1, 58}, o.miljoe());
    const char *find = "SELECT i.tabel || ':' || i.post || ':' || i.niveau FROM begivenhedsindeks_fts f JOIN "
                       "begivenhedsindeks i ON i.rowid = f.rowid WHERE begivenhedsindeks_fts MATCH ?1";
    // "å" finds record 5 at level 2 while "a" finds nothing, so the index keeps å distinct from a.
    EXPECT_EQ(raekker(db, find, {QStringLiteral("\"å\"")}), QStringList {"1:5:2"});
    EXPECT_EQ(raekker(db, find, {QStringLiteral("\"a\"")}), QStringList {});
    // A row written after the upgrade is found at once, by a lowercase prefix search against
    // uppercase text.
    db.udfoer(QStringLiteral("INSERT INTO begivenhedsindeks (tabel, post, niveau, tekst) VALUES (1, 6, 0, 'ÆBLER')"));
    EXPECT_EQ(raekker(db, find, {QStringLiteral("\"æble\"*")}), QStringList {"1:6:0"});
    EXPECT_EQ(db.vaerdi(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

class FraVersion2_1_20 : public testing::Test
{
protected:
    void SetUp() override { test::gammel_2_1_20(t.db()); }
    test::TestDatabase t;
    test::Omgivelser o;
};

// opryd_filer loses korvoikon and henv, the unique fuld_sti index goes, and the schema then
// matches a new database. Filer's values survive, and a second run changes nothing.
TEST_F(FraVersion2_1_20, OprydningMisterKolonnerOgFaarIkkeUniktIndeks)
{
    Database &db = t.db();
    db.udfoer(QStringLiteral(
        "INSERT INTO opryd_filer (autonr, grundsti, sti, korvofil, korvoikon, oprydikon, status, henv, filnavn) "
        "VALUES (1, 1, 2, 3, 'ik', 'op', 4, 5, 'a.jpg'), (2, 1, 2, 0, NULL, NULL, 0, 0, 'b.jpg')"));
    ASSERT_FALSE(tjek_skema(db).isEmpty());
    // A Filer row checks that existing values are carried through when korvoikon is added.
    db.udfoer(QStringLiteral("INSERT INTO Filer (autonr, Original, arbkopi_str, henv, Begivenheder, filtype) VALUES "
                             "(1, 'o', 10, 1, 'b', 2)"));

    // Starting from 2.1.20 runs every later step, listed below in order.
    const Opgraderingsresultat res = opgrader(db, {2, 1, 20}, o.miljoe());

    EXPECT_EQ(res.fejl, QStringList());
    EXPECT_EQ(res.koerte_trin,
              (QStringList {"2.1.21", "2.1.22", "2.1.24", "2.1.35", "2.1.43", "2.1.56", "2.1.57", "2.1.58", "2.1.59",
                            "2.1.61", "2.1.64", "2.1.67"}));
    EXPECT_EQ(tjek_skema(db), QStringList());
    test::TestDatabase ny;
    for (const TabelDef &tabel : skema())
        EXPECT_EQ(test::tabelinfo(db, tabel.navn), test::tabelinfo(ny.db(), tabel.navn)) << tabel.navn.toStdString();
    EXPECT_EQ(
        raekker(db,
                "SELECT autonr, grundsti, sti, korvofil, oprydikon, status, filnavn FROM opryd_filer ORDER BY autonr"),
        (QStringList {"1|1|2|3|op|4|a.jpg", "2|1|2|0|∅|0|b.jpg"}));
    EXPECT_FALSE(db.vaerdi(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'fuld_sti'")).isValid());
    // The same file name in the same folder may now be listed twice.
    EXPECT_NO_THROW(db.udfoer(QStringLiteral("INSERT INTO opryd_filer (autonr, sti, filnavn) VALUES (3, 2, 'a.jpg')")));
    EXPECT_EQ(raekker(db, "SELECT autonr, arbkopi_str, henv, Begivenheder, korvoikon, filtype FROM Filer"),
              QStringList {"1|10|1|b|∅|2"});

    const QString foer = test::dump(db);
    opgrader(db, {2, 1, 20}, o.miljoe());
    EXPECT_EQ(test::dump(db), foer);
}

TEST_F(FraVersion2_1_20, UkendteStoerrelserAfGifOgJpgArbejdskopierMaales)
{
    // One work copy: its stored type and size, what the size lookup returns for it, and the size
    // expected afterwards.
    struct Fil
    {
        const char *arbejdskopi;
        int filtype;
        int arbkopi_str;
        int maalt; // what the work copy measures
        int forventet;
    };
    // Only jpg and gif work copies with an unknown size and filtype 1 or 2 are expected to be
    // measured. A png, type 3, a known size or an empty path keep their stored value.
    const Fil filer[] = {
        {"a.jpg", 1, 0, 500, 500},
        {"b.gif", 2, 0, 300, 300},
        {"c.JPG", 1, 0, 400, 400}, // any case of the extension
        {"d.png", 1, 0, 200, 0},
        {"e.jpg", 3, 0, 200, 0}, // not a picture
        {"f.jpg", 1, 700, 999, 700}, // already known
        {"", 1, 0, 0, 0},
    };
    Database &db = t.db();
    for (const Fil &f : filer) {
        db.udfoer(QStringLiteral("INSERT INTO Filer (Arbejdskopi, filtype, arbkopi_str) VALUES (?1, ?2, ?3)"),
                  {QString::fromUtf8(f.arbejdskopi), f.filtype, f.arbkopi_str});
        // The lookup is keyed by work copy path, so each entry answers for its own row.
        o.stoerrelser.insert(QString::fromUtf8(f.arbejdskopi), f.maalt);
    }
    // Starting after 2.1.20 runs the measuring step along with all later ones.
    opgrader(db, {2, 1, 20}, o.miljoe());
    QStringList forventet;
    for (const Fil &f : filer)
        forventet << QStringLiteral("%1|%2").arg(QString::fromUtf8(f.arbejdskopi)).arg(f.forventet);
    EXPECT_EQ(raekker(db, "SELECT Arbejdskopi, arbkopi_str FROM Filer ORDER BY autonr"), forventet);
}
