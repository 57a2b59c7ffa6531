/*
 * Exercises slet_post and fjern_post, which delete a record by moving it and everything hanging on
 * it into the matching _slettet shadow tables and writing one row to log_slettet. The Arkiv
 * fixture seeds a small archive and counts every table, so each test can prove that rows only
 * moved and were never lost or doubled. Parameterised suites cover the cascade per table and the
 * refusals for locks, missing records and log rows. Further tests cover the confirmation question,
 * the renaming of archive files to ".slettet" and their restoring on failure, the retry after a
 * busy commit, position_efter_sletning, and the effect of deletion on the event index.
 */
#include "records/Sletning.h"
#include "db/Database.h"
#include "elements/Indekstekst.h"
#include "platform/KorvoFejl.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

using namespace korvo;
using namespace korvo::records;

namespace {

// The tables whose shadow tables are checked. m_antal is filled in this order with log appended
// last, so tjek_intet_tabt can index it by position.
const char *const Tabeller[] = {"Journaler", "Materiale",     "Samlinger",    "aktorer",   "Bogsamling",
                                "Filer",     "Tilknytninger", "Begivenheder", "Elementer", "Adresser"};

// Two journals; journal 1 holds material 11, 12, 13, journal 2 material 14. Collection 21, actor
// 51, book 61 and file 71 are referenced from the events of material 11, 12 and 14.
class Arkiv : public ::testing::Test
{
protected:
    // Builds one shared fixture: references are set up so each deletion case reaches across
    // tables, and the counts taken at the end are the baseline for every later loss check.
    void SetUp() override
    {
        db::Database &db = t.db();
        // User 2 is the user that opgave puts on every task.
        db.udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn) VALUES (2, 'Hansen')"));
        db.udfoer(QStringLiteral(
            "INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (1, 2024, 7), (2, 2024, 8)"));
        db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES "
                                 "(11, 1, 1, 'Brev'), (12, 1, 2, 'Foto'), (13, 1, 3, 'Kort'), (14, 2, 1, 'Skøde')"));
        db.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer) VALUES (21, 1, 12)"));
        db.udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (51, 'Jensen')"));
        db.udfoer(QStringLiteral("INSERT INTO Bogsamling (autonr, Titel) VALUES (61, 'Sognets historie')"));
        // henv starts at 2, matching elements 102 and 104, which point at file 71 through
        // Hovedfelt. The cascade cases expect "1" after only 102 goes, and "" once the file row
        // itself is gone.
        db.udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, henv) VALUES (71, '0/71.jpg', 2)"));
        // Link 34 points at an unseeded record (table 15, post 300), so only deleting collection
        // 21 takes it away.
        db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (autonr, tabel, post, Samling) VALUES "
                                 "(31, 1, 11, 21), (32, 1, 12, 21), (33, 1, 14, 21), (34, 15, 300, 21)"));
        // Event 43 belongs to the journal itself, 45 to the actor, 46 to the book and 47 to the
        // collection; the rest belong to material.
        db.udfoer(QStringLiteral(
            "INSERT INTO Begivenheder (autonr, tabel, post, art) VALUES "
            "(41, 1, 11, 7), (42, 1, 12, 7), (43, 0, 1, 7), (44, 1, 14, 7), (45, 4, 51, 7), (46, 5, 61, 7), "
            "(47, 2, 21, 7)"));
        // 108 is the actor's employment; 109 a user's employment whose post equals event 41.
        db.udfoer(QStringLiteral(
            "INSERT INTO Elementer (autonr, tabel, post, Hovedfelt) VALUES "
            "(101, -3, 41, 0), (102, -14, 41, 71), (103, -6, 42, 51), (104, -14, 44, 71), (105, -6, 44, 51), "
            "(106, -10, 44, 61), (107, -9, 43, 0), (108, 4, 51, 0), (109, 13, 41, 0), (110, -9, 47, 0)"));
        db.udfoer(
            QStringLiteral("INSERT INTO Adresser (autonr, tabel, post, hovedfelt) VALUES (81, 4, 51, 'Storegade 1')"));
        // Log rows 4 and 5 both concern element 102, under table -14 and table 3, so every case
        // that removes 102 also moves both. Row 6 concerns material 14 and stays in every case.
        db.udfoer(
            QStringLiteral("INSERT INTO log (autonr, tabel, post, felt, tekst, af) VALUES "
                           "(1, 0, 1, 3, 8, 1), (2, 1, 11, 3, 8, 1), (3, -2, 41, 3, 8, 1), (4, -14, 102, 3, 8, 1), "
                           "(5, 3, 102, 4, 8, 1), (6, 1, 14, 3, 8, 1)"));
        // The baseline counts are taken after seeding and before any deletion.
        for (const char *tabel : Tabeller)
            m_antal << antal(QString::fromUtf8(tabel));
        m_antal << antal(QStringLiteral("log"));
    }

    int antal(const QString &tabel)
    {
        // The table name is spliced in with arg, so callers pass only the fixed table names used
        // here.
        return t.db().vaerdi(QStringLiteral("SELECT count(*) FROM %1").arg(tabel)).toInt();
    }

    // What the shadow tables and log_slettet2 hold, table by table.
    QString skygger()
    {
        // Builds a text such as "Materiale: 11 | Log: 2" so one string comparison checks every
        // shadow table at once.
        QStringList dele;
        QStringList navne;
        for (const char *tabel : Tabeller)
            navne << QString::fromUtf8(tabel) + QStringLiteral("_slettet");
        navne << QStringLiteral("log_slettet2");
        for (const QString &navn : navne) {
            // The inner ORDER BY feeds group_concat sorted rows, which keeps the text stable
            // between runs.
            const QString numre
                = t.db()
                      .vaerdi(QStringLiteral(
                                  "SELECT group_concat(autonr, ',') FROM (SELECT autonr FROM %1 ORDER BY autonr)")
                                  .arg(navn))
                      .toString();
            // Empty shadow tables are left out, so an untouched archive gives an empty string.
            // Chopping 9 characters strips "_slettet2" from the log table, and chopping 8 strips
            // "_slettet" from the others.
            if (!numre.isEmpty())
                dele << navn.chopped(navn.startsWith(QLatin1String("log")) ? 9 : 8) + QStringLiteral(": ") + numre;
        }
        return dele.join(QStringLiteral(" | "));
    }

    // Every row is in its table or its shadow, never in both and never lost.
    void tjek_intet_tabt()
    {
        // The index i walks m_antal in the same order as Tabeller, and the last entry is the log
        // count.
        int i = 0;
        for (const char *tabel : Tabeller) {
            const QString navn = QString::fromUtf8(tabel);
            EXPECT_EQ(antal(navn) + antal(navn + QStringLiteral("_slettet")), m_antal.at(i++)) << tabel;
            // A join on autonr finds a row that is present in both a table and its shadow, which
            // must never happen.
            EXPECT_EQ(t.db()
                          .vaerdi(QStringLiteral("SELECT count(*) FROM %1 JOIN %1_slettet USING (autonr)").arg(navn))
                          .toInt(),
                      0);
        }
        EXPECT_EQ(antal(QStringLiteral("log")) + antal(QStringLiteral("log_slettet2")), m_antal.at(i));
    }

    QString henv71() { return t.db().vaerdi(QStringLiteral("SELECT henv FROM Filer WHERE autonr = 71")).toString(); }

    // Every task runs as user 2 with rights 1. Its index callback records each call as
    // "table:record", so tests can compare which records were indexed again.
    Sletteopgave opgave(int tabel, qint64 autonr)
    {
        Sletteopgave o;
        o.tabel = tabel;
        o.autonr = autonr;
        o.bruger = 2;
        o.rettigheder = 1;
        o.indekser
            = [this](db::Database &, int ejer, qint64 n) { indekseret << QStringLiteral("%1:%2").arg(ejer).arg(n); };
        return o;
    }

    test::TestDatabase t;
    // Collects every message and question, and answers questions from svar.
    test::Meddelelsesoptager med;
    QStringList indekseret;
    QList<int> m_antal;
};

// ---- The cascade per table ----

struct Kaskade
{
    // The fields hold the test name; the table code and autonr to delete; the expected skygger()
    // text; the expected deletion text; the expected reindex calls; and the expected henv of file
    // 71.
    const char *navn;
    int tabel;
    qint64 autonr;
    const char *skygger;
    const char *tekst;
    const char *mistede;
    const char *henv;
};

class SletningPrTabel : public Arkiv, public ::testing::WithParamInterface<Kaskade>
{
};

TEST_P(SletningPrTabel, FlytterPostenOgAltDerHaengerPaaDen)
{
    const Kaskade &c = GetParam();
    Sletteresultat r;
    // Confirmation level 2 asks no question, so any message at all would mean a failure.
    ASSERT_TRUE(slet_post(t.db(), opgave(c.tabel, c.autonr), 2, &med, &r)) << r.fejl.toStdString();
    EXPECT_TRUE(med.beskeder.isEmpty());
    EXPECT_EQ(skygger(), QString::fromUtf8(c.skygger));
    tjek_intet_tabt();

    // One deletion row, naming every record that went.
    EXPECT_EQ(r.tekst, QString::fromUtf8(c.tekst));
    // The single log_slettet row holds the deleted table and record, field -1, text 9, the user 2
    // in af, and the deletion text in foertekst.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral(
                      "SELECT concat(tabel, '|', post, '|', felt, '|', tekst, '|', af, '|', coalesce(foertekst, '')) "
                      "FROM log_slettet"))
                  .toString(),
              QStringLiteral("%1|%2|-1|9|2|").arg(c.tabel).arg(c.autonr) + QString::fromUtf8(c.tekst));
    EXPECT_EQ(antal(QStringLiteral("log_slettet")), 1);

    // Records that lost events or elements are indexed again; the file's count follows.
    EXPECT_EQ(indekseret.join(QLatin1Char(' ')), QString::fromUtf8(c.mistede));
    EXPECT_EQ(r.mistede.size(), indekseret.size());
    EXPECT_EQ(henv71(), QString::fromUtf8(c.henv));
}

// Tracing the actor case: 51 takes event 45, employment 108, address 81 and participants 103 and
// 105. Those sit in events 42 and 44 of materials 12 and 14, so 1:12 and 1:14 are reindexed.
// Deleting journal 1 leaves 109 alone, because its table is 13, even though its post equals event
// 41.
INSTANTIATE_TEST_SUITE_P(
    Sletning, SletningPrTabel,
    ::testing::Values(
        Kaskade {
            "Journal", 0, 1,
            "Journaler: 1 | Materiale: 11,12,13 | Tilknytninger: 31,32 | Begivenheder: 41,42,43 | Elementer: "
            "101,102,103,107 | log: 1,2,3,4,5",
            "Slettede poster\nFil-henvisninger: 102; \nTekst: 107; \nDeltagere: 103; \nDateringer: 101; \n"
            "Begivenheder: 41; 42; 43; \nSamlingstilknytninger: 31; 32; \nJournaler: 1; \nMateriale: 11; 12; 13; \n"
            "Log: 4; 5; 3; 2; 1; ",
            "", "1"},
        Kaskade {"Materiale", 1, 11,
                 "Materiale: 11 | Tilknytninger: 31 | Begivenheder: 41 | Elementer: 101,102 | log: 2,3,4,5",
                 "Slettede poster\nFil-henvisninger: 102; \nDateringer: 101; \nBegivenheder: 41; \n"
                 "Samlingstilknytninger: 31; \nMateriale: 11; \nLog: 4; 5; 3; 2; ",
                 "", "1"},
        Kaskade {"Samling", 2, 21, "Samlinger: 21 | Tilknytninger: 31,32,33,34 | Begivenheder: 47 | Elementer: 110",
                 "Slettede poster\nTekst: 110; \nBegivenheder: 47; \nSamlingstilknytninger: 31; 32; 33; 34; \n"
                 "Samlinger: 21; ",
                 "", "2"},
        Kaskade {"Aktoer", 4, 51, "aktorer: 51 | Begivenheder: 45 | Elementer: 103,105,108 | Adresser: 81",
                 "Slettede poster\nAnsættelser: 108; \nAdresser: 81; \nDeltagere: 103; 105; \nBegivenheder: 45; \n"
                 "Aktører: 51; ",
                 "1:12 1:14", "2"},
        Kaskade {"Bog", 5, 61, "Bogsamling: 61 | Begivenheder: 46 | Elementer: 106",
                 "Slettede poster\nLitteraturhenvisninger: 106; \nBegivenheder: 46; \nBogsamling: 61; ", "1:14", "2"},
        Kaskade {"Fil", 6, 71, "Filer: 71 | Elementer: 102,104 | log: 4,5",
                 "Slettede poster\nFil-henvisninger: 102; 104; \nAlle filer: 71; \nLog: 4; 5; ", "1:11 1:14", ""},
        Kaskade {"Begivenhed", -2, 41, "Begivenheder: 41 | Elementer: 101,102 | log: 3,4,5",
                 "Slettede poster\nFil-henvisninger: 102; \nDateringer: 101; \nBegivenheder: 41; \nLog: 4; 5; 3; ",
                 "1:11", "1"},
        Kaskade {"FilhenvisningIVindue", 3, 102, "Elementer: 102 | log: 4,5",
                 "Slettede poster\nFil-henvisninger: 102; \nLog: 4; 5; ", "1:11", "1"},
        Kaskade {"Deltager", -6, 105, "Elementer: 105", "Slettede poster\nDeltagere: 105; ", "1:14", "2"},
        Kaskade {"Tilknytning", -1, 33, "Tilknytninger: 33", "Slettede poster\nSamlingstilknytninger: 33; ", "", "2"},
        Kaskade {"Adresse", -15, 81, "Adresser: 81", "Slettede poster\nAdresser: 81; ", "", "2"},
        Kaskade {"Ansaettelse", -16, 108, "Elementer: 108", "Slettede poster\nAnsættelser: 108; ", "", "2"}),
    [](const ::testing::TestParamInfo<Kaskade> &i) { return std::string(i.param.navn); });

// ---- Refusals: nothing moves ----

struct Afvisning
{
    // The opsaetning field holds an optional SQL statement run before the deletion to set up the
    // refusing state; an empty string runs nothing.
    const char *navn;
    const char *opsaetning;
    int tabel;
    qint64 autonr;
    const char *besked;
};

class SletningAfvises : public Arkiv, public ::testing::WithParamInterface<Afvisning>
{
};

TEST_P(SletningAfvises, MedBeskedOgUdenAendringer)
{
    const Afvisning &c = GetParam();
    if (*c.opsaetning)
        t.db().udfoer(QString::fromUtf8(c.opsaetning));
    // The confirmation is answered Yes, so any refusal comes from the checks and not from the
    // user.
    med.svar = {true};
    Sletteresultat r;
    EXPECT_FALSE(slet_post(t.db(), opgave(c.tabel, c.autonr), 1, &med, &r));
    ASSERT_FALSE(med.beskeder.isEmpty());
    // A refusal must end with a warning carrying the expected text, with no shadow rows and no
    // log_slettet row written.
    EXPECT_EQ(med.beskeder.last().art, platform::Meddelelser::Art::Advarsel);
    EXPECT_EQ(med.beskeder.last().tekst, QString::fromUtf8(c.besked));
    EXPECT_FALSE(r.slettet);
    EXPECT_EQ(skygger(), QString());
    EXPECT_EQ(antal(QStringLiteral("log_slettet")), 0);
}

// Locks are set through the bruger column. A lock held by user 2, the same user as the task, still
// refuses. An element whose table code differs from the stored row, such as 101 asked for as -9
// though it is -3, is reported as deleted by another user.
INSTANTIATE_TEST_SUITE_P(
    Sletning, SletningAfvises,
    ::testing::Values(Afvisning {"LaastPost", "UPDATE Materiale SET bruger = 2 WHERE autonr = 11", 1, 11,
                                 "Posten er låst og kan ikke slettes."},
                      Afvisning {"LaastJournal", "UPDATE Journaler SET bruger = 2 WHERE autonr = 1", 1, 11,
                                 "Journalen er låst, så materialet kan ikke slettes."},
                      Afvisning {"JournalMedLaastMateriale", "UPDATE Materiale SET bruger = 1 WHERE autonr = 13", 0, 1,
                                 "Journalen kan ikke slettes, fordi noget af dens materiale er låst."},
                      Afvisning {"ElementILaastPost", "UPDATE Materiale SET bruger = 2 WHERE autonr = 11", -3, 101,
                                 "Den post, elementet hører til, er låst, så elementet kan ikke slettes."},
                      Afvisning {"BegivenhedILaastJournal", "UPDATE Journaler SET bruger = 2 WHERE autonr = 1", -2, 41,
                                 "Den post, elementet hører til, er låst, så elementet kan ikke slettes."},
                      Afvisning {"PostSlettetAfAnden", "", 1, 999, "Posten er blevet slettet af en anden bruger."},
                      Afvisning {"ElementAfAndenArt", "", -9, 101, "Posten er blevet slettet af en anden bruger."},
                      Afvisning {"Log", "", 7, 1, "Poster i Log kan ikke slettes."}),
    [](const ::testing::TestParamInfo<Afvisning> &i) { return std::string(i.param.navn); });

// ---- The question ----

TEST_F(Arkiv, SpoergerEfterBekraeftelsesniveauOgRettigheder)
{
    // The question text depends on the table: table 0 mentions subordinate records, table 4
    // mentions references, and table -5 mentions neither.
    EXPECT_EQ(
        slettespoergsmaal(0),
        QStringLiteral(
            "Er du sikker på at du vil slette denne post i tabellen Journaler og alle dens underordnede poster?"));
    EXPECT_EQ(slettespoergsmaal(4),
              QStringLiteral("Er du sikker på at du vil slette denne post i tabellen Aktører og alle henvisninger "
                             "til den?"));
    EXPECT_EQ(slettespoergsmaal(-5),
              QStringLiteral("Er du sikker på at du vil slette denne post i tabellen Kategorier?"));

    // Level 0: No keeps the record.
    med.svar = {false};
    // Level 0 shows the question with the title checked below, and the answer No leaves every row
    // in place.
    EXPECT_FALSE(slet_post(t.db(), opgave(1, 13), 0, &med));
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.first().tekst, slettespoergsmaal(1));
    EXPECT_EQ(med.beskeder.first().titel, QStringLiteral("Bekræft sletning af post"));
    EXPECT_EQ(skygger(), QString());

    // Level 1 asks too; level 2 does not.
    med.svar = {true};
    EXPECT_TRUE(slet_post(t.db(), opgave(1, 13), 1, &med));
    EXPECT_EQ(med.beskeder.size(), 2);
    // Level 2 adds no message, so the count stays at the 2 from the earlier question and answer.
    EXPECT_TRUE(slet_post(t.db(), opgave(-1, 33), 2, &med));
    EXPECT_EQ(med.beskeder.size(), 2);
    EXPECT_EQ(skygger(), QStringLiteral("Materiale: 13 | Tilknytninger: 33"));

    // A guest is refused before the question.
    Sletteopgave gaest = opgave(1, 12);
    gaest.rettigheder = 0;
    med.svar = {true};
    EXPECT_FALSE(slet_post(t.db(), gaest, 0, &med));
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
    // A queued answer is still left, which shows no question was asked before the rights check
    // refused.
    EXPECT_EQ(med.svar.size(), 1);
}

// ---- Failures and archive files ----

class SletningAfFil : public Arkiv
{
protected:
    // Creates three files belonging to file 71, one already named ".slettet", and 710.jpg and
    // 7.jpg, which only share the prefix and must keep their names.
    void SetUp() override
    {
        Arkiv::SetUp();
        arkiv = t.mappe() + QStringLiteral("/arkiv");
        ASSERT_TRUE(QDir().mkpath(arkiv + QStringLiteral("/0")));
        for (const char *navn : {"71.jpg", "71_ikon.jpg", "71.tif", "71.png.slettet", "710.jpg", "7.jpg"}) {
            QFile f(arkiv + QStringLiteral("/0/") + QString::fromUtf8(navn));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // The list is sorted by name, so comparisons do not depend on directory order.
    QStringList filer() { return QDir(arkiv + QStringLiteral("/0")).entryList(QDir::Files, QDir::Name); }

    // Nothing happened: the files as they were, every row in place, no deletion logged.
    void tjek_uaendret(const QStringList &foer)
    {
        EXPECT_EQ(filer(), foer);
        EXPECT_EQ(skygger(), QString());
        tjek_intet_tabt();
        EXPECT_EQ(henv71(), QStringLiteral("2"));
        EXPECT_EQ(antal(QStringLiteral("log_slettet")), 0);
    }

    QString arkiv;
};

TEST_F(SletningAfFil, ArkivfilerOgIkonFaarSlettet)
{
    Sletteopgave o = opgave(6, 71);
    o.arkivmappe = arkiv;
    Sletteresultat r;
    EXPECT_TRUE(slet_post(t.db(), o, 2, &med, &r)) << r.fejl.toStdString();
    EXPECT_EQ(filer(),
              (QStringList {QStringLiteral("7.jpg"), QStringLiteral("71.jpg.slettet"), QStringLiteral("71.png.slettet"),
                            QStringLiteral("71.tif.slettet"), QStringLiteral("710.jpg"),
                            QStringLiteral("71_ikon.jpg.slettet")}));
    // Three files were renamed: 71.jpg, 71.tif and 71_ikon.jpg. The existing 71.png.slettet and
    // the files of other numbers keep their names.
    EXPECT_EQ(r.omdoebt.size(), 3);
    EXPECT_TRUE(med.beskeder.isEmpty());
    EXPECT_EQ(skygger(), QStringLiteral("Filer: 71 | Elementer: 102,104 | log: 4,5"));
}

// A file that cannot take its ".slettet" name, after another was renamed: nothing is deleted.
struct Hindring
{
    const char *navn;
    const char *sti; // what stands where a renamed file should go
    bool mappe; // a folder with a file in it, else a file
};

class SletningAfFilHindres : public SletningAfFil, public ::testing::WithParamInterface<Hindring>
{
};

TEST_P(SletningAfFilHindres, EfterladerDatabaseOgFilerUaendrede)
{
    const Hindring &h = GetParam();
    const QString hindring = arkiv + QStringLiteral("/0/") + QString::fromUtf8(h.sti);
    // A folder holding a file cannot be replaced by a rename, while the other case places a plain
    // file under the target name. Either way a rename fails after another file has already been
    // renamed.
    if (h.mappe) {
        ASSERT_TRUE(QDir().mkpath(hindring));
        QFile f(hindring + QStringLiteral("/indhold"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    } else {
        QFile f(hindring);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Sletteopgave o = opgave(6, 71);
    o.arkivmappe = arkiv;
    const QStringList foer = filer();
    Sletteresultat r;
    EXPECT_FALSE(slet_post(t.db(), o, 2, &med, &r));
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.first().art, platform::Meddelelser::Art::Fejl);
    EXPECT_TRUE(
        med.beskeder.first().tekst.startsWith(QStringLiteral("Det kunne ikke lade sig gøre at slette posten.")));
    // The error message names the blocking path, and tjek_uaendret then shows the files already
    // renamed were given their old names back.
    EXPECT_TRUE(med.beskeder.first().tekst.contains(QString::fromUtf8(h.sti)))
        << med.beskeder.first().tekst.toStdString();
    EXPECT_FALSE(r.slettet);
    tjek_uaendret(foer);
}

INSTANTIATE_TEST_SUITE_P(Sletning, SletningAfFilHindres,
                         ::testing::Values(Hindring {"IkonetsNavnErEnMappe", "71_ikon.jpg.slettet", true},
                                           Hindring {"NavnetErTaget", "71.tif.slettet", false}),
                         [](const ::testing::TestParamInfo<Hindring> &i) { return std::string(i.param.navn); });

// Answers Retry/Cancel by a function, so a test can act while the question is shown.
class Genforsoeger : public test::Meddelelsesoptager
{
public:
    // Records each Retry/Cancel question as an Information message before calling svar_fn, so the
    // test can inspect the state and act while the question is open.
    bool spoerg_forsoeg_igen(const QString &tekst, const QString &titel) override
    {
        beskeder << Besked {Art::Information, tekst, titel};
        return svar_fn();
    }
    std::function<bool()> svar_fn;
};

TEST_F(SletningAfFil, CommitDerSlaarFejlOmdoeberFilerneTilbageOgSpoergerOmNytForsoeg)
{
    Sletteopgave o = opgave(6, 71);
    o.arkivmappe = arkiv;
    const QStringList foer = filer();
    // Another workstation reads: the commit cannot get the file and gives up after the busy wait.
    auto anden = t.ny_forbindelse();
    // A read left open on a second connection stops the first connection from committing, so the
    // commit fails after its busy wait.
    auto laeser = std::make_unique<db::Saetning>(*anden, QStringLiteral("SELECT autonr FROM Filer"));
    ASSERT_TRUE(laeser->trin());

    Genforsoeger g;
    int spurgt = 0;
    // When the question appears, the transaction must already be rolled back and the files renamed
    // back. Resetting the reader releases the read, so the Retry that follows succeeds.
    g.svar_fn = [&] {
        ++spurgt;
        // Asked with the transaction rolled back and the files renamed back.
        tjek_uaendret(foer);
        laeser.reset();
        return true;
    };
    Sletteresultat r;
    // One retry is enough. The result still lists the three renames and the same deletion text as
    // a run without the busy commit.
    EXPECT_TRUE(slet_post(t.db(), o, 2, &g, &r)) << r.fejl.toStdString();
    EXPECT_EQ(spurgt, 1);
    ASSERT_EQ(g.beskeder.size(), 1);
    EXPECT_EQ(g.beskeder.first().titel, QStringLiteral("Post låst"));
    EXPECT_EQ(r.omdoebt.size(), 3);
    EXPECT_EQ(skygger(), QStringLiteral("Filer: 71 | Elementer: 102,104 | log: 4,5"));
    EXPECT_EQ(r.tekst, QStringLiteral("Slettede poster\nFil-henvisninger: 102; 104; \nAlle filer: 71; \nLog: 4; 5; "));
}

TEST_F(SletningAfFil, FejlUndervejsEfterladerAltSomDetVar)
{
    // Fails at the very end, after every row has moved.
    Sletteopgave o = opgave(6, 71);
    o.arkivmappe = arkiv;
    // The index callback runs last, after every row has moved. Throwing there checks that the
    // whole deletion is undone, including the file renames.
    o.indekser = [](db::Database &, int, qint64) { throw KorvoFejl(KorvoFejl::SkemaFejl, QStringLiteral("indeks")); };
    const QStringList foer = filer();
    Sletteresultat r;
    EXPECT_FALSE(slet_post(t.db(), o, 2, &med, &r));
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.first().tekst, QStringLiteral("Det kunne ikke lade sig gøre at slette posten."));
    EXPECT_EQ(med.beskeder.first().art, platform::Meddelelser::Art::Fejl);
    EXPECT_FALSE(r.fejl.isEmpty());
    EXPECT_EQ(filer(), foer);
    EXPECT_EQ(skygger(), QString());
    tjek_intet_tabt();
    EXPECT_EQ(henv71(), QStringLiteral("2"));
    EXPECT_EQ(antal(QStringLiteral("log_slettet")), 0);

    // A statement failing halfway through a journal: the material already moved comes back.
    t.db().udfoer(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON Begivenheder_slettet WHEN NEW.autonr = 43 "
                                 "BEGIN SELECT RAISE(ABORT, 'stop'); END"));
    // The trigger aborts when event 43 is copied, which happens after the material's events have
    // moved. Rollback must bring back all four material rows.
    EXPECT_FALSE(slet_post(t.db(), opgave(0, 1), 2, &med));
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Det kunne ikke lade sig gøre at slette posten."));
    EXPECT_EQ(skygger(), QString());
    EXPECT_EQ(antal(QStringLiteral("Materiale")), 4);
    tjek_intet_tabt();

    // The remover without the question reports the same failure to its caller.
    EXPECT_THROW(fjern_post(t.db(), opgave(0, 1)), KorvoFejl);
}

// ---- Position after a deletion ----

TEST(Sletning, PositionEfterSletning)
{
    // Each row gives the old position and the number of records left after the deletion. Every row
    // matches the smaller of the old position and the last remaining index: 3 with 3 left gives 2,
    // and 0 left gives -1.
    struct
    {
        int gammel, antal, forventet;
    } const tilfaelde[] = {
        {0, 3, 0}, // the first: the next one moves up
        {1, 3, 1}, // in the middle: same position
        {3, 3, 2}, // the last of four: the new last
        {1, 2, 1}, // next to last: the record after it
        {0, 0, -1}, // the only one: empty
    };
    for (const auto &c : tilfaelde)
        EXPECT_EQ(position_efter_sletning(c.gammel, c.antal), c.forventet) << c.gammel << " af " << c.antal;
}

} // namespace

// With the real index: deleted records take their rows of the side table with them, and a record
// that lost an element gets texts without it.
TEST_F(Arkiv, IndeksraekkerFoelgerSletningen)
{
    db::Database &db = t.db();
    db.udfoer(QStringLiteral("UPDATE aktorer SET Navn = 'Jensen' WHERE autonr = 51"));
    // Builds the real index for every record, so the row counts below start from the indexer's own
    // output.
    elements::indekser_alt(db);
    const auto raekker = [&](int tabel, qint64 post) {
        return test::antal(db, QStringLiteral("SELECT count(*) FROM begivenhedsindeks WHERE tabel = ?1 AND post = ?2"),
                           {tabel, post});
    };
    ASSERT_EQ(raekker(1, 14), 3);
    // The level 0 text for material 14 mentions Jensen, through participant element 105 in event
    // 44.
    ASSERT_TRUE(db.vaerdi(QStringLiteral("SELECT tekst FROM begivenhedsindeks WHERE tabel = 1 AND post = 14 AND "
                                         "niveau = 0"))
                    .toString()
                    .contains(QStringLiteral("Jensen")));

    Sletteopgave journal;
    journal.tabel = 0;
    journal.autonr = 1;
    journal.bruger = 2;
    journal.rettigheder = 1;
    // fjern_post deletes the journal without asking. The index rows of the journal and its three
    // materials must go with it.
    fjern_post(db, journal);
    for (const auto &[tabel, post] : {std::pair {0, 1}, std::pair {1, 11}, std::pair {1, 12}, std::pair {1, 13}})
        EXPECT_EQ(raekker(tabel, post), 0) << tabel << ":" << post;
    // Material 14 is in journal 2, so its three rows stay as they were.
    EXPECT_EQ(raekker(1, 14), 3);

    Sletteopgave aktoer = journal;
    aktoer.tabel = 4;
    aktoer.autonr = 51;
    // Deleting the actor removes its own rows and leaves material 14 with three rows, but their
    // text must no longer contain the deleted participant's name.
    fjern_post(db, aktoer);
    EXPECT_EQ(raekker(4, 51), 0);
    EXPECT_EQ(raekker(1, 14), 3);
    EXPECT_FALSE(db.vaerdi(QStringLiteral("SELECT group_concat(tekst) FROM begivenhedsindeks WHERE tabel = 1 AND "
                                          "post = 14"))
                     .toString()
                     .contains(QStringLiteral("Jensen")));
}
